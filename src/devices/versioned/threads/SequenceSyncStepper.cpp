/*
 * Moves sequences between the device and the SequencerState in small steps, one piece of work per
 * call. A read first asks for the information of each planned sequence, then clears their notes
 * and asks for every step, judging each request on the following call. A write sends clear,
 * information and steps one sequence at a time and checks no answers. Either way, end or cancelled
 * records the outcome in the device's flags. ChainedStepper runs several steppers in turn and
 * relies on those flags to decide whether the next may start.
 */
#include "SequenceSyncStepper.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

// The base class reads the poll interval before p is moved into plan, so the body must use plan. A
// write counts one unit per sequence plus one per step: lengths of 16 and 32 give 2 + 48 = 50, and
// the first sequence is done at 17 / 50 = 0.34.
SequenceSyncStepper::SequenceSyncStepper (AppEnvironment& s, Device& d, SequencerState& st, SequenceReplies& r,
                                          AwaitedAnswer& answers, SequenceBuilders b, Plan p)
    : VersionedStepper (s, d, DeviceStatus::DEVICE_BUSY, p.pollIntervalMs),
      state (st), replies (r), builders (b), plan (std::move (p))
{
    setResendAfter (plan.resendAfter);
    setAwaitedAnswer (&answers);
    total = (int) plan.sequences.size();
    if (! plan.readDirection)
        for (int seq : plan.sequences)
            if (auto* sequence = state.get (seq))
                total += sequence->length;
}

void SequenceSyncStepper::step()
{
    if (plan.readDirection)
        stepRead();
    else
        stepWrite();

    if (! isFinished())
        progress = total > 0 ? juce::jlimit (0.0, 1.0, count / (double) total) : 0.0;
}

void SequenceSyncStepper::request (const juce::MidiMessage& message, const juce::String& description, int answerKey)
{
    waiting = true;
    VersionedStepper::request (message, description, answerKey);
}

// Counts a missed answer. With tries at 3, two misses return false and the item is requested
// again, as the caller has cleared waiting; the third ends the read as failed.
bool SequenceSyncStepper::unanswered (const juce::String& what)
{
    if (--tries > 0)
        return false;

    juce::Logger::writeToLog ("SequenceSyncStepper::step : no answer to the request for " + what
                              + ", the sequence read ended incomplete");
    end (false);
    return true;
}

// Sets both the status and the success flag before finishing, because ChainedStepper reads them as
// soon as this stepper stops.
void SequenceSyncStepper::end (bool success)
{
    phase = Phase::done;
    device.setStatus (DeviceStatus::DEVICE_READY);
    if (plan.readDirection)
        device.setSyncedFromDevice (success);
    else
        device.setSentToDevice (success);
    finish();
}

// Each item takes two calls: one sends the request and sets waiting, the next clears it and checks
// the answer. Only an answer moves on to the next item and restores the three tries.
void SequenceSyncStepper::stepRead()
{
    if (phase == Phase::information)
    {
        if (position >= plan.sequences.size())
        {
            // Every length is known: the notes of the sequences read are replaced by the steps
            // that follow.
            total = count = 0;
            // Clearing waits until all the information has arrived, so a read that fails earlier
            // has cleared nothing. Progress starts again from 0 here, now measured in steps.
            for (int seq : plan.sequences)
            {
                state.clearNotes (seq);
                total += juce::jlimit (0, SequencerState::maxLength, replies.infoLength[(size_t) seq].load());
            }
            phase = Phase::notes;
            position = 0;
            stepIndex = 0;
            tries = 3;
        }
        else
        {
            const int seq = plan.sequences[position];
            const auto number = juce::String (seq + 1);
            if (! waiting)
            {
                statusText = "Seq " + number + "/8";
                // Wipes the length left by an earlier read; if none is filled in, the limit to 0
                // and above makes -1 count as an empty sequence.
                replies.infoLength[(size_t) seq] = -1;
                request (builders.seqInfo ((juce::uint8) seq, 0, 0, 0, true), "SeqInfo Request idx " + number,
                         infoAnswerKey (seq));
                return;
            }

            waiting = false;
            if (answered())
            {
                ++position;
                ++count;
                tries = 3;
            }
            else
            {
                unanswered ("the information of sequence " + number);
            }
            return;
        }
    }

    auto lengthOf = [this] (size_t p) { return juce::jlimit (0, SequencerState::maxLength, replies.infoLength[(size_t) plan.sequences[p]].load()); };

    // Passes finished and empty sequences. It has to be a loop because several empty ones may
    // follow one another.
    while (position < plan.sequences.size() && stepIndex >= lengthOf (position))
    {
        ++position;
        stepIndex = 0;
        tries = 3;
    }

    if (position >= plan.sequences.size())
    {
        end (true);
        return;
    }

    const int seq = plan.sequences[position];
    const auto seqNumber = juce::String (seq + 1), stepNumber = juce::String (stepIndex + 1);
    if (! waiting)
    {
        statusText = "Notes Seq " + seqNumber + " step " + stepNumber;
        request (builders.stepData ((juce::uint8) seq, (juce::uint8) stepIndex, 0, nullptr, 0, true),
                 plan.namedStepRequests ? "Get/Set By Id, " + statusText : juce::String ("Get/Set By Id"),
                 stepAnswerKey (seq, stepIndex));
        return;
    }

    waiting = false;
    if (answered())
    {
        ++count;
        ++stepIndex;
    }
    else
    {
        unanswered ("step " + stepNumber + " of sequence " + seqNumber);
    }
}

