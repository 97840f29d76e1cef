/*
 * These tests cover sending a 64-pad layout to the device in three stages. Some check the message
 * list built from a layout, which involves no timing. Others step the transfer's timer callback by
 * hand and feed it replies, to pin down when each message goes out and what the user is told at
 * the end. The rest run the whole path through the device manager to an emulated device and
 * compare what it stored with the layout. A transfer has 195 messages: an opening one, a header,
 * three for each pad and a closing one.
 */
#include "BriselTestSupport.h"
#include "devices/brisel/BriselCustomSync.h"
#include "devices/brisel/BriselDevice.h"
#include "devices/brisel/BriselDeviceImpl.h"
#include "devices/brisel/BriselPresetModes.h"
#include "devices/brisel/BriselProtocol.h"
#include "support/TestClock.h"

using namespace Lumenstation;
using namespace BriselTest;

namespace
{
    /** Command and payload of a layout message. */
    Bytes body (const juce::MidiMessage& m)
    {
        // The data starts after the leading F0 of the SysEx. Its first seven bytes are the same
        // prefix in each layout message, so the command lands at index 0 of the result, the slot
        // at 1 and, in pad messages, the pad number at 2. Messages with fewer than seven data
        // bytes must not be passed in. The named copy matters too: both iterators have to come
        // from the same vector.
        auto d = dataOf (m);
        return Bytes (d.begin() + 7, d.end());
    }

    // Runs a transfer against a recording sender, without the manager or an emulated device. The
    // sync is declared after the sender it points to, so it is destroyed first.
    struct Fixture
    {
        Fixture() { sync.setShowsWindow (false); DialogLayer::set (&dialogs); }
        // The transfer is stopped while the scripted dialogs are still installed, and only then is
        // the global dialog pointer cleared, before the object it points to is destroyed.
        ~Fixture() { sync.stop(); DialogLayer::set (nullptr); }

        juce::StringArray boxTexts()
        {
            juce::StringArray texts;
            for (const auto& b : dialogs.getMessageBoxes())
                texts.add (b.title + ": " + b.text);
            return texts;
        }

        ScriptedDialogLayer dialogs;

        int sentCount() { return (int) sender.getSent().size(); }
        // Calls the timer callback directly, so the tests count exact ticks instead of depending
        // on real time or a running message loop.
        void tick (int n = 1) { for (int i = 0; i < n; ++i) sync.timerCallback(); }

        Sender sender;
        BriselCustomSync sync { &sender };
    };
}

// Even a pad that is not in use is written out as black with function code 13, so the list has the
// same length for every layout: 2 + 64 * 3 + 1 = 195.
TEST (BriselCustomSync, AnEmptyLayoutStillSendsEveryPad)
{
    const auto list = BriselCustomSync::buildPresetMessages (CustomMode(), 1, 0);
    ASSERT_EQ (list.size(), 195u);

    EXPECT_EQ (rawOf (list[0]), (Bytes { 0xF0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x17, 0x01, 0xF7 }));
    EXPECT_EQ (body (list[1]), (Bytes { 0x1A, 1, 0x03, 0x00, 0x00, 0x3D, 0x43, 0x40, 0x34, 0x4C, 0, 0x00 }));
    // Pad p owns the messages 2 + 3p to 4 + 3p. Pad 0 has 2 to 4 and pad 63 has 191 to 193, which
    // leaves 194 for the closing message.
    for (int p = 0; p < 64; ++p)
    {
        EXPECT_EQ (body (list[(size_t) (2 + 3 * p)]), (Bytes { 0x16, 1, p, 0x00, 0x7F, 0x00 }));
        EXPECT_EQ (body (list[(size_t) (3 + 3 * p)]), (Bytes { 0x12, 1, p, 0, 0, 0 }));
        EXPECT_EQ (body (list[(size_t) (4 + 3 * p)]), (Bytes { 0x13, 1, p, 13, 0, 0, 0 }));
    }
    EXPECT_EQ (rawOf (list[194]), (Bytes { 0xF0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x1D, 0x01, 0xF7 }));

    // The header's flags come from mode buttons 0 and 2.
    EXPECT_EQ (body (BriselCustomSync::buildPresetMessages (FactoryMode2(), 0, 0)[1])[10], 3);
    EXPECT_EQ (body (BriselCustomSync::buildPresetMessages (LogicKeys(), 0, 0)[1])[10], 2);
}

