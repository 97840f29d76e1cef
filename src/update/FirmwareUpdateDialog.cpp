/*
 * Words the shared offer dialog for a device's firmware and opens it in a modal window. The caller
 * owns the returned window, and onResult later gets 1 for the accepting button, -1 for "Cancel" or
 * 0 when the window is closed.
 */
#include "FirmwareUpdateDialog.h"

namespace Lumenstation
{

FirmwareUpdateDialog::FirmwareUpdateDialog (const juce::String& modelName, const juce::String& version, const juce::String& notes)
    : UpdateDialogBase (modelName + " firmware version " + version,
                        "A new version of " + modelName + " firmware is available - would you like to download it?",
                        "OK", notes)
{
}

std::unique_ptr<juce::DialogWindow> FirmwareUpdateDialog::openWindow (const juce::String& modelName, const juce::String& version,
                                                                      const juce::String& notes, std::function<void (int)> onResult)
{
    return openWindowFor (std::make_unique<FirmwareUpdateDialog> (modelName, version, notes),
                          "Download " + modelName + " Firmware version " + version + "?", std::move (onResult));
}

} // namespace Lumenstation
