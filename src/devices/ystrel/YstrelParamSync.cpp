#include "YstrelParamSync.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include "platform/DialogLayer.h"

namespace Lumenstation
{

class YstrelParamSync::Pass : public TaskStepper
{
public:
    Pass (YstrelParamSync& o, Mode m) : owner (o), mode (m), items (Ystrel::buildSyncList()) {}

    ~Pass() override
    {
        if (owner.pass == this)
            owner.pass = nullptr;
    }

    bool poll() override
    {
        if (! running)
            return false;

        if (awaitingReply)
        {
            if (++ticks % ticksPerResend != 0)
                return true;

            if (++resends <= maxResends)
            {
                send (true, "Resend Request");
                return true;
            }

            // Given up: the next parameter goes out in this same poll.
            awaitingReply = false;
            ++skipped;
            ++index;
        }

        if (index < (int) items.size())
            sendRequest();
        else
            finish (true);

        return running;
    }

    void cancelled() override { finish (false); }

    double getProgress() const override
    {
        return items.empty() ? 1.0 : juce::jlimit (0.0, 1.0, index / (double) items.size());
    }

    juce::String getStatusText() const override { return "Device Settings"; }
    int getPollInterval() const override        { return tickMs; }

    void handleReply (int command, const juce::uint8* payload, int length)
    {
        if (running && awaitingReply && index < (int) items.size()
             && Ystrel::sysExMappingFor (items[(size_t) index]).matches (command, payload, length))
        {
            awaitingReply = false;
            ++index;
        }
    }

    void finish (bool success)
    {
        if (! running)
            return;   // a pass ends once; a late cancel changes nothing

        running = false;
        awaitingReply = false;
        owner.lastSkipped = skipped;

        auto& device = owner.device;
        if (! success)
        {
            device.setStatus (DeviceStatus::OPERATION_CANCELLED);
            return;
        }

        if (mode == writeMode)
        {
            device.setSentToDevice (true);
            device.setStatus (DeviceStatus::DEVICE_READY);
            return;
        }

        if (skipped > 0)
            juce::Logger::writeToLog ("YstrelParamSync::finish : " + juce::String (skipped) + " of "
                                      + juce::String ((int) items.size()) + " parameters did not answer");

        if (skipped == (int) items.size())
        {
            device.setStatus (DeviceStatus::DEVICE_NOT_RESPONDING);
            return;
        }

        device.setSyncedFromDevice (skipped == 0);
        device.setStatus (DeviceStatus::DEVICE_READY);

        if (skipped > 0)
            DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Device Settings",
                                                    juce::String (skipped) + " settings did not answer; they show the editor's values, not the device's.");
    }

    bool isRunning() const noexcept { return running; }

private:
    void send (bool request, const juce::String& description)
    {
        owner.sender.sendToMidiOutputs (Ystrel::makeParameterMessage (items[(size_t) index], owner.state, request),
                                        description);
    }

    void sendRequest()
    {
        const bool reading = mode == readMode;
        const auto& name = Ystrel::parameterTable()[items[(size_t) index]].key;
        send (reading, (reading ? "Get " : "Set ") + name);

        if (reading)
        {
            awaitingReply = true;
            ticks = 0;
            resends = 0;
        }
        else
        {
            ++index;
        }
    }

    YstrelParamSync& owner;
    const Mode mode;
    const std::vector<int> items;
    int index = 0;
    bool running = true;
    bool awaitingReply = false;
    int ticks = 0, resends = 0, skipped = 0;
};

//==============================================================================
YstrelParamSync::YstrelParamSync (AppEnvironment& s, Device& d, ParameterState& st, TaskRunner& r)
    : sender (s), device (d), state (st), runner (r)
{
}

YstrelParamSync::~YstrelParamSync()
{
    if (task != nullptr)
        task->stop (TaskRunner::destructorStopMs);
    task.reset();
}

bool YstrelParamSync::isRunning() const noexcept
{
    return pass != nullptr && pass->isRunning();
}

void YstrelParamSync::start (Mode mode, const juce::String& title)
{
    if (isRunning())
        return;

    if (task != nullptr)
        task->stop (TaskRunner::destructorStopMs);
    task.reset();

    device.setStatus (DeviceStatus::DEVICE_BUSY);
    auto stepper = std::make_unique<Pass> (*this, mode);
    pass = stepper.get();
    task = runner.start (title, true, std::move (stepper));
}

void YstrelParamSync::cancel()
{
    if (! isRunning())
        return;

    pass->finish (false);
    if (task != nullptr)
        task->stop (TaskRunner::destructorStopMs);
}

void YstrelParamSync::handleReply (int command, const juce::uint8* payload, int length)
{
    if (pass != nullptr)
        pass->handleReply (command, payload, length);
}

} // namespace Lumenstation