TEST (BriselCustomSync, EachPadTypeAndTheChannelRule)
{
    using namespace Brisel;
    // One pad configuration with the two messages that depend on its type. The on-colour message
    // before them is the same for every row, so the loop checks it once and the rows leave it out.
    struct Row
    {
        const char* what;
        PadData pad;
        int channelIndex;
        Bytes second, third;   // the two messages after the pad's on colour
    };

    auto pad = [] (int type, int channel, int note, int octaves, int mode, int p1, int p2, juce::uint32 colour = 0xFF50B0FF)
    {
        PadData p;
        p.enabled = true;
        p.type = type;
        p.colour = colour;
        p.channel = (juce::uint8) channel;
        p.note = (juce::uint8) note;
        p.octaves = (juce::uint8) octaves;
        p.mode = (juce::uint8) mode;
        p.param1 = (juce::uint8) p1;
        p.param2 = (juce::uint8) p2;
        return p;
    };

    // Each component loses its lowest bit: 0x50 becomes 0x28, 0xB0 becomes 0x58 and 0xFF becomes
    // 0x7F. The bytes before them are the command, slot 0 and pad 9.
    const Bytes colour { 0x12, 0, 9, 0x28, 0x58, 0x7F };   // 0xFF50B0FF in 7-bit components

    // Channel 16 means the global channel and is replaced by the channel index: 0 under index 0, 5
    // under index 5. Channel 15 is a pad's own and stays. A CC button sends its mode as the
    // function code, and a program change button drops its second parameter. Key strokes send
    // channel 0 whatever the pad says. Active note pads send their note message before the colour,
    // and its last byte is a colour index, 5 for the usual colour and 0 for the odd one. A scale
    // key with param2 set goes out as an unused pad.
    const Row rows[] {
        { "fader v",            pad (faderV, 3, 0, 0, 0, 74, 0), 0,    colour, { 0x13, 0, 9, 5, 3, 74, 0 } },
        { "fader v bipolar",    pad (faderVBi, 3, 0, 0, 0, 74, 0), 0,  colour, { 0x13, 0, 9, 14, 3, 74, 0 } },
        { "fader h",            pad (faderH, 3, 0, 0, 0, 74, 0), 0,    colour, { 0x13, 0, 9, 15, 3, 74, 0 } },
        { "fader h bipolar",    pad (faderHBi, 3, 0, 0, 0, 74, 0), 0,  colour, { 0x13, 0, 9, 16, 3, 74, 0 } },
        { "global under ALL",   pad (faderV, 16, 0, 0, 0, 74, 0), 0,   colour, { 0x13, 0, 9, 5, 0, 74, 0 } },
        { "global under 5",     pad (faderV, 16, 0, 0, 0, 74, 0), 5,   colour, { 0x13, 0, 9, 5, 5, 74, 0 } },
        { "own channel under 5", pad (faderV, 15, 0, 0, 0, 74, 0), 5,  colour, { 0x13, 0, 9, 5, 15, 74, 0 } },
        { "cc button toggle",   pad (ccButton, 16, 0, 0, 4, 20, 99), 7, colour, { 0x13, 0, 9, 4, 7, 20, 99 } },
        { "cc button mode 0",   pad (ccButton, 1, 0, 0, 0, 20, 99), 0, colour, { 0x13, 0, 9, 0, 1, 20, 99 } },
        { "pc button",          pad (pcButton, 2, 0, 0, 0, 33, 9), 0,  colour, { 0x13, 0, 9, 3, 2, 33, 0 } },
        { "key stroke",         pad (keyStroke, 9, 0, 0, 0, 0x3E, 3), 4, colour, { 0x13, 0, 9, 17, 0, 0x3E, 3 } },
        { "ctrl alone",         pad (keyStroke, 0, 0, 0, 0, 0xE0, 0), 0, colour, { 0x13, 0, 9, 17, 0, 0, 0x01 } },
        { "alt alone with shift", pad (keyStroke, 0, 0, 0, 0, 0xE2, 2), 0, colour, { 0x13, 0, 9, 17, 0, 0, 0x06 } },
        { "right windows key",  pad (keyStroke, 0, 0, 0, 0, 0xE7, 0), 0, colour, { 0x13, 0, 9, 17, 0, 0, 0x08 } },
        { "midi note",          pad (midiNote, 0, 4, 5, 0, 0, 0), 0,   { 0x11, 0, 9, 4, 5, 5 }, colour },
        { "drum grid",          pad (drumGrid, 0, 0, 3, 0, 36, 0), 0,  { 0x11, 0, 9, 0, 3, 5 }, colour },
        { "chromatic key",      pad (chromaticKeyboard, 0, 2, 4, 0, 8, 0), 0, { 0x11, 0, 9, 2, 4, 5 }, colour },
        { "scale key, odd colour", pad (scaleKeyboard, 0, 14, 3, 2, 8, 0, 0xFF123456), 0,
                                  { 0x11, 0, 9, 14, 3, 0 }, { 0x12, 0, 9, 0x09, 0x1A, 0x2B } },
        { "inactive scale key", pad (scaleKeyboard, 0, 2, 4, 2, 8, 1), 0, { 0x12, 0, 9, 0, 0, 0 }, { 0x13, 0, 9, 13, 0, 0, 0 } },
    };

    for (const auto& row : rows)
    {
        CustomMode layout;
        layout.getPad (9) = row.pad;
        const auto list = BriselCustomSync::buildPresetMessages (layout, 0, row.channelIndex);
        ASSERT_EQ (list.size(), 195u) << row.what;
        // Two leading messages and nine earlier pads of three come first, so pad 9 starts at index
        // 29.
        const size_t first = 2 + 3 * 9;
        EXPECT_EQ (body (list[first]), (Bytes { 0x16, 0, 9, 0x00, 0x7F, 0x00 })) << row.what;
        EXPECT_EQ (body (list[first + 1]), row.second) << row.what;
        EXPECT_EQ (body (list[first + 2]), row.third) << row.what;
    }
}

