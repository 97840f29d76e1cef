#pragma once

#include "FennickSequencerData.h"
#include "devices/core/DeviceLossWatch.h"
#include "devices/core/tasks/OwedAnswers.h"
#include "devices/core/tasks/TaskStepper.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <functional>
#include <memory>

namespace Lumenstation
{

class AppEnvironment;

/** Moves the sequencer project between the program and the Fennick, one 20 ms poll at a time:
    the whole project (header, the five track headers, the eighty patterns: 86 items in that
    order), one track header or one pattern, in either direction.

    Read: each item's request is answered before the next goes out; an unanswered request is
    resent every 5 polls ("Resend Sequencer Request") eight times and given up at the 42nd poll
    without a reply packet, keeping the item as it was. Replies that are not the pending item are
    ignored and time out. Write: each message waits for an acknowledgement (command 01), which
    sends the next one at once; without one it is resent after 52 polls ("Resend Sequencer
    Packet") three times and abandoned after a fourth time-out. An acknowledgement names no
    message, so after a resend the first one confirms the message and the next waits until every
    copy was acknowledged (the extra acknowledgements dropped) or 52 polls have passed: a late
    acknowledgement of a copy already answered never confirms a message the device may not have.
    The last message of a transfer waits the same way before the transfer ends.

    A transfer with items given up or messages abandoned is logged, warned about in a box and
    reported as failed, so the page never takes unsent edits for saved ones. Cancel reports
    failure too. The device status is not touched. Message thread (or its lock) only. */
class FennickSeqSync : public TaskStepper
{
public:
    enum Direction { read = 0, write = 1 };

    static constexpr int numItems = 1 + Fennick::numTrackBlocks + Fennick::numTrackBlocks * Fennick::numPatterns;
    static constexpr int bufferSize = 4096;
    static constexpr int maxPacketData = 114;
    /** Polls a write message waits for its acknowledgement before it is sent again, and polls a
        confirmed message that went out more than once holds the next one back at most. */
    static constexpr int writeWaitPolls = 52;

    /** A whole-project transfer. */
    FennickSeqSync (AppEnvironment& sender, Fennick::ProjectData& project, Direction direction);
    /** One track header (0..4, 4 the drum track); null for another number. */
    static std::unique_ptr<FennickSeqSync> forTrack (AppEnvironment&, Fennick::ProjectData&, int track, Direction);
    /** One pattern (track 0..4, pattern 0..15); null otherwise. */
    static std::unique_ptr<FennickSeqSync> forPattern (AppEnvironment&, Fennick::ProjectData&, int track, int pattern, Direction);

    /** The window titles the page gives these transfers. */
    static juce::String projectTitle (Direction);
    static juce::String trackTitle (int track, Direction);
    static juce::String patternTitle (int track, int pattern, Direction);

    /** Called once when the transfer ends: true when every item went through. */
    std::function<void (bool)> onFinished;

    /** Whether its device was lost, or was not the connected, current one when it was made. */
    bool isForLostDevice() const noexcept { return lossWatch.isLost(); }

    bool poll() override;
    void cancelled() override;
    double getProgress() const override     { return progress; }
    juce::String getStatusText() const override;
    int getPollInterval() const override    { return 20; }

    /** An incoming Fennick message: command and payload after the frame. */
    void handleMessage (int command, const juce::uint8* payload, int length);

    /** Ends without reporting (the page or device is going away). */
    void abandon() noexcept                 { running = false; }

    bool isRunning() const noexcept         { return running; }
    int getNumGivenUp() const noexcept      { return givenUp; }

private:
    FennickSeqSync (AppEnvironment&, Fennick::ProjectData&, Direction, int singleStage, int singleIndex);

    int itemCount (int stage) const noexcept;
    void advance();
    void send (const juce::MidiMessage&, const juce::String& description);
    void clearReceiveState() noexcept;
    void sendRequest();
    void applyReceived();
    bool pollRead();
    bool pollWrite();
    bool prepareItem();
    void sendNextMessage();
    void finish (bool success);
    void countProgress();

    AppEnvironment& sender;
    // The transfer belongs to the device it was made for: it does not start while that device is
    // not the connected, current one, and ends as cancelled (no box) once it is lost.
    DeviceLossWatch lossWatch { sender, "FennickSeqSync::poll" };
    Fennick::ProjectData& project;
    const bool readMode;
    const bool singleItem;
    const int totalItems;
    bool running = true;
    int stage = 0, item = 0;
    int ticks = 0, itemsDone = 0, givenUp = 0;
    double progress = 0.0;
    juce::MidiMessage lastSent;

    // read
    bool waitingForReply = false, headerReceived = false, complete = false;
    int packetsReceived = 0, ticksBeforeHeader = 0;
    std::vector<Fennick::Byte> received;

    // write
    std::vector<Fennick::Byte> payload;
    size_t sentLength = 0;
    int packetCount = 0, packetIndex = 0, sendStep = 0, resendCount = 0;
    Fennick::Byte headerByte = 0;
    bool preparing = false, waitingForAck = false;
    OwedAnswers acknowledgements { writeWaitPolls };
};

} // namespace Lumenstation
