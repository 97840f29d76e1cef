/*
 * Runs a sync as a state machine: each call of step() does one piece of work for the current
 * stage, so nothing here blocks. An awaited status, sequence-info or step request takes two
 * visits: the first sends it through askAndWait(), the second sees whether the answer came, then
 * moves on or lets the next visit ask again. The notes stage depends on the lengths gathered in
 * the sequence-info stage before it. finishSync() closes both complete and incomplete transfers.
 */
#include "KelpinSyncStepper.h"
#include "KelpinBuilders.h"
#include "KelpinDeviceImp.h"
#include "KelpinParameterDescriptors.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

namespace
{
    constexpr int lengthId = 107, swingId = 108, gateId = 109;
    constexpr int pauseAfterClear = 5;  // 500 ms for the device to clear a sequence, without blocking
}

// The initialisers rely on the declaration order: mode stands before stage and sequenceIndex, and
// firstGeneration before total, which reads it through settingsOrder(). A single-sequence request
// for the first generation becomes a full write; otherwise that mode starts at stage 2, past the
// status check and the settings.
KelpinSyncStepper::KelpinSyncStepper (AppEnvironment& s, Device& d, KelpinDeviceImp& i, AwaitedAnswer& a, Mode m,
                                      int sequence, bool first)
    : DeviceStatusStepper (s, d, DeviceStatus::DEVICE_BUSY), imp (i), answers (a),
      mode (first && m == Mode::singleSequence ? Mode::write : m), firstGeneration (first),
      stage (mode == Mode::singleSequence ? 2 : 0),
      sequenceIndex (mode == Mode::singleSequence ? juce::jlimit (0, 7, sequence) : 0),
      total ((int) settingsOrder().size() + 10)
{
}

const std::vector<int>& KelpinSyncStepper::settingsOrder() const
{
    return firstGeneration ? kelpinSettingsParameterNumbersV010000() : kelpinSettingsSyncOrder();
}

juce::var KelpinSyncStepper::valueOf (int section, int parameter)
{
    if (firstGeneration)
        return imp.getGenerationParameterValue (section, parameter);
    return section == 0 ? device.getParameterValue (0, parameter) : imp.getParameterValue (section, parameter);
}

void KelpinSyncStepper::sendLabelled (const juce::MidiMessage& message, const juce::String& description)
{
    send (message, firstGeneration ? juce::String() : description);
}

// A transfer cut short leaves the two sides possibly different, so the flag for its direction is
// withdrawn before the base class handles the cancel.
void KelpinSyncStepper::cancelled()
{
    if (mode == Mode::read)
        device.setSyncedFromDevice (false);
    else
        device.setSentToDevice (false);
    DeviceStatusStepper::cancelled();
}

void KelpinSyncStepper::noteSequenceInfo (int seq, int length) noexcept
{
    // The index addresses an eight-entry array, so one outside 0 to 7 is dropped. The clamp bounds
    // the step requests to 64 per sequence.
    if (! juce::isPositiveAndBelow (seq, 8))
        return;
    sequenceInfo[(size_t) seq].deviceLength = (juce::uint8) juce::jlimit (0, 64, length);
}

void KelpinSyncStepper::askAndWait (const juce::MidiMessage& request, const juce::String& description, int answerKey)
{
    // The key is registered before the request goes out, so even a quick reply finds it expected.
    // The new status then holds back step() until the handler or the time-out restores
    // DEVICE_BUSY.
    answers.expect (answerKey);
    sendLabelled (request, description);
    device.setStatus (DeviceStatus::WAITING_ANSWER_OR_CONTINUE);
    waiting = true;
}

void KelpinSyncStepper::step()
{
    if (pauseCycles > 0)
    {
        --pauseCycles;
        return;
    }

    switch (stage)
    {
        case 0: checkStatus(); break;
        case 1: transferSetting(); break;
        case 2: mode == Mode::read ? readSequenceInfo() : writeSequenceInfo(); break;
        case 3: mode == Mode::read ? readNotes() : writeNotes(); break;
        default: finishSync (true); break;
    }

    // A finished sync keeps the progress already set. The total is 0 when the device reports eight
    // empty sequences, hence the guard before the division.
    if (! isFinished())
        progress = total > 0 ? juce::jlimit (0.0, 1.0, count / (double) total) : 1.0;
}

