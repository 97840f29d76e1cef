/*
 * Carries incoming MIDI from the MIDI thread to the message thread through a locked queue, and
 * sends outgoing MIDI directly. handleIncomingMidiMessage filters, logs and queues a message and
 * asks for an async update, which runs handOver. That takes a batch off the queue, adds a monitor
 * row and passes the batch to the receiving device. queueLock guards the queue and the shutdown
 * flag together, so shutDown must run while the host is still alive.
 */
#include "MidiRouter.h"
#include "Device.h"

namespace Lumenstation
{

namespace
{
    /** Appends a piece to a monitor text unless the text is full; a full text ends in "...". */
    struct CappedText
    {
        juce::String text;
        bool full = false;

        bool hasRoom() const noexcept { return ! full; }

        void append (const juce::String& piece)
        {
            if (full)
                return;

            // With 1020 characters in the text, a piece of 10 adds its first 4 and then "...", so
            // a full text is 1027 characters long.
            if (text.length() + piece.length() <= MidiRouter::maxRowTextLength)
            {
                text << piece;
                return;
            }

            text << piece.substring (0, MidiRouter::maxRowTextLength - text.length()) << "...";
            full = true;
        }
    };
}

MidiRouter::~MidiRouter()
{
    shutDown();
}

void MidiRouter::shutDown()
{
    // The flag is set under the lock that the MIDI thread holds while it checks it, so once this
    // returns no message is queued, no update is asked for and the host's log isn't called from
    // that thread.
    const juce::ScopedLock sl (queueLock);
    isShutDown = true;
    queue.clear();
    cancelPendingUpdate();
}

int MidiRouter::getNumQueued() const
{
    const juce::ScopedLock sl (queueLock);
    return (int) queue.size();
}

void MidiRouter::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const int size = message.getRawDataSize();
    const auto* bytes = message.getRawData();

    if (size <= 0 || bytes == nullptr)
        return;

    const auto first = bytes[0];
    if (first == 0xF8 || first == 0xFE)
        return;   // timing clock and active sensing: no work at all

    // A message must start with a status byte and hold all the bytes its status
    // implies, so nothing below reads past its end.
    const bool wellFormed = first == 0xF0
                                ? size >= 2
                                : (first >= 0x80 && first != 0xF7
                                   && size >= juce::MidiMessage::getMessageLengthFromFirstByte (first));

    const juce::ScopedLock sl (queueLock);

    if (isShutDown)
        return;

    // A note-on needs three bytes, so 0x90 0x3C alone ends here: logged, but not queued.
    if (! wellFormed)
    {
        host.writeToFileLog ("LumenstationComponent::handleIncomingMidiMessage : malformed message of "
                             + juce::String (size) + " bytes ignored");
        return;
    }

    host.writeToFileLog ("In : " + message.getDescription());

    queue.push_back (message);
    // Several triggers before the update runs give a single callback, which is why handOver asks
    // again when messages remain.
    triggerAsyncUpdate();
}

void MidiRouter::handOverQueued()
{
    // The number is read once, so messages arriving meanwhile don't prolong the loop. With 300
    // queued it counts 300, 172, 44 and makes three hand-overs.
    for (auto waiting = getNumQueued(); waiting > 0; waiting -= juce::jmin (waiting, maxMessagesPerHandOver))
        handOver();
}

void MidiRouter::handOver()
{
    juce::Array<juce::MidiMessage> batch;
    {
        const juce::ScopedLock sl (queueLock);
        const auto count = std::min (queue.size(), (size_t) maxMessagesPerHandOver);
        batch.ensureStorageAllocated ((int) count);
        for (size_t i = 0; i < count; ++i)
        {
            batch.add (std::move (queue.front()));
            queue.pop_front();
        }

        if (! queue.empty())
            triggerAsyncUpdate();   // the rest in the next hand-over, after other messages had their turn
    }

    // The room checks below save building descriptions and hex text that a full row would drop;
    // the messages themselves still all go to the device.
    CappedText data, hex;

    for (auto& message : batch)
    {
        if (data.hasRoom())
            data.append (message.getDescription() + " ");

        // SysEx shows only its description. Other messages add their bytes in hex, such as "90 3c
        // 40 ".
        if (! message.isSysEx() && hex.hasRoom())
        {
            const auto* bytes = message.getRawData();
            for (int i = 0; i < message.getRawDataSize(); ++i)
                hex.append (juce::String::toHexString ((int) bytes[i]).paddedLeft ('0', 2) + " ");
        }
    }

    if (data.text.isNotEmpty())
        host.addMonitorRow ("In", data.text, hex.text);

    // The batch can be empty when handOverQueued emptied the queue before a pending update ran.
    if (! batch.isEmpty())
        if (auto* device = host.getReceivingDevice())
            device->receiveMidiMessages (batch);

    host.showActivity (true);
}

void MidiRouter::send (const ConnectedDevice::Ptr& record, const juce::MidiMessage& message, const juce::String& description)
{
    if (record == nullptr)
        return;

    // Every open output gets the message and its own "Out" row; entries whose port isn't open are
    // skipped.
    for (auto* entry : record->outputs)
    {
        if (entry->outDevice == nullptr)
            continue;

        host.showActivity (false);
        host.writeToFileLog ("LumenstationComponent::sendToMidiOutputs : " + message.getDescription());
        entry->outDevice->sendMessageNow (message);
        host.addMonitorRow ("Out", message.getDescription(), description);
    }
}

} // namespace Lumenstation
