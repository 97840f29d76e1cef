/*
 * Reads or writes a list of parameters as a pass that a task runner drives by polling. A full pass
 * first asks for the device's mode and goes on only when that is 0; a range read starts directly
 * with its rows. Reads send one request and wait for the matching reply, which arrives through
 * handleReply between polls, while writes send one row per poll without waiting. Every pass that
 * runs to an end, fails or is cancelled sets the direction's flag and a device status.
 */
#include "QuentaParamSync.h"
#include "QuentaProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

// Connects the runner's task to the sync. It keeps the number its pass had at the start, and
// compares it with the sync's current number before it steps or cancels.
class QuentaParamSync::Stepper : public TaskStepper
{
public:
    Stepper (QuentaParamSync& s, int passNumber) : sync (s), pass (passNumber) {}

    // A stepper acts only on its own pass: a late Cancel of a window that belonged to an ended
    // pass must not cancel the next one.
    bool poll() override               { if (! isCurrent()) return false; sync.step(); return sync.isRunning(); }
    void cancelled() override          { if (isCurrent()) sync.cancel(); }
    double getProgress() const override { return sync.getProgress(); }
    juce::String getStatusText() const override { return sync.getStatusText(); }
    int getPollInterval() const override { return QuentaParamSync::stepMs; }

private:
    bool isCurrent() const { return sync.pass == pass; }

    QuentaParamSync& sync;
    const int pass;
};

QuentaParamSync::QuentaParamSync (AppEnvironment& s, Device& d, Quenta::ParameterState& st,
                                  TaskRunner& windowed, TaskRunner& silent)
    : sender (s), device (d), state (st), windowedRunner (windowed), silentRunner (silent)
{
}

QuentaParamSync::~QuentaParamSync()
{
    // Cleared before the task is deleted, so a cancel arriving during the deletion finds no
    // running pass and leaves the device's flag and status alone.
    running = false;
    task.reset();
}

bool QuentaParamSync::start (bool writeDirection, const juce::String& title)
{
    if (running)
        return false;
    begin (writeDirection, Quenta::fullSyncList(), true, 0, title);
    return true;
}

bool QuentaParamSync::readRange (Quenta::Parameter first, int count)
{
    // A count of zero or less is refused. Rows outside the table are dropped one by one: starting
    // at the last row with a count of 3 reads just that row.
    if (running || count <= 0)
        return false;

    std::vector<Quenta::Parameter> rows;
    for (int i = 0; i < count; ++i)
        if (juce::isPositiveAndBelow (first + i, Quenta::parameterCount))
            rows.push_back (first + i);
    begin (false, std::move (rows), false, 1, {});
    return true;
}

void QuentaParamSync::begin (bool writeDirection, std::vector<Quenta::Parameter> rows, bool withWindow,
                             int startPhase, const juce::String& title)
{
    // A pass that ended earlier leaves its finished task behind.
    task.reset();

    // The new number makes steppers of earlier passes stale. All the pass state below is set
    // before the runner starts, since the first poll relies on it.
    ++pass;
    write = writeDirection;
    list = std::move (rows);
    position = 0;
    showProgress = withWindow;
    waiting = false;
    ticks = resends = skipped = 0;
    running = true;
    phase = startPhase;
    deviceMode = 255;
    progress = 0.0;
    statusText = withWindow ? "Checking Device Status" : juce::String();
    device.setStatus (DeviceStatus::DEVICE_BUSY);

    auto& runner = withWindow ? windowedRunner : silentRunner;
    task = runner.start (title, withWindow, std::make_unique<Stepper> (*this, pass));
}

void QuentaParamSync::step()
{
    if (! running)
        return;

    if (phase == 0)
    {
        checkDeviceMode();
        return;
    }

    if (waiting)
    {
        // Ticks count polls since the request. A resend goes out every stepsPerResend polls, and
        // after maxResends of them one more interval passes before the row is given up, on poll
        // (maxResends + 1) * stepsPerResend.
        if (++ticks % stepsPerResend != 0)
            return;

        if (++resends <= maxResends)
        {
            sender.sendToMidiOutputs (quentaParameterGetMessage (list[position]), "Resend Request");
            return;
        }

        juce::Logger::writeToLog ("QuentaParamSync::step : no answer for "
                                  + quentaParameterTable()[(size_t) list[position]].name);
        waiting = false;
        ++skipped;
        // Falls through, so the next row's request or the finish happens in this same poll.
        ++position;
    }

    if (position < list.size())
        sendRequest();
    else
        finish();
}

