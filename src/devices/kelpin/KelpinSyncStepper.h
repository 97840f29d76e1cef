#pragma once

#include "devices/core/tasks/AwaitedAnswer.h"
#include "devices/core/tasks/DeviceStatusStepper.h"
#include <array>
#include <vector>

namespace Lumenstation
{

class KelpinDeviceImp;

/** Moves the Kelpin's 47 settings and eight sequences between the device and the editor, one
    step per poll while the status is DEVICE_BUSY (4). A request that expects an answer names it
    in the implementation's AwaitedAnswer and sets WAITING_ANSWER_OR_CONTINUE (6); the incoming
    handler sets 4 again for that answer alone (another reply, such as a value the device sends on
    its own, leaves the wait running), or the device manager does so after its time-out, and the
    awaited answer tells the two apart.

    Read: status check (74), settings requests, eight sequence-info requests (6F), step requests
    (71) for each step below the length the device reported. Write: status check, settings,
    then per sequence clear (73), sequence info (6F) and one step record (71) per step below its
    length. Single sequence: only the clear, info and step records of one sequence.

    Firmware 1.0.0 (firstGeneration): the settings stage moves only that generation's settings,
    the status check leaves the bootloader state alone, every message goes without description,
    the write direction sends only the sequence info in stage 2 (then waits 500 ms) and clears a
    sequence just before its first step record, the records carry no ratchet byte, and the
    closing step sends command 72 in request form. It has no single-sequence mode.

    When a sequence-info or step request goes unanswered three times the read ends with status
    DEVICE_READY but not synced, and says so in its status text and the log. */
class KelpinSyncStepper : public DeviceStatusStepper
{
public:
    enum class Mode { read, write, singleSequence };

    static constexpr int retries = 3;
    static constexpr juce::uint8 unanswered = 0xff;

    /** The keys under which the requests await their answers: the bootloader status, a setting
        (its command), a sequence's information and one step's record. */
    static constexpr int modeAnswerKey = 0x1074;
    static int settingAnswerKey (int command) noexcept     { return command; }
    static int infoAnswerKey (int seq) noexcept            { return 0x30000 | seq; }
    static int stepAnswerKey (int seq, int step) noexcept  { return 0x40000 | (seq << 8) | step; }

    /** The answers are awaited in the implementation's AwaitedAnswer, which outlives the stepper. */
    KelpinSyncStepper (AppEnvironment& sender, Device& device, KelpinDeviceImp& imp, AwaitedAnswer& answers, Mode mode,
                       int sequence = 0, bool firstGeneration = false);

    void cancelled() override;

    // Written by the incoming handler (message thread) for the running sync.
    void noteBootloaderStatus (juce::uint8 value) noexcept { replyBuffer[0] = value; }
    void noteSequenceInfo (int seq, int length) noexcept;

    Mode getMode() const noexcept { return mode; }
    bool failed() const noexcept { return failure; }

private:
    struct SequenceInfo { juce::uint8 deviceLength = 0, pageLength = 0; };

    void step() override;
    void checkStatus();
    void transferSetting();
    void readSequenceInfo();
    void writeSequenceInfo();
    void readNotes();
    void writeNotes();
    void finishSync (bool ok);
    /** Sends a request whose answer is awaited under answerKey and waits for it (status 6). */
    void askAndWait (const juce::MidiMessage& request, const juce::String& description, int answerKey);
    /** Sends with the description, or without one for firmware 1.0.0. */
    void sendLabelled (const juce::MidiMessage& message, const juce::String& description);
    const std::vector<int>& settingsOrder() const;
    juce::var valueOf (int section, int parameter);
    int totalSteps() const;

    KelpinDeviceImp& imp;
    AwaitedAnswer& answers;
    const Mode mode;
    const bool firstGeneration;
    std::array<SequenceInfo, 8> sequenceInfo {};
    std::array<juce::uint8, 25> replyBuffer {};
    int stage;                  // 0 status check, 1 settings, 2 sequence info, 3 notes, 4 closing
    int sequenceIndex;
    size_t settingIndex = 0;
    int k = 0;                  // step within the current sequence
    int budget = retries;
    bool waiting = false;
    bool failure = false;
    int pauseCycles = 0;        // cycles to let pass after a sequence was cleared
    int count = 0, total;
};

} // namespace Lumenstation