// Success here means that everything was sent, not that the device confirmed it.
void SequenceSyncStepper::stepWrite()
{
    if (position >= plan.sequences.size())
    {
        end (true);
        return;
    }

    const int seq = plan.sequences[position];
    const auto* sequence = state.get (seq);
    const auto number = juce::String (seq + 1);
    if (sequence == nullptr)
    {
        ++position;
        return;
    }

    if (phase == Phase::information)
    {
        statusText = "Clear Seq " + number;
        send (builders.clearSeq ((juce::uint8) seq, false), "Clear Seq " + number);
        send (builders.seqInfo ((juce::uint8) seq, (juce::uint8) sequence->length,
                                (juce::uint8) SequencerState::gateDeviceValue (sequence->gate),
                                (juce::uint8) SequencerState::swingDeviceValue (sequence->swing), false),
              "SeqInfo idx " + number);
        ++count;
        // The device gets a pause after the clear and information messages; until it is over,
        // calls return without sending.
        pauseUntil = nowMs() + pauseAfterInfoMs;
        phase = Phase::notes;
        stepIndex = 0;
        return;
    }

    if (nowMs() < pauseUntil)
        return;

    // The length is read from the state on every call, so a change during the write is followed. A
    // sequence of length 0 gets only its clear and information messages.
    if (stepIndex >= sequence->length)
    {
        ++position;
        phase = Phase::information;
        return;
    }

    statusText = "Notes Seq " + number + " step " + juce::String (stepIndex + 1);
    const auto data = state.stepData (seq, stepIndex);
    const auto slots = data.slotBytesOf();
    // The ratchet is limited to 127, the largest value a MIDI data byte can hold.
    send (builders.stepData ((juce::uint8) seq, (juce::uint8) stepIndex, (juce::uint8) juce::jlimit (0, 127, data.ratchet),
                             slots.data(), slots.size(), false),
          "Get/Set Seq " + number + " Step " + juce::String (stepIndex));
    ++stepIndex;
    ++count;
}

void SequenceSyncStepper::cancelled()
{
    if (plan.readDirection)
        device.setSyncedFromDevice (false);
    else
        device.setSentToDevice (false);
    VersionedStepper::cancelled();
}

//==============================================================================
ChainedStepper::ChainedStepper (Device& d, bool read, std::vector<std::unique_ptr<VersionedStepper>> s)
    : device (d), readDirection (read), steppers (std::move (s))
{
}

// Returns true while there is more to do. With two steppers, a clean end of the first moves index
// from 0 to 1 and returns true; the end of the second returns false.
bool ChainedStepper::poll()
{
    auto* stepper = current();
    if (stepper == nullptr)
        return false;
    if (stepper->pollAt (nowMs()))
        return true;

    // The next one runs only after a clean end; it starts in the same poll, under the same lock,
    // so nobody sees the device ready and synced in between.
    const bool clean = device.getStatus() == DeviceStatus::DEVICE_READY
                    && (readDirection ? device.isSyncedFromDevice() : device.isSentToDevice());
    // After a failure index jumps past the last stepper, so the rest of the chain is not run.
    if (! clean || ++index >= steppers.size())
    {
        index = steppers.size();
        return false;
    }

    // The stepper that just ended has marked the device as done and ready. Both marks are
    // withdrawn, so the flag finally left standing is that of the last stepper to run.
    if (readDirection)
        device.setSyncedFromDevice (false);
    else
        device.setSentToDevice (false);
    device.setStatus (DeviceStatus::DEVICE_BUSY);
    return true;
}

void ChainedStepper::cancelled()
{
    if (auto* stepper = current())
        stepper->cancelled();
}

// Reports the running stepper alone, not the whole chain, so the value falls back when the next
// one starts.
double ChainedStepper::getProgress() const
{
    auto* stepper = current();
    return stepper != nullptr ? stepper->getProgress() : 1.0;
}

juce::String ChainedStepper::getStatusText() const
{
    auto* stepper = current();
    return stepper != nullptr ? stepper->getStatusText() : juce::String();
}

int ChainedStepper::getPollInterval() const
{
    auto* stepper = current();
    return stepper != nullptr ? stepper->getPollInterval() : 100;
}

} // namespace Lumenstation
