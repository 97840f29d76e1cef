#pragma once

#include "BriselDataAdapter.h"
#include "devices/core/DeviceLossWatch.h"
#include "platform/DialogLayer.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <vector>

namespace Lumenstation
{

class AppEnvironment;

/** Writes a custom-mode layout into one of the device's two user slots: the layout becomes an
    ordered list of messages that go out one per 10 ms tick, each waiting up to 10 ticks for the
    device's reply (any command 0x10-0x20). After three replies in a row failed to come, the rest
    goes out without waiting. A "Saving..." window with Cancel shows the progress; a warning box
    reports a transfer that ended with unconfirmed messages or was cancelled. When the device is
    lost the transfer ends at once, silently. Message thread only. */
class BriselCustomSync : private juce::Timer
{
public:
    static constexpr int tickMs = 10, ticksPerReply = 10, missesBeforeNoWait = 3;

    explicit BriselCustomSync (AppEnvironment* sender);
    ~BriselCustomSync() override;

    /** The messages of a layout for user slot (0 or 1) and the Channel selector index (0 "ALL",
        1-16), used for pads whose channel is 16 ("Global"). */
    static std::vector<juce::MidiMessage> buildPresetMessages (const BriselDataAdapter& adapter, int slot, int channelIndex);

    /** The wire form of a key-stroke pad's key code and modifiers, both below 0x80. A modifier or
        Windows key pressed alone (usage 0xE0-0xE7) travels as key 0 with its modifier bit (left
        Ctrl, Shift, Alt, Windows in bits 0-3, right Ctrl, Shift, Alt in bits 4-6); the right
        Windows key takes the left one's bit, as bit 7 cannot travel. */
    static std::pair<juce::uint8, juce::uint8> keyStrokeBytes (int keyCode, int modifiers);

    /** Starts a transfer; nothing while one runs or without an adapter. */
    void start (const BriselDataAdapter* adapter, int slot, int channelIndex);
    /** The device replied (any command 0x10-0x20). */
    void handleAck();
    /** Cancel: ends a running transfer. */
    void cancel();
    /** Ends the transfer and closes the window. */
    void stop();

    bool isRunning() const noexcept         { return running; }
    bool isWaitingForReply() const noexcept { return waiting; }
    bool isWaitingForReplies() const noexcept { return waitForReplies; }
    double getProgress() const noexcept     { return progress; }
    /** Messages of the current or last transfer that no reply confirmed. */
    int getNumUnconfirmed() const noexcept  { return unconfirmed; }
    int getNextIndex() const noexcept       { return nextIndex; }
    int getNumMessages() const noexcept     { return (int) messages.size(); }
    bool hasProgressWindow() const noexcept { return window != nullptr; }

    /** Whether start opens the progress window through the dialog layer (which shows none where
        there is no display). */
    void setShowsWindow (bool shouldShow)   { showsWindow = shouldShow; }

    /** Whether start leaves the ticks to the caller instead of a timer of real time. */
    void setSteppedByHand (bool byHand)     { steppedByHand = byHand; }
    /** One tick of the timer; public so that tests step the transfer by hand. */
    void timerCallback() override;

private:
    void sendNext();
    void updateProgress();

    AppEnvironment* sender;
    std::vector<juce::MidiMessage> messages;
    int nextIndex = 0;
    bool running = false, waiting = false;
    int ticksWaited = 0, consecutiveTimeouts = 0, unconfirmed = 0;
    bool waitForReplies = true;
    bool steppedByHand = false;
    std::unique_ptr<DialogLayer::ProgressWindow> window;
    // The transfer belongs to the device it was started for: it ends, with no box, once that
    // device is lost, and does not start while it is not the connected, current one.
    std::unique_ptr<DeviceLossWatch> lossWatch;
    int transferNumber = 0;   // the window's callback acts only for the transfer it was opened for
    double progress = 0.0;
    bool showsWindow = true;

    JUCE_DECLARE_WEAK_REFERENCEABLE (BriselCustomSync)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselCustomSync)
};

} // namespace Lumenstation
