#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** The device a firmware was looked up for. A downloaded firmware goes only to a device of
    this model and product. */
struct FirmwareRequest
{
    juce::String modelName, productName, currentVersion;

    bool isFor (const juce::String& model, const juce::String& product) const
    {
        return modelName.equalsIgnoreCase (model) && productName.equalsIgnoreCase (product);
    }
};

} // namespace Lumenstation