void KelpinSyncStepper::checkStatus()
{
    if (! waiting)
    {
        statusText = "Checking Device Status";
        replyBuffer[0] = unanswered;
        askAndWait (KelpinBuilders::buildGetBootloaderStatus(), "BootLoader Status", modeAnswerKey);
        return;
    }

    waiting = false;
    // The byte was preset to 0xff, so finding it unchanged means no status arrived. The budget
    // runs 3, 2, 1, 0: the first two misses lead to a new request, the third ends the sync.
    if (replyBuffer[0] == unanswered)
    {
        if (--budget <= 0)
        {
            device.setStatus (DeviceStatus::DEVICE_NOT_RESPONDING);
            finish();
        }
        return;
    }

    if (replyBuffer[0] == 0)
    {
        if (! firstGeneration)
            device.setBootloaderState (2);
        budget = retries;
        stage = 1;
        return;
    }

    device.setStatus (DeviceStatus::DEVICE_IN_BOOTLOADER_MODE);
    if (! firstGeneration)
        device.setBootloaderState (1);
    finish();
}

void KelpinSyncStepper::transferSetting()
{
    const auto& order = settingsOrder();
    statusText = "Settings";
    const auto command = (juce::uint8) order[settingIndex];

    // Reading waits for each answer but does not check that it came: waiting stays false, so after
    // a time-out the next setting is requested without a retry. Writing waits for nothing and
    // sends one setting per step.
    if (mode == Mode::read)
    {
        answers.expect (settingAnswerKey (command));
        send (KelpinBuilders::buildParameterById (command, 0, true), {});
        device.setStatus (DeviceStatus::WAITING_ANSWER_OR_CONTINUE);
    }
    else
    {
        send (KelpinBuilders::buildParameterById (command, (int) valueOf (0, command), false), {});
    }

    ++count;
    if (++settingIndex >= order.size())
        stage = 2;
}

void KelpinSyncStepper::readSequenceInfo()
{
    const juce::String n (sequenceIndex + 1);

    if (! waiting)
    {
        statusText = "Seq " + n + "/8";
        askAndWait (KelpinBuilders::buildSeqInfo (sequenceIndex, 0, 0, 0, true), "SeqInfo Request idx " + n,
                    infoAnswerKey (sequenceIndex));
        return;
    }

    waiting = false;
    if (! answers.wasAnswered())
    {
        if (--budget <= 0)
            finishSync (false);
        return;
    }

    ++count;
    budget = retries;
    // With all eight lengths known, progress starts again in units of steps: lengths of 16 and 32
    // beside six empty sequences give a total of 48.
    if (++sequenceIndex > 7)
    {
        stage = 3;
        imp.initialise (1);   // the grids are read anew
        sequenceIndex = 0;
        k = 0;
        count = 0;
        total = totalSteps();
    }
}

int KelpinSyncStepper::totalSteps() const
{
    int sum = 0;
    for (const auto& info : sequenceInfo)
        sum += info.deviceLength;
    return sum;
}

void KelpinSyncStepper::writeSequenceInfo()
{
    const juce::String n (sequenceIndex + 1);
    statusText = "Seq " + n + "/8";

    const int section = sequenceIndex + 1;
    const int length = (int) valueOf (section, lengthId);
    const int gate = (int) valueOf (section, gateId);
    const int swing = (int) valueOf (section, swingId);
    // writeNotes() takes its step count from this copy, so an edit to the length during the
    // transfer does not change how many records follow.
    sequenceInfo[(size_t) sequenceIndex].pageLength = (juce::uint8) juce::jlimit (0, 64, length);

    // Firmware 1.0.0 clears a sequence in the notes stage, just before its first step record.
    if (! firstGeneration)
    {
        statusText = "Clear Seq " + n;
        send (KelpinBuilders::buildClearSeq (sequenceIndex, false), "Clear Seq " + n);
    }
    sendLabelled (KelpinBuilders::buildSeqInfo (sequenceIndex, length, gate, swing, false), "SeqInfo idx " + n);
    pauseCycles = pauseAfterClear;

    if (mode == Mode::singleSequence || ++sequenceIndex > 7)
    {
        if (mode != Mode::singleSequence)
            sequenceIndex = 0;
        k = 0;
        budget = retries;
        stage = 3;
    }
}

