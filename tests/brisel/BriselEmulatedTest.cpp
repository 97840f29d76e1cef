/*
 * These tests check the emulated device that the other tests compare against. Messages travel
 * through a MIDI hub to it, and the tests read back its LED state, settings and bad-frame count,
 * or collect what it sends in return. Delivery is not immediate, so each check has to follow a
 * wait on the hub.
 */
#include "BriselTestSupport.h"
#include "devices/brisel/BriselProtocol.h"

using namespace Lumenstation;
using namespace BriselTest;

namespace
{
    struct Link
    {
        Link()  { sender.connect (hub, emulated.getPortIdentifier()); sender.onAnswer = [this] (const juce::MidiMessage& m) { answers.push_back (m); }; }
        // Detaching comes first because the answer callback writes to a vector that is declared
        // after the sender and so is destroyed before it.
        ~Link() { sender.detach(); EXPECT_TRUE (LumenTest::hubDone (hub)); }

        // Waits until the hub has delivered the message, so the emulated state can be read right
        // after the call.
        void send (const juce::MidiMessage& m) { sender.sendToMidiOutputs (m, {}); EXPECT_TRUE (LumenTest::hubDone (hub)); }
        void settle() { EXPECT_TRUE (LumenTest::settle (hub)); }

        EmulatedMidiHub hub;
        EmulatedBrisel& emulated { hub.add<EmulatedBrisel>() };
        Sender sender;
        std::vector<juce::MidiMessage> answers;
    };
}

TEST (BriselEmulated, KeepsTheLedStateOfLedMessages)
{
    Link link;
    const BriselLedRecord records[] { makeBriselLedRecord (11, 0, 0xFFFF0000, 0), makeBriselLedRecord (12, 1, 0, 5),
                                      makeBriselLedRecord (13, 2, 0, 9) };
    link.send (makeBriselLedSysex (records, 3));
    // The three record kinds 0, 1 and 2 are stored as modes 3, 1 and 2. Kind 0 keeps the colour in
    // seven bits, so red 0xFF becomes 127, while the other two keep only their colour index.
    EXPECT_EQ (link.emulated.getLed (11), (EmulatedBrisel::LedState { 3, 127, 0, 0 }));
    EXPECT_EQ (link.emulated.getLed (12), (EmulatedBrisel::LedState { 1, 5, 0, 0 }));
    EXPECT_EQ (link.emulated.getLed (13), (EmulatedBrisel::LedState { 2, 9, 0, 0 }));

    const juce::uint8 erase[] { 12, 0 };
    link.send (makeBriselSysexWithData (BriselCommand::erase, erase, 2));
    EXPECT_EQ (link.emulated.getLed (12), EmulatedBrisel::LedState {});

    link.send (makeBriselSysex (BriselCommand::fillAll, 45, false));
    EXPECT_EQ (link.emulated.getLed (80), (EmulatedBrisel::LedState { 2, 45, 0, 0 }));
    link.send (makeBriselSysex (BriselCommand::programMode, 1, false));
    link.send (makeBriselSysex (BriselCommand::brightness, 50, false));
    EXPECT_TRUE (link.emulated.isInProgramMode());
    EXPECT_EQ (link.emulated.getBrightness(), 50);

    // A frame with a byte of 0x80 or more is not read.
    const juce::uint8 broken[] { 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x6C, 0x85 };
    link.send (juce::MidiMessage::createSysExMessage (broken, 9));
    EXPECT_EQ (link.emulated.getNumBadFrames(), 1);
    // The fill from before is still there, so the rejected frame was counted but changed nothing.
    EXPECT_EQ (link.emulated.getLed (80), (EmulatedBrisel::LedState { 2, 45, 0, 0 }));
}

TEST (BriselEmulated, AnswersProgramSavesAndReportsPadPresses)
{
    Link link;
    link.emulated.setSaveProgramStatus (0);
    link.send (makeBriselSysex (BriselCommand::saveProgram, 1, false));
    link.settle();
    ASSERT_EQ (link.answers.size(), 1u);
    EXPECT_EQ (dataOf (link.answers[0]), (Bytes { 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x73, 0x00 }));

    link.answers.clear();
    // Seven keys, each pressed and released, give 14 messages in order. Even positions are presses
    // with value 90 and odd ones are releases with value 0.
    for (int key : { 11, 19, 81, 89, 45, 1, 8 })
    {
        link.emulated.pressKey (key, 90);
        link.emulated.pressKey (key, 0);
    }
    link.settle();
    ASSERT_EQ (link.answers.size(), 14u);

    std::vector<int> keys;
    for (size_t i = 0; i < link.answers.size(); ++i)
    {
        BriselPadInput input;
        ASSERT_TRUE (briselPadInputFromMidi (link.answers[i], input));
        EXPECT_EQ (input.pressed, i % 2 == 0);
        EXPECT_EQ (input.value, i % 2 == 0 ? 90 : 0);
        keys.push_back (input.key);
    }
    EXPECT_EQ (keys, (std::vector<int> { 11, 11, 19, 19, 81, 81, 89, 89, 45, 45, 1, 1, 8, 8 }));
}