// Data bytes inside a SysEx message must stay below 0x80. The loop therefore fills the fields with
// values at or beyond that limit, such as a first parameter of 0xE0 to 0xE7 and a fully white
// colour, and gives the pads each of the twelve types in turn. Channels run from 0 to 16, so some
// pads also take the channel index.
TEST (BriselCustomSync, EveryPresetWithAnyFieldValuesStaysSevenBitClean)
{
    for (int n = 0; n < 9; ++n)
    {
        auto layout = BriselDataAdapter::createPreset (n);
        for (int i = 0; i < 64; ++i)
        {
            auto& p = layout->getPad (i);
            p.param1 = (juce::uint8) (0xE0 + i % 8);
            p.param2 = 0x7F;
            p.mode = 0x7F;
            p.channel = (juce::uint8) (i % 17);
            p.colour = 0xFFFFFFFF;
            p.type = i % 12;
        }
        for (const auto& m : BriselCustomSync::buildPresetMessages (*layout, 1, 16))
            for (int b : dataOf (m))
                ASSERT_LT (b, 0x80) << "preset " << n;
    }
}

// An unanswered message holds the next one back for ten ticks, so the first four go out at ticks
// 1, 11, 21 and 31. The third miss ends the waiting, and from then on each tick sends one message.
// The last, at index 194, leaves at tick 31 + (194 - 3) = 222.
TEST (BriselCustomSync, WithoutRepliesTheFirstThreeWaitThenOnePerTick)
{
    Fixture f;
    CustomMode layout;
    f.sync.start (&layout, 0, 0);
    ASSERT_TRUE (f.sync.isRunning());
    EXPECT_EQ (f.sentCount(), 0);   // the first message goes out on the first tick

    std::vector<int> sentAtTick;
    // The limit lies a little above the expected 222 ticks, so a transfer that never ends fails
    // the checks below instead of hanging the test.
    for (int tick = 1; tick <= 230 && f.sync.isRunning(); ++tick)
    {
        const int before = f.sentCount();
        f.tick();
        // The tick is recorded once per message, so two messages sent in one tick would show up as
        // a repeated number.
        for (int i = before; i < f.sentCount(); ++i)
            sentAtTick.push_back (tick);
    }

    ASSERT_EQ (sentAtTick.size(), 195u);
    EXPECT_EQ (sentAtTick[0], 1);
    EXPECT_EQ (sentAtTick[1], 11);
    EXPECT_EQ (sentAtTick[2], 21);
    EXPECT_EQ (sentAtTick[3], 31);
    EXPECT_EQ (sentAtTick[4], 32);
    EXPECT_EQ (sentAtTick[194], 222);
    EXPECT_FALSE (f.sync.isRunning());
    EXPECT_FALSE (f.sync.isWaitingForReplies());
    for (const auto& s : f.sender.getSent())
        EXPECT_EQ (s.description, "");

    // Nothing confirmed a single message: the user is told, not left believing it worked.
    EXPECT_EQ (f.sync.getNumUnconfirmed(), 195);
    EXPECT_EQ (f.boxTexts(), juce::StringArray ("Save Incomplete: 195 of 195 messages were not confirmed; "
                                                "the device may hold an incomplete preset."));
}

