#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** The device status values. A device keeps its status as a plain int under its
    status lock; worker threads, reply parsers and the device manager's timer
    hand work to each other through it. */
namespace DeviceStatus
{
    enum Value : int
    {
        DEVICE_INIT = 0,                        // not set up; a fresh or dropped device
        DEVICE_SETUP = 1,                       // selected; product info is requested on the next tick
        WAITING_FIRMWARE_VERSION = 2,           // product info requested, waiting for the versions
        DEVICE_READY = 3,                       // idle and usable
        DEVICE_BUSY = 4,                        // a worker thread exchanges data with the device
        WAITING_ANSWER_OR_STOP = 5,             // without an answer the sync is stopped
        WAITING_ANSWER_OR_CONTINUE = 6,         // without an answer the worker goes on
        FIRMWARE_BOOLOADER_REQUESTED = 7,       // the bootloader request runs
        BOOTLOADER_STATUS_REQUESTED = 8,        // waiting for the bootloader status answer
        BOOTLOADER_MODE_CONFIRMED = 9,          // the device confirmed bootloader mode
        FIRMWARE_UPDATING_READY = 10,           // the firmware thread may send its next block
        FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE = 11,
        FIRMWARE_UPDATING_WAIT_RESPONSE = 12,
        FIRMWARE_UPDATE_DONE = 13,
        FIRMWARE_UPDATE_FAILED = 14,
        OPERATION_CANCELLED = 15,
        DEVICE_IN_BOOTLOADER_MODE = 16,
        DEVICE_NOT_RESPONDING = 17
    };

    constexpr int numStatuses = 18;

    /** Whether the status waits for one answer of the device, whose time-out the device manager
        counts in ticks: a sync request (5, 6), the bootloader-status request (8) or a firmware
        block (11, 12). Whoever takes the answer moves the status on. */
    constexpr bool waitsForAnswer (int status) noexcept
    {
        return status == WAITING_ANSWER_OR_STOP || status == WAITING_ANSWER_OR_CONTINUE
            || status == BOOTLOADER_STATUS_REQUESTED || status == FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE
            || status == FIRMWARE_UPDATING_WAIT_RESPONSE;
    }

    /** The name of a status value ("DEVICE_INIT" ...), or "" outside 0 to 17. */
    juce::String getName (int status);
}

} // namespace Lumenstation
