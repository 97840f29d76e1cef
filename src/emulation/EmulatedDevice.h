#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace Lumenstation
{

class EmulatedMidiHub;

/** One emulated USB-MIDI instrument on an EmulatedMidiHub.

    It shows one input and one output port sharing its port name and its port
    identifier (which holds its USB id text, e.g. "...PID_128F..."). Whatever
    the program sends to its output reaches handleMessage() on the hub's
    worker thread; answers given with send() arrive at the program's open
    inputs from that same thread, so the program's real MIDI-thread path runs.

    Its delays (a late answer, a restart, a reconnect, a family's own delays)
    count on its hub's clock: real time, or a clock the test moves by hand
    (EmulatedMidiHub::driveClockByHand).

    Switches for fault tests: fall silent, answer late, answer with the wrong
    length, unplug after a number of received messages, and clock / active
    sensing mixed into the answers. A device can be unplugged and replugged,
    made busy (its ports can't be opened) and switched to its bootloader
    identity, which drops its ports and brings them back under the
    bootloader's name and identifier. */
class EmulatedDevice
{
public:
    EmulatedDevice (const juce::String& portName, const juce::String& portIdentifier);
    virtual ~EmulatedDevice();

    //==============================================================================
    juce::String getPortName() const;
    juce::String getPortIdentifier() const;

    /** The name and identifier shown while in bootloader mode. Without one
        the bootloader keeps the application's name and identifier. */
    void setBootloaderIdentity (const juce::String& portName, const juce::String& portIdentifier);

    bool isPlugged() const noexcept       { return plugged.load(); }
    bool isBusy() const noexcept          { return busy.load(); }
    bool isInBootloader() const noexcept  { return inBootloader.load(); }

    void unplug();
    void replug();
    /** While busy, opening its ports fails (as when another program holds them). */
    void setBusy (bool shouldBeBusy)      { busy = shouldBeBusy; }

    /** Switches identity: the ports vanish and come back after the reconnect
        delay with the other mode's name and identifier. Ports opened before
        the switch stay dead. A switch the device makes as it handles a message
        waits for the answer delay, so the answers it gave first still go out. */
    void enterBootloader();
    void leaveBootloader();
    void setReconnectDelayMs (int ms)     { reconnectDelayMs = juce::jmax (0, ms); }

    /** A real bootloader restarts into its application right after it answered the end of an
        update. Switched on, the device does so at once: its ports go as soon as that answer is
        out (however late it answers) and come back in normal mode after the reconnect delay.
        Off (the default), each family restarts as its emulation always has. */
    void setRestartAtOnceAfterUpdate (bool shouldRestart) { restartAtOnce = shouldRestart; }
    /** Unplugs itself as the end of an update arrives, before it is answered. */
    void setUnplugAtUpdateEnd (bool shouldUnplug)  { unplugAtUpdateEnd = shouldUnplug; }
    /** For a bootloader whose firmware is a run of messages: the firmware it is sent is that
        many messages long, so the answer to the last of them ends the update (0: not known). */
    void setUpdateMessageCount (int count)         { updateMessageCount = juce::jmax (0, count); }

    /** For devices whose bootloader answers on the application's ports:
        changes the mode without touching the ports (after the answer delay,
        as a switch does). */
    void setBootloaderModeInPlace (bool shouldBeInBootloader);

    //==============================================================================
    /** Fault switches. */
    void setSilent (bool shouldBeSilent)           { silent = shouldBeSilent; }
    void setAnswerDelayMs (int ms)                 { answerDelayMs = juce::jmax (0, ms); }
    /** Changes the data length of every SysEx answer: negative drops bytes
        from the end, positive appends zero bytes. */
    void setAnswerLengthError (int deltaBytes)     { lengthError = deltaBytes; }
    /** Unplugs itself when this many further messages have arrived (0: off). */
    void unplugAfterMessages (int numMessages)     { unplugCountdown = juce::jmax (0, numMessages); }
    /** Runs on the hub's worker thread as each message from the program arrives, before the
        device handles and answers it: the program's sender is then waiting for that answer, so
        a test can change the world at an exact point of an exchange (nullptr: off). */
    void whenReceived (std::function<void (const juce::MidiMessage&)> observer);
    /** Sends a timing clock and an active sensing byte before every answer. */
    void setInterleaveRealtime (bool shouldInterleave) { interleaveRealtime = shouldInterleave; }
    /** Sends one real-time byte (0xF8 clock, 0xFE active sensing) now. */
    void sendRealtime (uint8_t statusByte);
    /** Sends any message to the program, as if the device had sent it
        unasked (malformed or foreign messages included). */
    void sendToProgram (const juce::MidiMessage& message) { send (message); }

    //==============================================================================
    /** Everything the program sent to this device, in order. */
    std::vector<juce::MidiMessage> getReceivedMessages() const;
    /** Every answer as it went out (after the length switch), in order;
        answers held back while silent or unplugged are not listed. */
    std::vector<juce::MidiMessage> getSentMessages() const;
    int getNumReceived() const;
    void clearMessageLog();

    /** The data bytes of a SysEx message, without F0 and F7; empty for others. */
    static std::vector<uint8_t> sysExBody (const juce::MidiMessage&);
    static juce::MidiMessage makeSysEx (const std::vector<uint8_t>& body);

protected:
    /** Called on the hub's worker thread for each message the program sent. */
    virtual void handleMessage (const juce::MidiMessage&) = 0;

    /** Called after the mode changed (on the thread that changed it). */
    virtual void modeChanged() {}

    /** Called once the device belongs to a hub. */
    virtual void attached() {}

    /** A family answers the end of an update through this: answer sends its answer, then the
        device restarts, at once where so switched, otherwise as ownRestart does (nothing when
        empty). A device switched to be unplugged at the end goes before it answers. */
    void answerUpdateEnd (const std::function<void()>& answer, std::function<void()> ownRestart);
    /** Whether the firmware message of that index (from 0) is the last of the update. */
    bool isLastUpdateMessage (int index) const noexcept { return index + 1 == updateMessageCount.load(); }

    /** Runs a job on the hub's worker thread after a delay; false without a hub. */
    bool schedule (int delayMs, std::function<void()> job);

    /** Answers the program; ignored while silent or unplugged. */
    void send (const juce::MidiMessage&);
    void sendSysEx (const std::vector<uint8_t>& body) { send (makeSysEx (body)); }

private:
    friend class EmulatedMidiHub;

    void attach (EmulatedMidiHub* owner) noexcept { hub = owner; }
    void receiveFromProgram (const juce::MidiMessage&, int portGeneration);
    int getGeneration() const noexcept { return generation.load(); }
    void switchMode (bool toBootloader);
    /** The ports go and come back after the reconnect delay in the given mode; unless
        evenInThatMode, only where the mode changes. */
    void restartPorts (bool toBootloader, bool evenInThatMode);
    /** Runs a change of mode now, or, on the hub's thread while answers are delayed, once the
        answers already given have gone out. */
    void afterAnswers (std::function<void()> change);
    juce::MidiMessage applyLengthError (const juce::MidiMessage&) const;

    EmulatedMidiHub* hub = nullptr;

    mutable juce::CriticalSection identityLock;
    juce::String appName, appIdentifier, bootName, bootIdentifier;

    std::atomic<bool> plugged { true }, busy { false }, inBootloader { false };
    std::atomic<bool> silent { false }, interleaveRealtime { false }, restartAtOnce { false }, unplugAtUpdateEnd { false };
    std::atomic<int> generation { 0 }, reconnectDelayMs { 0 }, answerDelayMs { 0 };
    std::atomic<int> lengthError { 0 }, unplugCountdown { 0 }, updateMessageCount { 0 };

    mutable juce::CriticalSection logLock;
    std::vector<juce::MidiMessage> received, sent;
    std::function<void (const juce::MidiMessage&)> receivedObserver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatedDevice)
};

} // namespace Lumenstation
