#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace Lumenstation
{

class AppEnvironment;

/** Ties a piece of a device's work to that device. Work that goes on by itself (a timer that
    sends, a preview, a transfer waiting for replies) keeps a watch on its device's sender for as
    long as it runs: once the device is lost the watch is lost and its callback runs, so the work
    ends as cancelled instead of going on for a device that is not there. A watch made while its
    device is not the connected, current one (a menu chosen after the device left) is lost from
    the start, so the work does not begin.

    Made, deleted and told on the message thread or with the message-manager lock held;
    isLost may be read from any thread. */
class DeviceLossWatch
{
public:
    /** work names the work in the log ("Class::method"); onLost runs once, on the message thread,
        when the device is lost while the watch exists; it must not delete the watch. */
    DeviceLossWatch (AppEnvironment& sender, const juce::String& work, std::function<void()> onLost = {});
    ~DeviceLossWatch();

    bool isLost() const noexcept { return lost.load(); }
    const juce::String& getWork() const noexcept { return work; }

    /** Called by the sender: its device was lost (tellOwner: the callback runs), or it is not the
        connected, current one as the work begins. */
    void deviceLost (bool tellOwner);

private:
    AppEnvironment& sender;
    const juce::String work;
    std::function<void()> onLost;
    std::atomic<bool> lost { false };

    DeviceLossWatch (const DeviceLossWatch&) = delete;
    DeviceLossWatch& operator= (const DeviceLossWatch&) = delete;
};

} // namespace Lumenstation
