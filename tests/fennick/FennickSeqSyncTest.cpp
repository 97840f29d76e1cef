/*
 * Runs sequencer transfers between an editor's project and an emulated device, and checks the
 * traffic as well as the outcome. A project is split into 86 items: one header, five tracks and 80
 * patterns. imageOf() encodes an item of the project so that it can be compared with the bytes the
 * emulated device holds. SeqFixture starts a FennickSeqSync through the device implementation,
 * polls until onFinished reports, and filters the sender's log by description. The failure tests
 * first set a fault or silence on the emulated device, then expect a false result.
 */
#include "FennickTestSupport.h"
#include "devices/fennick/FennickProtocol.h"
#include "devices/fennick/FennickSeqSync.h"

using namespace Lumenstation;
using namespace Lumenstation::Fennick;
using namespace FennickTest;
using Fault = EmulatedFennick::SequencerFault;

namespace
{
/** The image of sequencer item i (0 header, 1..5 tracks, 6..85 patterns) of a project. */
std::vector<juce::uint8> imageOf (const ProjectData& project, int item)
{
    // The buffer is scratch space: the writers return the number of bytes used, and the vector is
    // cut to that. Patterns are numbered track by track, so item 27 is track (27 - 6) / 16 = 1 and
    // pattern (27 - 6) % 16 = 5.
    std::vector<juce::uint8> image (4096);
    int n = 0;
    if (item == 0)
        n = writeHeaderImage (project, image.data(), 4096);
    else if (item <= 5)
        n = writeTrackHeaderImage (project, item - 1, image.data(), 4096);
    else
        n = writePatternImageOf (project, (item - 6) / 16, (item - 6) % 16, image.data(), 4096);
    image.resize ((size_t) n);
    return image;
}

struct SeqFixture : DirectFennick
{
    ProjectData& project() { return imp().getSequencerProject(); }

    /** Starts a transfer and runs it to its end; returns its result (nullopt: it never ended). */
    std::optional<bool> run (std::unique_ptr<FennickSeqSync> transfer, const juce::String& title = "t",
                             juce::StringArray* stageTexts = nullptr)
    {
        std::optional<bool> result;
        // Ownership moves to the device implementation on start, so raw is a plain observer. The
        // stage check below tests result before using it, because the transfer need not exist any
        // more once it has reported.
        auto* raw = transfer.get();
        transfer->onFinished = [&result] (bool ok) { EXPECT_FALSE (result.has_value()) << "reported twice"; result = ok; };
        // A refused start gives nullopt as well, without waiting for a callback that would not
        // come.
        if (! imp().startSequencerTransfer (std::move (transfer), title))
            return std::nullopt;
        pollUntil ([&]
        {
            // A text is added when it differs from the last one, so many polls within a stage
            // leave one entry.
            if (stageTexts != nullptr && ! result && (stageTexts->isEmpty() || (*stageTexts)[stageTexts->size() - 1] != raw->getStatusText()))
                stageTexts->add (raw->getStatusText());
            return result.has_value();
        }, 20000);
        return result;
    }

    std::vector<Sender::Sent> sentWith (const juce::String& prefix) const
    {
        std::vector<Sender::Sent> found;
        for (auto& s : sender.sent)
            if (s.description.startsWith (prefix))
                found.push_back (s);
        return found;
    }
};

std::vector<int> sequencerBytes (const juce::MidiMessage& m)
{
    // Drops the seven prefix bytes, so index 0 of the result is the command. A message with
    // nothing after the prefix gives an empty vector.
    const auto d = dataOf (m);
    return d.size() > 7 ? std::vector<int> (d.begin() + 7, d.end()) : std::vector<int>();
}
} // namespace