void QuentaParamSync::checkDeviceMode()
{
    // 255 means that no answer has come yet. The first status request goes out after
    // stepsPerResend polls, not at once, and the pass fails one interval after the last request.
    if (deviceMode == 255)
    {
        if (++ticks % stepsPerResend != 0)
            return;

        if (++resends <= maxResends)
        {
            sender.sendToMidiOutputs (quentaBootloaderStatusRequest(), "BootLoader Status");
            return;
        }

        stop();
        setDirectionFlag (false);
        device.setStatus (DeviceStatus::DEVICE_NOT_RESPONDING);
        return;
    }

    if (deviceMode == 0)
    {
        device.setBootloaderState (2);
        phase = 1;
        // Both phases share these counters, so they start again from zero for the rows.
        ticks = resends = 0;
        statusText = write ? "Writing Device Settings" : "Reading Device Settings";
        return;
    }

    device.setBootloaderState (1);
    stop();
    setDirectionFlag (false);
    device.setStatus (DeviceStatus::DEVICE_IN_BOOTLOADER_MODE);
}

void QuentaParamSync::sendRequest()
{
    const auto row = list[position];
    const auto& info = quentaParameterTable()[(size_t) row];

    if (write)
    {
        sender.sendToMidiOutputs (quentaWriteMessage (row, state.getValues()), "Set " + info.name);
        // A write moves on without an answer, so its skipped count stays zero.
        ++position;
    }
    else
    {
        sender.sendToMidiOutputs (quentaParameterGetMessage (row), "Get " + info.name);
        waiting = true;
        ticks = resends = 0;
    }

    updateProgress();
}

void QuentaParamSync::handleReply (int command, const juce::uint8* data, int n)
{
    // Replies outside a waiting read are ignored, and so is a late one for a row already skipped
    // unless it also matches the current row. The reply's value is not stored here; it only moves
    // the pass on.
    if (! running || phase != 1 || ! waiting || position >= list.size())
        return;

    if (Quenta::matchesReply (list[position], command, data, n))
    {
        waiting = false;
        ++position;
        updateProgress();
    }
}

void QuentaParamSync::handleDeviceMode (int mode)
{
    // The mask keeps the mode in one byte: -1 becomes 255, which the check still takes as no
    // answer.
    if (isCheckingStatus())
        deviceMode = mode & 0xff;
}

void QuentaParamSync::finish()
{
    stop();

    // A read whose every row stayed unanswered has read nothing: the device is not responding.
    if (! write && ! list.empty() && skipped == (int) list.size())
    {
        juce::Logger::writeToLog ("QuentaParamSync::finish : no parameter answered");
        setDirectionFlag (false);
        device.setStatus (DeviceStatus::DEVICE_NOT_RESPONDING);
        return;
    }

    // A partial read still counts as done: with 44 of 45 rows unanswered the device ends up ready
    // and only the log tells, while 45 of 45 ends as not responding above.
    if (skipped > 0)
        juce::Logger::writeToLog ("QuentaParamSync::finish : " + juce::String (skipped) + " parameter(s) did not answer");

    setDirectionFlag (true);
    device.setStatus (DeviceStatus::DEVICE_READY);
}

void QuentaParamSync::cancel()
{
    // A cancel after the end must not overwrite the status the pass finished with.
    if (! running)
        return;
    stop();
    setDirectionFlag (false);
    device.setStatus (DeviceStatus::OPERATION_CANCELLED);
}

void QuentaParamSync::stop()
{
    // The task ends on its next poll (the stepper sees running false); it is deleted by the next
    // pass or the destructor, never from inside its own poll.
    running = false;
    waiting = false;
}

// The write direction outlives stop(), so callers may stop the pass first and set its flag
// afterwards.
void QuentaParamSync::setDirectionFlag (bool value)
{
    if (write)
        device.setSentToDevice (value);
    else
        device.setSyncedFromDevice (value);
}

void QuentaParamSync::updateProgress()
{
    // A silent read keeps the 0.0 set at its start. With a window, row 9 of 45 gives 0.2, and an
    // empty list counts as complete instead of dividing by zero.
    if (showProgress)
        progress = list.empty() ? 1.0 : juce::jlimit (0.0, 1.0, (double) position / (double) list.size());
}

} // namespace Lumenstation
