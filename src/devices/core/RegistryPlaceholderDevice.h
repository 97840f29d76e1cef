#pragma once

#include "DeviceRegistry.h"

namespace Lumenstation
{

/** Stands in for a registry entry whose family is not built: it has the entry's
    model name and port patterns, so it is matched, connected and listed, and
    every other operation keeps the base class's neutral behaviour. */
class RegistryPlaceholderDevice : public Device
{
public:
    explicit RegistryPlaceholderDevice (const DeviceRegistry::Entry& entry) : identity (entry) {}

    juce::String getModelName() override            { return identity.modelName; }
    juce::String getProductName() override          { return identity.modelName; }
    juce::String getMidiInputName() override        { return identity.portNamePattern; }
    juce::String getMidiOutputName() override       { return identity.portNamePattern; }
    juce::String getMidiInputIdentifier() override  { return identity.usbIdPattern; }
    juce::String getMidiOutputIdentifier() override { return identity.usbIdPattern; }

private:
    DeviceRegistry::Entry identity;
};

} // namespace Lumenstation
