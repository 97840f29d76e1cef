/*
 * Decides whether a command that waited for the user may still act on the device it was opened
 * for. Both isStillCurrent overloads compare connection numbers; the one for files first turns its
 * record into a note.
 */
#include "AppEnvironment.h"
#include "Device.h"

namespace Lumenstation
{

AppEnvironment::OpenedFor AppEnvironment::noteOf (const ConnectedDevice::Ptr& record)
{
    if (record == nullptr)
        return {};
    return { record->connection, record->device != nullptr ? record->device->getModelName() : juce::String() };
}

bool AppEnvironment::isStillCurrent (const OpenedFor& openedFor, const juce::String& caller, const juce::String& dropped) const
{
    // With no device then and none now, both numbers are 0 and the command goes on.
    if (noteCurrentDevice().connection == openedFor.connection)
        return true;

    const auto name = openedFor.modelName.isNotEmpty() ? openedFor.modelName : juce::String ("the device");
    juce::Logger::writeToLog (caller + " : " + name + " is no longer the connected, current device; " + dropped);
    return false;
}

bool AppEnvironment::isStillCurrent (const ConnectedDevice::Ptr& openedFor, const juce::String& caller,
                                     const juce::File& file) const
{
    return isStillCurrent (noteOf (openedFor), caller, "\"" + file.getFullPathName() + "\" is not used");
}

} // namespace Lumenstation