TEST (BriselCustomSync, CancelWarnsThatTheSlotMayBeIncomplete)
{
    Fixture f;
    CustomMode layout;
    f.sync.start (&layout, 0, 0);
    // After three ticks only the first message has gone out and its reply is still awaited, so the
    // slot is in the middle of being rewritten when the transfer is cancelled.
    f.tick (3);
    f.sync.cancel();
    EXPECT_FALSE (f.sync.isRunning());
    EXPECT_EQ (f.boxTexts(), juce::StringArray ("Save Cancelled: The transfer was cancelled; the user slot may hold an incomplete preset."));
    f.sync.cancel();   // nothing running: no second box
    f.sync.stop();
    EXPECT_EQ (f.dialogs.getMessageBoxes().size(), 1u);
}

TEST (BriselCustomSync, RepliesPaceTheTransferAndResetTheMissCount)
{
    Fixture f;
    CustomMode layout;
    f.sync.start (&layout, 0, 0);
    f.tick();
    ASSERT_TRUE (f.sync.isWaitingForReply());

    // A reply moves the index on but sends nothing itself. The next message leaves on the next
    // tick, which is why the sent count is still 1 below.
    f.sync.handleAck();
    EXPECT_EQ (f.sync.getNextIndex(), 1);
    f.sync.handleAck();                      // not waiting: ignored
    EXPECT_EQ (f.sync.getNextIndex(), 1);
    EXPECT_EQ (f.sentCount(), 1);
    f.tick();
    EXPECT_EQ (f.sentCount(), 2);            // one message per tick

    // Two misses, a reply, two misses: still waiting for replies.
    f.tick (10); f.tick (10);
    // The reply clears the two misses counted so far. After it, one tick sends the next message
    // and twenty more bring two new misses, so the transfer still waits. Only the following ten
    // ticks make the third miss in a row.
    f.sync.handleAck();
    f.tick (); f.tick (10); f.tick (10);
    EXPECT_TRUE (f.sync.isWaitingForReplies());
    f.tick (10);
    EXPECT_FALSE (f.sync.isWaitingForReplies());

    // A start while running is ignored; Cancel ends at once and drops what was left.
    const int sent = f.sentCount();
    f.sync.start (&layout, 1, 0);
    f.tick();
    EXPECT_EQ (body (f.sender.getSent().back().message)[1], 0);   // still slot 0
    f.sync.cancel();
    EXPECT_FALSE (f.sync.isRunning());
    EXPECT_EQ (f.sync.getNumMessages(), 0);
    f.tick (5);
    // The one extra message is from the tick after the ignored start. The five ticks after the
    // cancel add nothing.
    EXPECT_EQ (f.sentCount(), sent + 1);
}

