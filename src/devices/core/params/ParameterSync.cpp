/*
 * Runs a read or write pass over a family's item list, driven by the task runner's polls. start()
 * hands a new Pass to the runner and keeps a raw pointer to it, through which handleReply() and
 * cancel() reach the stepper the task owns. In a read, poll() sends a request and handleReply()
 * moves on to the next item; in a write, poll() does both. Either way the pass ends in finish(),
 * which sets the device's final status.
 */
#include "ParameterSync.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include "platform/DialogLayer.h"

namespace Lumenstation
{

class ParameterSync::Pass : public TaskStepper
{
public:
    Pass (ParameterSync& o, Mode m) : owner (o), family (o.family), mode (m), items (family.buildList()) {}

    // Clears the owner's pointer unless it already names a newer pass, so handleReply() and
    // isRunning() never follow a deleted stepper.
    ~Pass() override
    {
        if (owner.pass == this)
            owner.pass = nullptr;
    }

    bool poll() override
    {
        if (! running)
            return false;

        if (waiting)
        {
            // With 5 ticks per resend and 4 resends, the request is repeated at polls 5, 10, 15
            // and 20 after it went out, and poll 25 gives the item up.
            if (++ticks % family.ticksPerResend != 0)
                return true;

            if (++resends <= family.maxResends)
            {
                owner.sender.sendToMidiOutputs (message (true), "Resend Request");
                return true;
            }

            // Given up: its values stay, and the next item goes out in this same poll.
            waiting = false;
            ++skipped;
            ++position;
        }

        if (position < items.size())
            sendRequest();
        else
            finish (true);

        // False once finish() has run in this poll, which tells the runner the pass is over.
        return running;
    }

    void cancelled() override { finish (false); }

    double getProgress() const override
    {
        return items.empty() ? 1.0 : juce::jlimit (0.0, 1.0, (double) position / (double) items.size());
    }

    juce::String getStatusText() const override { return "Device Settings"; }
    int getPollInterval() const override        { return family.tickMs; }

    void handleReply (int command, const juce::uint8* payload, int length)
    {
        // A reply that comes after its item was given up, or that nobody asked for, must not
        // advance the list.
        if (! running || ! waiting || position >= items.size())
            return;

        if (family.matchesReply (items[position], command, payload, length))
        {
            waiting = false;
            ++position;
        }
    }

    void finish (bool success)
    {
        if (! running)
            return;   // a pass ends once; a late cancel changes nothing

        // Cleared before any status is set, so isRunning() is already false for whatever reacts to
        // the status change.
        running = false;
        waiting = false;
        owner.lastSkipped = skipped;

        auto& device = owner.device;
        if (! success)
        {
            device.setStatus (DeviceStatus::OPERATION_CANCELLED);
            return;
        }

        // A write waits for no answers, so reaching the end of the list counts as sent.
        if (mode == writeMode)
        {
            device.setSentToDevice (true);
            device.setStatus (DeviceStatus::DEVICE_READY);
            return;
        }

        if (skipped > 0)
            juce::Logger::writeToLog (family.logName + "::finish : " + juce::String (skipped) + " of "
                                      + juce::String ((int) items.size()) + " " + family.itemsName + " did not answer");

        // An empty list also ends here, as 0 equals 0.
        if (skipped == (int) items.size())
        {
            device.setStatus (DeviceStatus::DEVICE_NOT_RESPONDING);
            return;
        }

        // One unanswered item is enough to leave the device marked as not synced, though it is
        // still ready.
        device.setSyncedFromDevice (skipped == 0);
        device.setStatus (DeviceStatus::DEVICE_READY);

        if (skipped > 0)
            DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Device Settings",
                                                    juce::String (skipped) + " " + family.noticeItems + " did not answer; they show the editor's values, not the device's.");
    }

    bool isRunning() const noexcept { return running; }

private:
    juce::MidiMessage message (bool request) const
    {
        return family.buildMessage (items[position], owner.state, request);
    }

    void sendRequest()
    {
        const bool reading = mode == readMode;
        const auto name = family.itemName (items[position]);
        owner.sender.sendToMidiOutputs (message (reading), (reading ? "Get " : "Set ") + name);

        if (reading)
        {
            waiting = true;
            ticks = 0;
            resends = 0;
        }
        else
        {
            // Nothing will answer a set message here, so the position moves on at once and the
            // next poll sends the next item.
            ++position;
        }
    }

    ParameterSync& owner;
    const ParameterSyncFamily& family;
    const Mode mode;
    const std::vector<int> items;
    size_t position = 0;
    bool running = true;
    bool waiting = false;
    int ticks = 0, resends = 0, skipped = 0;
};

//==============================================================================
ParameterSync::ParameterSync (const ParameterSyncFamily& f, AppEnvironment& s, Device& d, ParameterState& st,
                              TaskRunner& r)
    : family (f), sender (s), device (d), state (st), runner (r)
{
}

ParameterSync::~ParameterSync()
{
    // The pass holds a reference to this object, so its task has to end before the members go.
    if (task != nullptr)
        task->stop();
    task.reset();
}

bool ParameterSync::isRunning() const noexcept
{
    return pass != nullptr && pass->isRunning();
}

void ParameterSync::start (Mode mode, const juce::String& title)
{
    if (isRunning())
        return;

    if (task != nullptr)
        task->stop();
    // The old stepper is released before the new one is made, while the pointer still names it.
    task.reset();

    device.setStatus (DeviceStatus::DEVICE_BUSY);
    auto stepper = std::make_unique<Pass> (*this, mode);
    // Taken before the move, which empties the unique_ptr.
    pass = stepper.get();
    task = runner.start (title, true, std::move (stepper));
}

void ParameterSync::cancel()
{
    if (! isRunning())
        return;

    // Finishing first sets the cancelled status at once; if stopping the task then calls
    // cancelled(), finish() returns early.
    pass->finish (false);
    if (task != nullptr)
        task->stop();
}

void ParameterSync::handleReply (int command, const juce::uint8* payload, int length)
{
    if (pass != nullptr)
        pass->handleReply (command, payload, length);
}

} // namespace Lumenstation
