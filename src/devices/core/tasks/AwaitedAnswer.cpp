/*
 * Matches a reply to the awaited key and wakes the waiting worker through the device status.
 */
#include "devices/core/tasks/AwaitedAnswer.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

bool AwaitedAnswer::arrived (int key, Device* device)
{
    // A failed exchange overwrites expected, hence the copy. Success clears the key, so a repeated
    // answer finds no match.
    int expected = key;
    if (key == none || ! awaited.compare_exchange_strong (expected, none))
        return false;

    // Set before the status changes, so a worker that sees DEVICE_BUSY also finds the answer
    // marked.
    answered = true;

    if (device != nullptr)
    {
        const int status = device->getStatus();
        if (status == DeviceStatus::WAITING_ANSWER_OR_STOP || status == DeviceStatus::WAITING_ANSWER_OR_CONTINUE)
            device->setStatus (DeviceStatus::DEVICE_BUSY);
    }
    return true;
}

} // namespace Lumenstation