TEST (BriselCustomSync, ProgressFollowsTheIndex)
{
    Fixture f;
    CustomMode layout;
    f.sync.start (&layout, 0, 0);
    EXPECT_EQ (f.sync.getProgress(), 0.0);
    for (int i = 0; i < 39; ++i)
    {
        f.tick();
        f.sync.handleAck();
    }
    // Each round sends one message and confirms it, so the index stands at 39 of 195, a progress
    // of 0.2.
    EXPECT_NEAR (f.sync.getProgress(), 39.0 / 195.0, 1e-9);

    f.sync.start (nullptr, 0, 0);   // no adapter: nothing
    EXPECT_TRUE (f.sync.isRunning());
}

TEST (BriselCustomSync, TheEmulatedDeviceDecodesEveryPresetBackIntoItsLayout)
{
    ManagerWithBrisel fixture;
    auto* device = fixture.connect();
    ASSERT_NE (device, nullptr);

    for (int n = 0; n < 9; ++n)
    {
        auto& imp = ManagerWithBrisel::implementationOf (*device);
        imp.getCustomSync().setShowsWindow (false);
        ASSERT_TRUE (imp.switchPreset (n));
        // The slot alternates between 0 and 1 and the channel index follows the preset number, so
        // a message carrying a fixed slot or channel would not match what is expected here.
        const int slot = n % 2, channelIndex = n;
        imp.getAdapter().getPad (5).channel = 16;   // the global channel
        // The message log is emptied so that the counts below cover this transfer alone and not
        // the traffic from connecting or from the previous preset.
        fixture.emulated.clearMessageLog();
        imp.startCustomSync (slot, channelIndex);
        // The sync's own timer drives this transfer, so the message loop has to run until it ends.
        // The hub is then given time to deliver the last messages before the stored layout is
        // read.
        ASSERT_TRUE (Sender::pumpUntil ([&] { return ! imp.getCustomSync().isRunning(); }));
        ASSERT_TRUE (LumenTest::hubDone (fixture.hub));
        // The device answers each message with its command. Whether the program had each answer
        // within its wait of ten ticks depends on how busy the machine is, so that is not asked here.
        const auto commands = [] (const std::vector<juce::MidiMessage>& messages)
        {
            Bytes list;
            for (const auto& m : messages)
                list.push_back (dataOf (m).size() > 7 ? dataOf (m)[7] : -1);
            return list;
        };
        const auto received = commands (fixture.emulated.getReceivedMessages());
        EXPECT_EQ (received.size(), 195u) << n;
        EXPECT_EQ (commands (fixture.emulated.getSentMessages()), received) << n;

        const auto stored = fixture.emulated.getLayout (slot);
        EXPECT_TRUE (stored.complete) << n;
        EXPECT_EQ (stored.messages, 195) << n;
        const auto& a = imp.getAdapter();
        // Bit 0 is set when mode button 0 has a function and bit 1 when mode button 2 has one, so
        // both together give 3.
        EXPECT_EQ (stored.flags, (a.getModeButton (0).function > 0 ? 1 : 0) | (a.getModeButton (2).function > 0 ? 2 : 0));

        for (int i = 0; i < 64; ++i)
        {
            const auto& p = a.getPad (i);
            const auto& s = stored.pads[(size_t) i];
            // Takes the top seven bits of each component straight from its place in the ARGB
            // value: red from bit 17, green from bit 9 and blue from bit 1. For 0xFF50B0FF that
            // gives 0x28, 0x58, 0x7F.
            auto top7 = [] (juce::uint32 c) { return std::array<uint8_t, 3> { (uint8_t) (c >> 17 & 0x7F), (uint8_t) (c >> 9 & 0x7F), (uint8_t) (c >> 1 & 0x7F) }; };
            const bool notePad = p.type == Brisel::midiNote || p.type == Brisel::drumGrid
                                 || ((p.type == Brisel::chromaticKeyboard || p.type == Brisel::scaleKeyboard) && p.param2 == 0);
            EXPECT_EQ (s.messages, 3) << n << " pad " << i;
            EXPECT_EQ (s.onColour, top7 (p.onColour)) << n << " pad " << i;
            EXPECT_EQ (s.hasNote, notePad) << n << " pad " << i;
            if (notePad)
            {
                EXPECT_EQ (s.note, p.note);
                EXPECT_EQ (s.octave, p.octaves);
                EXPECT_EQ (s.colour, top7 (p.colour));
                EXPECT_EQ (s.colourIndex, briselPadColourIndex (p.colour));
                // A note pad's three messages are on colour, note and colour. None of them carries
                // a function, channel or values, so the checks below do not apply to it.
                continue;
            }

            // The expected function codes, indexed by pad type. A CC button's code is its own
            // mode. The -1 entries belong to the note types, whose pads were dealt with above.
            const int codes[] { 13, 5, 14, 15, 16, -1, -1, -1, -1, p.mode, 3, 17 };
            const int channel = p.channel < 16 ? p.channel : channelIndex;
            EXPECT_EQ (s.function, codes[p.type]) << n << " pad " << i;
            EXPECT_EQ (s.colour, p.type == 0 ? (std::array<uint8_t, 3> {}) : top7 (p.colour)) << n << " pad " << i;
            EXPECT_EQ (s.channel, p.type == 0 || p.type == Brisel::keyStroke ? 0 : channel) << n << " pad " << i;
            EXPECT_EQ (s.value1, p.type == 0 ? 0 : p.param1) << n << " pad " << i;
            EXPECT_EQ (s.value2, p.type == Brisel::ccButton || p.type == Brisel::keyStroke ? p.param2 : 0) << n << " pad " << i;
        }
    }
    EXPECT_EQ (fixture.emulated.getNumBadFrames(), 0);
}

