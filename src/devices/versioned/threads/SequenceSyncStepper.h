#pragma once

#include "VersionedStepper.h"
#include "devices/versioned/sequencer/SequencerState.h"
#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Lumenstation
{

/** What the sequence replies tell a running sequence sync. The implementation owns it (it outlives
    every task); the reply parser writes it on the message thread, the stepper reads it under the
    message-manager lock. Whether a request was answered is told by the implementation's
    AwaitedAnswer (infoAnswerKey, stepAnswerKey). */
struct SequenceReplies
{
    /** Per sequence: the length the last information reply (6F) reported, -1 while none came. */
    std::array<std::atomic<int>, SequencerState::numSequences> infoLength;

    SequenceReplies() { for (auto& l : infoLength) l = -1; }
};

/** Reads sequences from a Halvo or Merrow, or writes them to it, while the status is DEVICE_BUSY.

    Read: per sequence an information request (6F [seq]) and its answer, which sets the
    sequence's length, swing and gate; then the notes of every sequence read are emptied and one
    step request (71 [seq] [step]) per reported step follows, each answered by a step reply that
    the parser puts into the state. A request counts as answered by its own answer (the
    information of that sequence, the step of that sequence and step), which alone ends its wait:
    a second answer to a request already answered, after it was sent again, is no answer to the
    next one. A request without an answer is asked again, three times per sequence; then the read
    ends with the synced flag cleared and a log line (the notes read so far stay, and a sequence
    whose information never came keeps its notes).

    Write: per sequence the clear (73), the information with the state's length, gate and swing
    (6F), a pause of 500 ms on the runner's clock for the device to take it in (polled, nothing
    is blocked), then one
    step message (71) per step of the length, none awaited.

    Either ends with DEVICE_READY and the synced (read) or sent (write) flag set. While a request
    waits in WAITING_ANSWER_OR_CONTINUE it is sent again once resendAfter waiting polls were
    counted, and in every waiting poll after that, until the answer comes. Each request's waiting
    polls are counted afresh. */
class SequenceSyncStepper : public VersionedStepper
{
public:
    struct Plan
    {
        bool readDirection = true;
        std::vector<int> sequences { 0, 1, 2, 3, 4, 5, 6, 7 };
        int pollIntervalMs = 100;
        /** Polls spent waiting before the request goes again ("Resend Request"). */
        int resendAfter = 5;
        /** The step requests' description: "Get/Set By Id", or with the sequence and step named. */
        bool namedStepRequests = false;
    };

    static constexpr int pauseAfterInfoMs = 500;

    /** The answers are awaited in the implementation's AwaitedAnswer, which outlives the stepper. */
    SequenceSyncStepper (AppEnvironment& sender, Device& device, SequencerState& state, SequenceReplies& replies,
                         AwaitedAnswer& answers, SequenceBuilders builders, Plan plan);

    /** The keys under which the information request of a sequence and the request of one step
        await their answers. */
    static int infoAnswerKey (int seq) noexcept            { return 0x30000 | seq; }
    static int stepAnswerKey (int seq, int step) noexcept  { return 0x40000 | (seq << 8) | step; }

    void cancelled() override;

private:
    void step() override;
    void stepRead();
    void stepWrite();
    void request (const juce::MidiMessage& message, const juce::String& description, int answerKey);
    bool unanswered (const juce::String& what);
    void end (bool success);

    SequencerState& state;
    SequenceReplies& replies;
    const SequenceBuilders builders;
    const Plan plan;

    enum class Phase { information, notes, done };
    Phase phase = Phase::information;
    size_t position = 0;     // index into plan.sequences
    int stepIndex = 0;
    int tries = 3;
    int count = 0, total = 0;
    bool waiting = false;
    double pauseUntil = 0;   // on the runner's clock
};

/** Runs steppers one after the other as one task: the next starts only when the one before ended
    with the device ready and its flag set (the synced flag for a read, the sent flag for a write). */
class ChainedStepper : public TaskStepper
{
public:
    ChainedStepper (Device& device, bool readDirection, std::vector<std::unique_ptr<VersionedStepper>> steppers);

    bool poll() override;
    void cancelled() override;
    double getProgress() const override;
    juce::String getStatusText() const override;
    int getPollInterval() const override;

    /** The stepper that runs now (null once all ended). */
    VersionedStepper* current() const noexcept { return index < steppers.size() ? steppers[index].get() : nullptr; }

private:
    Device& device;
    const bool readDirection;
    std::vector<std::unique_ptr<VersionedStepper>> steppers;
    size_t index = 0;
};

} // namespace Lumenstation
