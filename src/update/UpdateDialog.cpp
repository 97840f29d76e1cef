/*
 * Supplies the program's own texts to the shared offer dialog and opens it in a modal window owned
 * by the caller. The accepting button only ends that window with 1, so choosing a location is left
 * to onResult.
 */
#include "UpdateDialog.h"

namespace Lumenstation
{

UpdateDialog::UpdateDialog (const juce::String& version, const juce::String& notes)
    : UpdateDialogBase ("Lumen Station version " + version,
                        "A new version of Lumen Station is available - would you like to download it?",
                        "Choose Location...", notes)
{
}

std::unique_ptr<juce::DialogWindow> UpdateDialog::openWindow (const juce::String& version, const juce::String& notes,
                                                              std::function<void (int)> onResult)
{
    return openWindowFor (std::make_unique<UpdateDialog> (version, notes),
                          "Download Lumen Station version " + version + "?", std::move (onResult));
}

} // namespace Lumenstation
