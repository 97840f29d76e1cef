#pragma once

#include "UpdateDialogBase.h"

namespace Lumenstation
{

/** Offers a new firmware of a device model; its accepting button is "OK". */
class FirmwareUpdateDialog : public UpdateDialogBase
{
public:
    FirmwareUpdateDialog (const juce::String& modelName, const juce::String& version, const juce::String& notes);

    static std::unique_ptr<juce::DialogWindow> openWindow (const juce::String& modelName, const juce::String& version,
                                                           const juce::String& notes, std::function<void (int)> onResult);
};

} // namespace Lumenstation