TEST (FennickSeqSync, WholeProjectReadsAndWritesAgainstTheDevice)
{
    SeqFixture f;
    f.project().index = 6;

    juce::StringArray stages;
    ASSERT_EQ (f.run (std::make_unique<FennickSeqSync> (f.sender, f.project(), FennickSeqSync::read), "Loading Sequencer...", &stages),
               std::optional<bool> (true));
    EXPECT_EQ (stages, juce::StringArray ({ "Reading project...", "Reading tracks...", "Reading patterns..." }));
    EXPECT_EQ (f.runner.getTitles().joinIntoString ("|"), "Loading Sequencer...");

    // 86 requests, in order, none resent.
    std::vector<std::vector<int>> requests;
    // Repeats are logged under names starting with Resend, so this filter collects first requests.
    // Comparing the whole log with 86 further down shows that nothing else was sent.
    for (auto& s : f.sentWith ("Get "))
        requests.push_back (sequencerBytes (s.message));
    ASSERT_EQ (requests.size(), 86u);
    EXPECT_EQ (requests[0], (std::vector<int> { 0x74, 0x30, 6 }));
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ (requests[(size_t) (1 + t)], (std::vector<int> { 0x74, 0x31, t }));
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ (requests[(size_t) (6 + i)], (std::vector<int> { 0x74, 0x32, i / 16, i % 16 }));
    EXPECT_EQ (f.sender.sent.size(), 86u);

    for (int item = 0; item < EmulatedFennick::numSequencerItems; ++item)
        ASSERT_EQ (imageOf (f.project(), item), f.emulated.getSequencerImage (item)) << "item " << item;
    EXPECT_EQ (f.project().index, 6);

    // Edits go back whole: the device's store equals the editor's project afterwards.
    f.project().index = 2;
    // The edits touch each kind of item: project header, track header, drum pattern and note
    // pattern.
    f.project().bpm = 133;
    f.project().tracks[1].muteSolo = soloBit;
    f.project().drumTrack.patterns[15].active[9][63] = 0x13;
    f.project().tracks[3].patterns[7].notes[0] = { 60, 100, 255, 11, 50, 0, 100, 1, 3, 0, { 0, 0 } };
    f.sender.sent.clear();
    ASSERT_EQ (f.run (std::make_unique<FennickSeqSync> (f.sender, f.project(), FennickSeqSync::write)), std::optional<bool> (true));

    // A header message announces the project header and each of the 80 patterns, while the five
    // tracks travel in single messages without one. The 64 patterns of tracks 0 to 3 take 16 body
    // packets each, the 16 drum patterns 15 each, and the project header 26.
    EXPECT_EQ (f.sentWith ("Set Sequencer Header").size(), 1u + 80u);
    EXPECT_EQ (f.sentWith ("Set Sequencer Body").size(), 26u + 64u * 16u + 16u * 15u);
    EXPECT_EQ (f.sentWith ("Set Track Data").size(), 5u);
    EXPECT_EQ (f.sentWith ("Resend").size(), 0u);
    for (int item = 0; item < EmulatedFennick::numSequencerItems; ++item)
        ASSERT_EQ (f.emulated.getSequencerImage (item), imageOf (f.project(), item)) << "item " << item;
    EXPECT_EQ (f.emulated.getSequencerProjectIndex(), 2);

    // Every packet's length byte is the message length modulo 128; full packets carry 114 bytes.
    const auto first = f.sentWith ("Set Sequencer Body").front().message;
    // f0, seven prefix bytes, five packet bytes, 114 data bytes and f7 add up to 128, and 128 %
    // 128 is 0.
    EXPECT_EQ (first.getRawDataSize(), 128);
    EXPECT_EQ (sequencerBytes (first)[4], 0x00);
}