void KelpinSyncStepper::readNotes()
{
    if (! waiting)
    {
        while (sequenceIndex <= 7 && sequenceInfo[(size_t) sequenceIndex].deviceLength == 0)
            ++sequenceIndex;

        if (sequenceIndex > 7)
        {
            finishSync (true);
            return;
        }

        statusText = "Notes Seq " + juce::String (sequenceIndex + 1) + " step " + juce::String (k + 1);
        // The key names sequence and step, so index 2, step 5 waits under 0x40205 and a record for
        // another step does not end the wait.
        askAndWait (KelpinBuilders::buildSeqStepData (sequenceIndex, k, 0, nullptr, 0, true), "Get/Set By Id",   // same bytes in both generations
                    stepAnswerKey (sequenceIndex, k));
        return;
    }

    waiting = false;
    const auto& info = sequenceInfo[(size_t) sequenceIndex];
    if (! answers.wasAnswered())
    {
        if (--budget <= 0)
            finishSync (false);
        return;
    }

    ++count;
    // A length of 16 asks for steps 0 to 15. The budget is refilled only here, so the steps of one
    // sequence share it.
    if (++k >= info.deviceLength)
    {
        k = 0;
        budget = retries;
        ++sequenceIndex;
    }
}

void KelpinSyncStepper::writeNotes()
{
    if (sequenceIndex > 7)
    {
        finishSync (true);
        return;
    }

    const auto& info = sequenceInfo[(size_t) sequenceIndex];
    if (firstGeneration && k == 0)
    {
        statusText = "Clear Seq " + juce::String (sequenceIndex + 1);
        send (KelpinBuilders::buildClearSeq (sequenceIndex, false), {});
    }

    if (k < info.pageLength)
    {
        statusText = "Notes Seq " + juce::String (sequenceIndex + 1) + " step " + juce::String (k + 1);
        // The status check's buffer is reused for the record. Clearing it keeps bytes of the
        // previous step out; bytes 0 and 1 name the step before fillStepRecord() runs.
        replyBuffer.fill (0);
        replyBuffer[0] = (juce::uint8) sequenceIndex;
        replyBuffer[1] = (juce::uint8) k;
        imp.fillStepRecord (replyBuffer.data());
        if (firstGeneration)
            send (KelpinBuilders::buildSeqStepDataV010000 (sequenceIndex, k, replyBuffer.data(),
                                                           (size_t) KelpinBuilders::recordSize, false), {});
        else
            send (KelpinBuilders::buildSeqStepData (sequenceIndex, k, replyBuffer[24], replyBuffer.data(),
                                                    (size_t) KelpinBuilders::recordSize, false),
                  "Get/Set Seq " + juce::String (sequenceIndex + 1) + " Step " + juce::String (k));
        ++k;
        return;
    }

    k = 0;
    ++sequenceIndex;
    if (mode == Mode::singleSequence)
        finishSync (true);
}

void KelpinSyncStepper::finishSync (bool ok)
{
    failure = ! ok;
    if (ok && firstGeneration)
        send (KelpinBuilders::buildCommand72 (0, true), {});
    // The status becomes DEVICE_READY after an incomplete read too, so failed() is what tells the
    // two outcomes apart.
    device.setStatus (DeviceStatus::DEVICE_READY);

    if (! ok)
    {
        statusText = "The device did not send all sequences";
        juce::Logger::writeToLog ("KelpinSyncThreadV010100::run : sequence " + juce::String (sequenceIndex + 1)
                                  + " unanswered after " + juce::String (retries) + " requests, sync incomplete");
    }
    else if (mode == Mode::read)
    {
        device.setSyncedFromDevice (true);
    }
    else
    {
        device.setSentToDevice (true);
    }

    progress = 1.0;
    finish();
}

} // namespace Lumenstation