// With no answers at all the transfer must still finish, after giving up on replies. The device
// then holds a complete layout although the user is warned, because the sync knows only that
// nothing was confirmed.
TEST (BriselCustomSync, ASilentDeviceStillGetsTheWholeLayout)
{
    ManagerWithBrisel fixture;
    auto* device = fixture.connect();
    ASSERT_NE (device, nullptr);

    fixture.emulated.setLayoutReplies (EmulatedBrisel::LayoutReplies::silent);
    auto& imp = ManagerWithBrisel::implementationOf (*device);
    imp.getCustomSync().setShowsWindow (false);
    imp.switchPreset (4);
    imp.startCustomSync (1, 0);
    ASSERT_TRUE (Sender::pumpUntil ([&] { return ! imp.getCustomSync().isRunning(); }));
    EXPECT_FALSE (imp.getCustomSync().isWaitingForReplies());
    ASSERT_TRUE (LumenTest::hubDone (fixture.hub));
    EXPECT_TRUE (fixture.emulated.getLayout (1).complete);
    EXPECT_EQ (fixture.emulated.getLayout (1).pads[0].note, 2);
    ASSERT_EQ (fixture.dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (fixture.dialogs.getMessageBoxes()[0].title, "Save Incomplete");
}

TEST (BriselCustomSync, ALateDeviceStillGetsTheWholeLayoutAndEndsReady)
{
    // Every acknowledgement comes after the transfer stopped waiting for it: the first one only
    // after the first messages' waits have all run out, so that the transfer goes on without
    // waiting, the stray late answers change nothing, and the device is ready again. The
    // transfer's ticks and the device's delays count on one clock the test moves.
    using Sync = BriselCustomSync;
    // With the three misses and ten ticks seen in the tests above, this is 40 ticks. The first
    // answer is then due ten ticks after the transfer has stopped waiting.
    constexpr int lateMs = (Sync::missesBeforeNoWait * Sync::ticksPerReply + 10) * Sync::tickMs;
    ManagerWithBrisel fixture;
    auto* device = fixture.connect();
    ASSERT_NE (device, nullptr);
    auto& clock = fixture.clock;

    fixture.emulated.setAnswerDelayMs (lateMs);
    auto& imp = ManagerWithBrisel::implementationOf (*device);
    auto& sync = imp.getCustomSync();
    sync.setShowsWindow (false);
    // The loop below makes the timer calls itself, so that each tick and each step of the device's
    // clock stay paired.
    sync.setSteppedByHand (true);
    imp.switchPreset (4);
    imp.startCustomSync (1, 0);
    for (int tick = 0; tick < 1000 && sync.isRunning(); ++tick)
    {
        sync.timerCallback();
        clock.advance (Sync::tickMs);
    }
    ASSERT_FALSE (sync.isRunning());
    EXPECT_EQ (sync.getNumUnconfirmed(), 195) << "an answer came while the transfer waited for it";
    clock.advance (lateMs + 100);   // the last late answers arrive

    EXPECT_TRUE (fixture.emulated.getLayout (1).complete);
    EXPECT_EQ (fixture.emulated.getLayout (1).pads[0].note, 2);
    EXPECT_EQ (fixture.emulated.getNumBadFrames(), 0);
    EXPECT_EQ (device->getStatus(), DeviceStatus::DEVICE_READY);
}

TEST (BriselCustomSync, AModifierOrWindowsKeyAloneReachesTheDeviceAsItsModifierBit)
{
    // A key-stroke pad holding a modifier usage (as a preset file may) is uploaded as key 0 with
    // that modifier's bit: left Ctrl, Shift, Alt, Windows in bits 0-3, the right-hand Ctrl,
    // Shift and Alt in bits 4-6. The right Windows key takes the left one's bit (bit 7 cannot
    // travel); modifiers already held are kept.
    struct Case { int usage, heldModifiers, key, modifiers; };
    const Case cases[] {
        { 0xE0, 0, 0, 0x01 }, { 0xE1, 0, 0, 0x02 }, { 0xE2, 0, 0, 0x04 }, { 0xE3, 0, 0, 0x08 },
        { 0xE4, 0, 0, 0x10 }, { 0xE5, 0, 0, 0x20 }, { 0xE6, 0, 0, 0x40 }, { 0xE7, 0, 0, 0x08 },
        { 0xE5, 0x01, 0, 0x21 },   // right Shift with Ctrl held
    };

    ManagerWithBrisel fixture;
    auto* device = fixture.connect();
    ASSERT_NE (device, nullptr);
    auto& imp = ManagerWithBrisel::implementationOf (*device);
    imp.getCustomSync().setShowsWindow (false);
    ASSERT_TRUE (imp.switchPreset (1));

    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        auto& pad = imp.getAdapter().getPad (i);
        // Clears whatever the preset had in this pad, so that only the fields set below can affect
        // the upload.
        pad = {};
        pad.enabled = true;
        pad.type = Brisel::keyStroke;
        pad.colour = briselPadColours[3];
        pad.param1 = (juce::uint8) cases[i].usage;
        pad.param2 = (juce::uint8) cases[i].heldModifiers;
    }
    imp.startCustomSync (0, 0);
    ASSERT_TRUE (Sender::pumpUntil ([&] { return ! imp.getCustomSync().isRunning(); }));
    ASSERT_TRUE (LumenTest::hubDone (fixture.hub));

    const auto stored = fixture.emulated.getLayout (0);
    ASSERT_TRUE (stored.complete);
    for (int i = 0; i < (int) std::size (cases); ++i)
    {
        const auto& s = stored.pads[(size_t) i];
        EXPECT_EQ (s.function, 17) << std::hex << cases[i].usage;
        EXPECT_EQ (s.value1, cases[i].key) << std::hex << cases[i].usage;
        EXPECT_EQ (s.value2, cases[i].modifiers) << std::hex << cases[i].usage;
    }
    EXPECT_EQ (fixture.emulated.getNumBadFrames(), 0);
}