TEST (FennickSeqSync, OnePatternWriteAndTheAcknowledgementPath)
{
    SeqFixture f;
    auto transfer = FennickSeqSync::forPattern (f.sender, f.project(), 1, 5, FennickSeqSync::write);
    ASSERT_NE (transfer, nullptr);
    std::optional<bool> result;
    transfer->onFinished = [&] (bool ok) { result = ok; };
    ASSERT_TRUE (f.imp().startSequencerTransfer (std::move (transfer), FennickSeqSync::patternTitle (1, 5, FennickSeqSync::write)));
    EXPECT_EQ (f.runner.getTitles()[0], "Sending Track 2 Pattern 6...");

    // One poll sends the header; each acknowledgement sends the next message at once, no poll needed.
    f.runner.pollAll();
    ASSERT_TRUE (pumpUntil ([&] { return f.sender.sent.size() == 17; }));
    EXPECT_EQ (sequencerBytes (f.sender.sent[0].message), (std::vector<int> { 0x74, 0x50, 0x32 }));
    std::vector<int> data;
    // Index 2 is the packet count, index 3 the packet number counted from 1 and index 4 the length
    // byte, so data starts at index 5. Joined, 15 packets of 114 bytes and a last one of 73 give
    // 1783 bytes, led by the track and pattern numbers 1 and 5.
    for (size_t i = 1; i < f.sender.sent.size(); ++i)
    {
        const auto bytes = sequencerBytes (f.sender.sent[i].message);
        EXPECT_EQ (bytes[1], 0x51);
        EXPECT_EQ (bytes[2], 16);
        EXPECT_EQ (bytes[3], (int) i);
        data.insert (data.end(), bytes.begin() + 5, bytes.end());
    }
    EXPECT_EQ (data.size(), 1783u);
    EXPECT_EQ (std::vector<int> (data.begin(), data.begin() + 2), (std::vector<int> { 1, 5 }));

    f.pollUntil ([&] { return result.has_value(); });
    EXPECT_EQ (result, std::optional<bool> (true));
    EXPECT_EQ (f.emulated.getSequencerImage (6 + 16 + 5), imageOf (f.project(), 6 + 16 + 5));
}

TEST (FennickSeqSync, UnansweredRequestsAndMessagesAreResentThenGivenUp)
{
    {
        SeqFixture f;
        // Item 41 is track 2, pattern 3. The first request and eight resends make nine messages
        // before the read gives up and shows one message box.
        f.emulated.setSequencerFault (6 + 2 * 16 + 3, Fault::silent);
        const auto before = imageOf (f.project(), 6 + 2 * 16 + 3);
        EXPECT_EQ (f.run (FennickSeqSync::forPattern (f.sender, f.project(), 2, 3, FennickSeqSync::read)), std::optional<bool> (false));
        EXPECT_EQ (f.sender.descriptions(), juce::StringArray ({ "Get Pattern Data", "Resend Sequencer Request", "Resend Sequencer Request",
                                                                 "Resend Sequencer Request", "Resend Sequencer Request", "Resend Sequencer Request",
                                                                 "Resend Sequencer Request", "Resend Sequencer Request", "Resend Sequencer Request" }));
        EXPECT_EQ (imageOf (f.project(), 6 + 2 * 16 + 3), before);
        ASSERT_EQ (f.dialogs.getMessageBoxes().size(), 1u);
    }
    {
        SeqFixture f;
        // A write gives up sooner, after one send and three resends. It reports false even though
        // the device has stored the data, so a failed write does not mean an unchanged device.
        f.emulated.setAcknowledgesSequencerWrites (false);
        EXPECT_EQ (f.run (FennickSeqSync::forTrack (f.sender, f.project(), 4, FennickSeqSync::write)), std::optional<bool> (false));
        EXPECT_EQ (f.sender.descriptions(), juce::StringArray ({ "Set Track Data", "Resend Sequencer Packet", "Resend Sequencer Packet",
                                                                 "Resend Sequencer Packet" }));
        // The device stored it all the same.
        EXPECT_EQ (f.emulated.getSequencerImage (5), imageOf (f.project(), 5));
    }
}

