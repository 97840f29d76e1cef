#include "AppEnvironment.h"
#include "Device.h"

namespace Lumenstation
{

bool AppEnvironment::isStillCurrent (const ConnectedDevice::Ptr& openedFor, const juce::String& caller,
                                     const juce::File& file) const
{
    if (getCurrentDevice() == openedFor)
        return true;

    const auto name = openedFor != nullptr && openedFor->device != nullptr ? openedFor->device->getModelName()
                                                                          : juce::String ("the device");
    juce::Logger::writeToLog (caller + " : " + name + " is no longer the connected, current device; \""
                              + file.getFullPathName() + "\" is not used");
    return false;
}

} // namespace Lumenstation
