/*
 * Looks up a status name by using the status value as the array index, so the names must stay in
 * the order of the enum values.
 */
#include "DeviceStatus.h"

namespace Lumenstation::DeviceStatus
{

juce::String getName (int status)
{
    static const char* const names[numStatuses] = {
        "DEVICE_INIT", "DEVICE_SETUP", "WAITING_FIRMWARE_VERSION", "DEVICE_READY", "DEVICE_BUSY",
        "WAITING_ANSWER_OR_STOP", "WAITING_ANSWER_OR_CONTINUE", "FIRMWARE_BOOLOADER_REQUESTED",
        "BOOTLOADER_STATUS_REQUESTED", "BOOTLOADER_MODE_CONFIRMED", "FIRMWARE_UPDATING_READY",
        "FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE", "FIRMWARE_UPDATING_WAIT_RESPONSE",
        "FIRMWARE_UPDATE_DONE", "FIRMWARE_UPDATE_FAILED", "OPERATION_CANCELLED",
        "DEVICE_IN_BOOTLOADER_MODE", "DEVICE_NOT_RESPONDING"
    };

    // 17 gives "DEVICE_NOT_RESPONDING"; -1 and 18 fail the check before the array is read.
    return juce::isPositiveAndBelow (status, numStatuses) ? juce::String (names[status]) : juce::String();
}

} // namespace Lumenstation::DeviceStatus
