#include "BoundedFile.h"
#include "platform/DialogLayer.h"

namespace Lumenstation
{

bool acceptChosenFirmwareFile (const juce::File& file, DialogLayer& dialogs, const juce::String& caller)
{
    const auto checked = checkChosenFirmwareFile (file);
    if (checked.wasOk())
        return true;

    const auto text = "The file \"" + file.getFullPathName() + "\" was not sent to the device: "
                    + checked.getErrorMessage() + ".";
    juce::Logger::writeToLog (caller + " : " + text);
    dialogs.showMessageBoxAsync (DialogLayer::Icon::warning, TRANS ("Firmware Upgrade"), text, TRANS ("OK"));
    return false;
}

} // namespace Lumenstation
