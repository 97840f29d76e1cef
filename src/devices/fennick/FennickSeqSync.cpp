/*
 * Runs a sequencer transfer as a state machine in which stage and item name the current record and
 * poll() takes one step at a time. When reading, a poll sends a request, handleMessage() only
 * collects the reply's bytes, and a later poll decodes them into the project and moves on. When
 * writing, a poll packs the record into payload and sends it message by message, each step waiting
 * on the acknowledgement count that handleMessage() feeds. Both directions share the tick counter,
 * the last sent message and the count of given-up work, which finish() turns into the final
 * result.
 */
#include "FennickSeqSync.h"
#include "FennickProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "platform/DialogLayer.h"

namespace Lumenstation
{

using namespace Fennick;

namespace
{
constexpr Byte sequencerCommand = 0x74;
constexpr Byte projectSub = 0x30, trackSub = 0x31, patternSub = 0x32, startSub = 0x50, packetSub = 0x51;
// One past the last stage: advance() reaches it by counting up, or jumps to it after a single
// item.
constexpr int doneStage = 3;
constexpr int readGiveUpTicks = 40, readResendTicks = 5;
// A write message is resent at the 52nd poll without its acknowledgement (ticks 0 .. 50 wait).
constexpr int writeWaitTicks = FennickSeqSync::writeWaitPolls - 2, writeResends = 3;

juce::String directionWord (FennickSeqSync::Direction d, bool single)
{
    if (d == FennickSeqSync::read)
        return "Loading ";
    return single ? "Sending " : "Saving ";
}

juce::String trackName (int track)
{
    return track == drumTrackNumber ? juce::String ("Drum") : "Track " + juce::String (track + 1);
}
} // namespace

FennickSeqSync::FennickSeqSync (AppEnvironment& s, ProjectData& p, Direction d)
    : FennickSeqSync (s, p, d, -1, 0)
{
}

// A singleStage of -1 selects the whole project; otherwise stage and item start at the one record
// to move, and advance() ends the transfer after it.
FennickSeqSync::FennickSeqSync (AppEnvironment& s, ProjectData& p, Direction d, int singleStage, int singleIndex)
    : sender (s), project (p), readMode (d == read), singleItem (singleStage >= 0),
      totalItems (singleStage >= 0 ? 1 : numItems),
      stage (singleStage >= 0 ? singleStage : 0), item (singleStage >= 0 ? singleIndex : 0)
{
    received.reserve ((size_t) bufferSize);
}

std::unique_ptr<FennickSeqSync> FennickSeqSync::forTrack (AppEnvironment& s, ProjectData& p, int track, Direction d)
{
    if (! juce::isPositiveAndBelow (track, numTrackBlocks))
        return nullptr;
    return std::unique_ptr<FennickSeqSync> (new FennickSeqSync (s, p, d, 1, track));
}

std::unique_ptr<FennickSeqSync> FennickSeqSync::forPattern (AppEnvironment& s, ProjectData& p, int track, int pattern, Direction d)
{
    if (! juce::isPositiveAndBelow (track, numTrackBlocks) || ! juce::isPositiveAndBelow (pattern, numPatterns))
        return nullptr;
    // Patterns are numbered track after track: track 2, pattern 3 is item 2 * 16 + 3 = 35, which
    // the request and write code split again with / and %.
    return std::unique_ptr<FennickSeqSync> (new FennickSeqSync (s, p, d, 2, track * numPatterns + pattern));
}

juce::String FennickSeqSync::projectTitle (Direction d)
{
    return d == read ? "Loading Sequencer..." : "Saving Sequencer...";
}

juce::String FennickSeqSync::trackTitle (int track, Direction d)
{
    return directionWord (d, true) + trackName (track) + "...";
}

juce::String FennickSeqSync::patternTitle (int track, int pattern, Direction d)
{
    return directionWord (d, true) + trackName (track) + " Pattern " + juce::String (pattern + 1) + "...";
}

juce::String FennickSeqSync::getStatusText() const
{
    static const char* const what[] = { " project...", " tracks...", " patterns..." };
    // The limit keeps the index inside the array once stage has reached doneStage.
    return juce::String (readMode ? "Reading" : "Writing") + what[juce::jlimit (0, 2, stage)];
}

int FennickSeqSync::itemCount (int s) const noexcept
{
    switch (s)
    {
        case 0:  return 1;
        case 1:  return numTrackBlocks;
        default: return numTrackBlocks * numPatterns;
    }
}

// After the last item of a stage the next stage begins at item 0: track header 4 is followed by
// stage 2, item 0, and pattern item 79 by doneStage.
void FennickSeqSync::advance()
{
    if (singleItem)
    {
        stage = doneStage;
        return;
    }
    if (++item >= itemCount (stage))
    {
        item = 0;
        ++stage;
    }
}

// Called as an item starts, so the bar shows the items before it: 0 for the first and 85 / 86 for
// the last of a whole project.
void FennickSeqSync::countProgress()
{
    progress = juce::jlimit (0.0, 1.0, (double) itemsDone / (double) juce::jmax (1, totalItems));
    ++itemsDone;
}

void FennickSeqSync::send (const juce::MidiMessage& message, const juce::String& description)
{
    // Kept for the resends, which go straight to the sender and so leave it unchanged.
    lastSent = message;
    sender.sendToMidiOutputs (message, description);
}

bool FennickSeqSync::poll()
{
    // Checked before any step, so nothing more is sent once the device is lost; cancelled() clears
    // running and the call returns false.
    if (running && lossWatch.isLost())
        cancelled();
    if (! running)
        return false;
    return readMode ? pollRead() : pollWrite();
}

void FennickSeqSync::cancelled()
{
    // Keeps onFinished from being called again when the transfer has already ended or was
    // abandoned.
    if (running)
    {
        givenUp = 0;   // the user ended it: no warning about the rest
        finish (false);
    }
}

void FennickSeqSync::finish (bool success)
{
    // Cleared before the callback, so that isRunning() is already false there and late messages
    // are ignored.
    running = false;
    waitingForReply = waitingForAck = preparing = false;
    acknowledgements.clear();

    if (givenUp > 0)
    {
        const auto text = juce::String (givenUp) + (readMode ? " sequencer items were not received from the device; they keep their previous contents."
                                                             : " sequencer messages were not acknowledged by the device; it may not hold the whole project.");
        juce::Logger::writeToLog ("FennickSeqSync::finish : " + text);
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Sequencer", text, "OK");
        success = false;
    }

    if (onFinished)
        onFinished (success);
}

//==============================================================================
void FennickSeqSync::clearReceiveState() noexcept
{
    // ticksBeforeHeader is left alone on purpose: handleMessage() reads it right after calling
    // this to restore the wait.
    received.clear();
    packetsReceived = 0;
    headerReceived = complete = false;
}

void FennickSeqSync::sendRequest()
{
    clearReceiveState();
    if (stage == 0)
    {
        const Byte bytes[] { projectSub, project.index };
        send (buildRaw (sequencerCommand, bytes, 2), "Get Project Data");
    }
    else if (stage == 1)
    {
        const Byte bytes[] { trackSub, (Byte) item };
        send (buildRaw (sequencerCommand, bytes, 2), "Get Track Data");
    }
    else
    {
        const Byte bytes[] { patternSub, (Byte) (item / numPatterns), (Byte) (item % numPatterns) };
        send (buildRaw (sequencerCommand, bytes, 3), "Get Pattern Data");
    }
}

bool FennickSeqSync::pollRead()
{
    if (waitingForReply)
    {
        // A finished reply is applied and the next request goes out in the same poll.
        if (complete)
        {
            applyReceived();
            advance();
        }
        else
        {
            // Accepted packets set ticks back to 0, so this measures silence rather than the
            // length of the whole reply. The resends fall where the raised count is 5, 10, ... 40,
            // and t = 41 gives the item up.
            const int t = ticks++;
            if (t <= readGiveUpTicks)
            {
                if (ticks % readResendTicks == 0)
                    sender.sendToMidiOutputs (lastSent, "Resend Sequencer Request");
                return true;
            }
            waitingForReply = false;
            ++givenUp;
            juce::Logger::writeToLog ("FennickSeqSync::pollRead : no answer to stage " + juce::String (stage)
                                      + " item " + juce::String (item) + "; it keeps its contents");
            advance();
        }
    }

    if (stage != doneStage)
    {
        ticks = 0;
        countProgress();
        sendRequest();
        waitingForReply = true;
        return true;
    }

    finish (true);
    return false;
}

void FennickSeqSync::applyReceived()
{
    // A reply is taken apart only as far as its bytes go; one too short for its image leaves the
    // record as it was and counts as not received.
    std::vector<Byte> image ((size_t) bufferSize);
    // The bytes before from are sent unpacked and are skipped. The image is filled while the
    // reader's arguments are evaluated, so it is complete when the reader starts.
    const auto decode = [&] (size_t from)
    {
        return unpack (received.data() + from, (int) (received.size() - from), image.data(), bufferSize);
    };

    waitingForReply = false;
    headerReceived = complete = false;
    bool applied = false;

    if (stage == 0)
    {
        if (! received.empty())
        {
            // Stored only after the image was accepted, so that a reply that is too short leaves
            // the project's index as it was.
            const auto index = received[0];
            applied = readHeaderImage (project, image.data(), decode (1));
            if (applied)
                project.index = index;
        }
    }
    else if (stage == 1)
    {
        applied = readTrackHeaderImage (project, item, image.data(), decode (0));
    }
    else if (received.size() >= 2)
    {
        // The reply names its own track and pattern, and it is used only if they are those of the
        // pending item: bytes 2 and 3 match item 35.
        const int t = received[0], p = received[1];
        if (t * numPatterns + p == item)
            applied = readPatternImageOf (project, t, p, image.data(), decode (2));
    }

    if (! applied)
    {
        // The item is not requested again; pollRead() moves on, and the count makes the transfer
        // end as failed.
        ++givenUp;
        juce::Logger::writeToLog ("FennickSeqSync::applyReceived : stage " + juce::String (stage) + " item "
                                  + juce::String (item) + " came with " + juce::String ((int) received.size())
                                  + " bytes, too few for its image; it keeps its contents");
    }
    clearReceiveState();
}

void FennickSeqSync::handleMessage (int command, const juce::uint8* data, int length)
{
    if (! running || data == nullptr)
        return;

    if (! readMode)
    {
        // An acknowledgement names no message: it confirms the awaited one, or, once that is
        // confirmed, is the owed answer of another of its copies and is dropped. The next message
        // goes as soon as nothing is owed any more.
        if (waitingForAck && command == acknowledgeCommand)
        {
            acknowledgements.answerArrived();
            if (acknowledgements.mayGoOn())
                poll();
        }
        return;
    }

    // Once complete, the collected bytes must stay untouched until the next poll has decoded them,
    // so further messages are dropped.
    if (! waitingForReply || complete || command != sequencerCommand || length < 1)
        return;

    switch (data[0])
    {
        case trackSub:
            // 74 31 tt + the packed track header
            if (stage == 1 && length >= 3 && data[1] == item && length - 2 <= bufferSize)
            {
                // A track header arrives whole in one message, without a start message or packets,
                // so it is complete at once.
                clearReceiveState();
                received.assign (data + 2, data + length);
                ticks = 0;
                complete = true;
            }
            break;

        case startSub:
            // The start message must name the kind of record being waited for: 0x30 in stage 0,
            // 0x32 in stage 2.
            if (length >= 2 && data[1] == projectSub + stage)
            {
                clearReceiveState();
                headerReceived = true;
                // If the data turns out to be another pattern's, the wait resumes from here: a
                // start message at tick 12 brings it back to 12, not 0, so foreign data cannot
                // prolong it.
                ticksBeforeHeader = ticks;
                ticks = 0;
            }
            break;

        case packetSub:
        {
            // 74 51 N I L data...
            if (! headerReceived || length < 5 || data[1] == 0)
                break;
            const int n = data[1], i = data[2], size = length - 4;
            if (size > 0 && (int) received.size() + size <= bufferSize)
                received.insert (received.end(), data + 4, data + length);
            if (stage == 2 && received.size() >= 2 && received[0] * numPatterns + received[1] != item)
            {
                // Another pattern's data: ignored, and the wait for the pending one goes on as if
                // it had not come.
                juce::Logger::writeToLog ("FennickSeqSync::handleMessage : ignored pattern " + juce::String (received[0]) + "/"
                                          + juce::String (received[1]) + " while waiting for " + juce::String (item / numPatterns)
                                          + "/" + juce::String (item % numPatterns));
                clearReceiveState();
                ticks = ticksBeforeHeader;
                break;
            }
            ++packetsReceived;
            ticks = 0;
            // Packets are numbered from 1. With N = 3, either the packet numbered 3 or the third
            // one accepted completes the reply.
            if (i >= n || packetsReceived >= n)
                complete = true;
            break;
        }

        default:
            break;
    }
}

//==============================================================================
bool FennickSeqSync::pollWrite()
{
    if (stage == doneStage && ! preparing && ! waitingForAck)
    {
        finish (true);
        return false;
    }

    if (waitingForAck)
    {
        if (acknowledgements.isConfirmed())
        {
            // Confirmed, but a copy sent again may still be answered: the next message waits.
            acknowledgements.pollHeld();
            if (! acknowledgements.mayGoOn())
                return true;
        }
        else
        {
            const int t = ticks++;
            if (t <= writeWaitTicks)
                return true;
            // The fourth time-out raises the count to 4 and ends the attempts: 4 sends of 52 polls
            // at 20 ms come to about 4.2 seconds.
            if (++resendCount <= writeResends)
            {
                ticks = 0;
                acknowledgements.sentAgain();
                sender.sendToMidiOutputs (lastSent, "Resend Sequencer Packet");
                return true;
            }
            // Only this message is given up. The rest of the item is still sent, and givenUp makes
            // finish() report failure.
            ++givenUp;
            juce::Logger::writeToLog ("FennickSeqSync::pollWrite : a message of stage " + juce::String (stage)
                                      + " item " + juce::String (item) + " was not acknowledged");
        }
        // Reached both for a confirmed and for an abandoned message; the counters start afresh for
        // the next one.
        waitingForAck = false;
        acknowledgements.clear();
        ticks = resendCount = 0;
    }

    if (! preparing)
    {
        countProgress();
        // False means that there is no image to send, so the item is passed over and polling goes
        // on.
        if (! prepareItem())
        {
            advance();
            return true;
        }
    }

    // The item's last message has been settled. This poll only moves on; the following one starts
    // the next item or finishes.
    if (sendStep == 0)
    {
        preparing = false;
        advance();
        return true;
    }

    sendNextMessage();
    acknowledgements.sentFirst();
    waitingForAck = true;
    return true;
}

// Fills payload and picks the first sendStep: 1 is the start message, 2 the data packets, 3 a
// track header's single message and 0 nothing left. The project index or the track and pattern
// numbers go in front unpacked, where applyReceived() also expects them; a track's number is added
// by sendNextMessage() instead.
bool FennickSeqSync::prepareItem()
{
    payload.clear();
    sentLength = 0;
    packetCount = packetIndex = sendStep = resendCount = 0;

    std::vector<Byte> image ((size_t) bufferSize);
    int size = 0;
    if (stage == 0)
    {
        size = writeHeaderImage (project, image.data(), bufferSize);
        payload.push_back (project.index);
        headerByte = projectSub;
        sendStep = 1;
    }
    else if (stage == 1)
    {
        size = writeTrackHeaderImage (project, item, image.data(), bufferSize);
        sendStep = 3;
    }
    else
    {
        size = writePatternImageOf (project, item / numPatterns, item % numPatterns, image.data(), bufferSize);
        payload.push_back ((Byte) (item / numPatterns));
        payload.push_back ((Byte) (item % numPatterns));
        headerByte = patternSub;
        sendStep = 1;
    }

    if (size == 0)
    {
        sendStep = 0;
        return false;
    }

    const auto start = payload.size();
    // Room for one extra byte per 7 or part of 7: 100 image bytes need 100 + 106 / 7 = 115. The
    // second resize then trims to what pack() wrote.
    payload.resize (start + (size_t) (size + (size + 6) / 7));
    payload.resize (start + (size_t) pack (image.data(), size, payload.data() + start));
    preparing = true;
    // Rounds up: 2 + 115 = 117 bytes give 230 / 114 = 2 packets, of 114 and 3 bytes. Even an image
    // filling bufferSize needs just 42, so count and number fit in 7 bits.
    packetCount = ((int) payload.size() + maxPacketData - 1) / maxPacketData;
    return true;
}

void FennickSeqSync::sendNextMessage()
{
    if (sendStep == 1)
    {
        const Byte bytes[] { startSub, headerByte };
        send (buildRaw (sequencerCommand, bytes, 2), "Set Sequencer Header");
        sendStep = payload.empty() ? 0 : 2;
    }
    else if (sendStep == 2)
    {
        const auto chunk = juce::jmin (payload.size() - sentLength, (size_t) maxPacketData);
        // The modulo keeps the fourth byte within 7 bits: a full chunk of 114 gives 0, one of 3
        // gives 17.
        std::vector<Byte> bytes { packetSub, (Byte) packetCount, (Byte) (packetIndex + 1), (Byte) ((chunk + 14) % 128) };
        bytes.insert (bytes.end(), payload.begin() + (long) sentLength, payload.begin() + (long) (sentLength + chunk));
        send (buildRaw (sequencerCommand, bytes.data(), (int) bytes.size()), "Set Sequencer Body");
        sentLength += chunk;
        ++packetIndex;
        if (sentLength >= payload.size())
            sendStep = 0;
    }
    else if (sendStep == 3)
    {
        // Sent as one message, so these two bytes and the packed header together must fit in
        // maxRawPayload, beyond which buildRaw() cuts.
        std::vector<Byte> bytes { trackSub, (Byte) item };
        bytes.insert (bytes.end(), payload.begin(), payload.end());
        send (buildRaw (sequencerCommand, bytes.data(), (int) bytes.size()), "Set Track Data");
        sendStep = 0;
    }
}

} // namespace Lumenstation
