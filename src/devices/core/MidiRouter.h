#pragma once

#include "ConnectedDevice.h"

#include <deque>

namespace Lumenstation
{

/** The MIDI road between the ports, the current device and the MIDI monitor.

    Incoming messages arrive on the MIDI thread and wait in one queue; the message
    thread takes them over in hand-overs of at most maxMessagesPerHandOver
    messages (one more hand-over is asked for while messages remain), shows each
    hand-over as one monitor "In" row and gives its messages straight to the
    current device, with no lock held while the device works on them.

    Outgoing messages go at once to the current record's open outputs, with one
    monitor "Out" row each. */
class MidiRouter : public juce::MidiInputCallback,
                   private juce::AsyncUpdater
{
public:
    /** What the router needs of the device manager. */
    class Host
    {
    public:
        virtual ~Host() = default;
        /** A line for the file log; called from the MIDI thread as well. */
        virtual void writeToFileLog (const juce::String& line) = 0;
        virtual void addMonitorRow (const juce::String& direction, const juce::String& data,
                                    const juce::String& description) = 0;
        /** The device that gets incoming messages; null when none is current. */
        virtual Device* getReceivingDevice() = 0;
        /** A hand-over of incoming messages or a send happened (the activity lights). */
        virtual void showActivity (bool incoming) = 0;
    };

    /** At most this many messages per hand-over, so that a flood never holds the
        message thread for long. */
    static constexpr int maxMessagesPerHandOver = 128;
    /** A monitor row's data and description show at most this many characters,
        then "...". */
    static constexpr int maxRowTextLength = 1024;

    explicit MidiRouter (Host& h) : host (h) {}
    ~MidiRouter() override;

    /** MIDI thread: checks the message and queues it for the message thread. */
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

    /** Message thread: one hand-over of the oldest queued messages. */
    void handOver();
    /** Message thread: hands over everything queued so far, hand-over by hand-over: what a
        device said before it went away reaches the current device before it is dropped. */
    void handOverQueued();

    /** Sends to the record's open outputs (message thread, or with the message-manager lock held). */
    void send (const ConnectedDevice::Ptr& record, const juce::MidiMessage& message, const juce::String& description);

    /** Stops taking messages and drops the queue (before the ports and the host go). */
    void shutDown();

    int getNumQueued() const;

private:
    void handleAsyncUpdate() override { handOver(); }

    Host& host;
    juce::CriticalSection queueLock;
    std::deque<juce::MidiMessage> queue;
    bool isShutDown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiRouter)
};

} // namespace Lumenstation