TEST (FennickSeqSync, BrokenOrForeignRepliesLeaveTheItemAlone)
{
    // A value of -1 makes the address less deep: pattern -1 reads a track header, item 1 + track,
    // and both at -1 read the whole project with the fault on item 0. Track 3, pattern 15 is item
    // 6 + 48 + 15 = 69.
    struct Case { const char* name; int track, pattern; Fault fault; };
    const Case cases[] {
        { "pattern answered by the next one", 0, 4, Fault::mismatched },
        { "track answered by the next one", 1, -1, Fault::mismatched },
        { "pattern with one byte", 3, 15, Fault::shortPacket },
        { "project with one byte", -1, -1, Fault::shortPacket },
        { "pattern packet overflowing the buffer", 4, 0, Fault::oversize },
    };
    for (const auto& c : cases)
    {
        SeqFixture f;
        const int item = c.track < 0 ? 0 : c.pattern < 0 ? 1 + c.track : 6 + c.track * 16 + c.pattern;
        f.emulated.setSequencerFault (item, c.fault);
        auto transfer = c.track < 0 ? std::make_unique<FennickSeqSync> (f.sender, f.project(), FennickSeqSync::read)
                      : c.pattern < 0 ? FennickSeqSync::forTrack (f.sender, f.project(), c.track, FennickSeqSync::read)
                                      : FennickSeqSync::forPattern (f.sender, f.project(), c.track, c.pattern, FennickSeqSync::read);
        const auto before = imageOf (f.project(), item);
        EXPECT_EQ (f.run (std::move (transfer)), std::optional<bool> (false)) << c.name;
        EXPECT_EQ (imageOf (f.project(), item), before) << c.name;
        // Neighbours addressed by a foreign reply are not written either.
        if (c.fault == Fault::mismatched && c.pattern >= 0)
        {
            // Had the neighbour's reply been stored, the two images would be equal now. The check
            // relies on the editor's project starting out different from the emulated store.
            EXPECT_NE (imageOf (f.project(), item + 1), f.emulated.getSequencerImage (item + 1)) << c.name;
        }
    }
}

TEST (FennickSeqSync, StartsThatDoNothingAndCancel)
{
    SeqFixture f;
    // Tracks run from 0 to 4 and patterns from 0 to 15; an address outside gives no transfer at
    // all. Titles count patterns from 1 and call track 4 Drum.
    EXPECT_EQ (FennickSeqSync::forTrack (f.sender, f.project(), 5, FennickSeqSync::read), nullptr);
    EXPECT_EQ (FennickSeqSync::forTrack (f.sender, f.project(), -1, FennickSeqSync::read), nullptr);
    EXPECT_EQ (FennickSeqSync::forPattern (f.sender, f.project(), 0, 16, FennickSeqSync::read), nullptr);
    EXPECT_EQ (FennickSeqSync::forPattern (f.sender, f.project(), 5, 0, FennickSeqSync::write), nullptr);
    EXPECT_EQ (FennickSeqSync::trackTitle (4, FennickSeqSync::read), "Loading Drum...");
    EXPECT_EQ (FennickSeqSync::patternTitle (4, 0, FennickSeqSync::read), "Loading Drum Pattern 1...");
    EXPECT_EQ (FennickSeqSync::projectTitle (FennickSeqSync::write), "Saving Sequencer...");

    f.emulated.setSilent (true);
    int reports = 0;
    // Starts as true so that the false expected at the end must come from the callback.
    bool reported = true;
    auto transfer = std::make_unique<FennickSeqSync> (f.sender, f.project(), FennickSeqSync::read);
    transfer->onFinished = [&] (bool ok) { ++reports; reported = ok; };
    ASSERT_TRUE (f.imp().startSequencerTransfer (std::move (transfer), "a"));
    // The second start is refused because the first transfer is unfinished.
    EXPECT_FALSE (f.imp().startSequencerTransfer (std::make_unique<FennickSeqSync> (f.sender, f.project(), FennickSeqSync::write), "b"));
    f.runner.pollAll();
    // The first poll sends one request and the cancel ends the transfer; the poll after it must
    // neither send nor report again. Cancelling shows no message box, unlike a read that runs out
    // of resends.
    f.runner.cancelAll();
    f.runner.pollAll();
    EXPECT_EQ (reports, 1);
    EXPECT_FALSE (reported);
    EXPECT_EQ (f.imp().getRunningSeqSync(), nullptr);
    EXPECT_TRUE (f.dialogs.getMessageBoxes().empty());
    EXPECT_EQ (f.sender.sent.size(), 1u);
}
