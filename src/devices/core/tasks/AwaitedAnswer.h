#pragma once

#include <atomic>

namespace Lumenstation
{
class Device;

/** The answer that a worker's request waits for, shared by the worker, which names it before the
    request goes out, and the reply parser, which names what each reply answers.

    A request waits in WAITING_ANSWER_OR_CONTINUE (or WAITING_ANSWER_OR_STOP), and only its own
    answer ends that wait: the parser hands the status back to the worker (DEVICE_BUSY) for the
    reply whose key is the awaited one, and for no other. Any other reply (a value the device sends
    on its own, as when one of its controls is moved, or an answer to a request already answered,
    such as the second answer of a request that was sent again) leaves the wait running, and with
    it the device manager's time-out count and the worker's resend count. The first answer to the
    awaited key is taken; the ones after it are dropped without cost.

    The keys are the family's own: whatever tells apart what was asked (a command, or a command
    with the address of the item). The owner (a device implementation) outlives every worker that
    uses it. Worker and parser both run under the message-manager lock; the members are atomic all
    the same. */
class AwaitedAnswer
{
public:
    static constexpr int none = -1;

    /** The worker, before its request goes out: from now on the answer of this key is awaited,
        and none has come yet. */
    void expect (int key) noexcept
    {
        answered = false;
        awaited = key;
    }

    /** The parser, for a reply that answers the request of this key. When it is the awaited
        answer, it is taken (marked answered, no longer awaited) and the wait ends: a waiting
        status of the device goes back to DEVICE_BUSY. Returns whether the reply was taken; any
        other key changes nothing. */
    bool arrived (int key, Device* device);

    /** The worker, once its status came back: whether the awaited answer came (false when the
        device manager gave up waiting). */
    bool wasAnswered() const noexcept { return answered; }

private:
    std::atomic<int> awaited { none };
    std::atomic<bool> answered { false };
};

} // namespace Lumenstation
