#pragma once

#include "UpdateDialogBase.h"

namespace Lumenstation
{

/** Offers a new version of the program; its accepting button is "Choose Location...". */
class UpdateDialog : public UpdateDialogBase
{
public:
    UpdateDialog (const juce::String& version, const juce::String& notes);

    static std::unique_ptr<juce::DialogWindow> openWindow (const juce::String& version, const juce::String& notes,
                                                           std::function<void (int)> onResult);
};

} // namespace Lumenstation
