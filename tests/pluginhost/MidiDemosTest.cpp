/*
 * Drives the arpeggiator and the MIDI logger block by block and compares what comes out with exact
 * times and texts. For the arpeggiator, timed input goes through renderInBlocks and the resulting
 * messages become short strings, so a whole run can be compared at once; its clock, held notes and
 * sounding note carry over from one run to the next. The logger works in two stages: processBlock
 * takes in the messages and timerCallback moves them to the log that the table reads. Tests that
 * depend on the moment of that move stop the timer and call timerCallback by hand.
 */
#include "ProcessorTestSupport.h"
#include "pluginhost/Arpeggiator.h"
#include "pluginhost/MidiLoggerPluginDemoProcessor.h"

namespace Lumenstation::PluginHost
{
using namespace Testing;

namespace
{
    // Times in the result count from the start of this call, while the arpeggiator keeps its state
    // between calls: after a run of 100 samples, a step due at 6616 is reported at 6516 by the
    // next call.
    std::vector<TimedMessage> arpeggiate (Arpeggiator& arp, int totalSamples, int blockSize,
                                          const std::vector<TimedMessage>& input)
    {
        std::vector<TimedMessage> out;
        renderInBlocks (arp, totalSamples, blockSize, input, &out);
        return out;
    }

    juce::String describe (const TimedMessage& m)
    {
        const auto& msg = m.message;
        return juce::String (m.time) + (msg.isNoteOn() ? " on " : msg.isNoteOff (false) ? " off " : " ? ")
             + juce::String (msg.getNoteNumber()) + " ch" + juce::String (msg.getChannel())
             + " v" + juce::String (msg.getVelocity());
    }

    juce::StringArray describeAll (const std::vector<TimedMessage>& messages)
    {
        juce::StringArray lines;
        for (const auto& m : messages)
            lines.add (describe (m));
        return lines;
    }

    std::vector<TimedMessage> hold (std::initializer_list<int> notes, int channel = 1)
    {
        std::vector<TimedMessage> input;
        for (auto n : notes)
            input.push_back ({ 0, juce::MidiMessage::noteOn (channel, n, (juce::uint8) 100) });
        return input;
    }
}

TEST (Arpeggiator, StepLengths)
{
    struct Case { double rate; float speed; int length; };
    // The length falls evenly with speed: halfway between 12128 and 1103 is 6615.5, given here as
    // 6616. It grows with the sample rate, as 6616 x 48000 / 44100 is about 7201. Tests that leave
    // the speed alone get steps of 6616 at 44100, the same as the 0.5 row.
    const Case cases[] = { { 44100.0, 0.0f, 12128 }, { 44100.0, 1.0f, 1103 },
                           { 44100.0, 0.5f, 6616 }, { 48000.0, 0.5f, 7201 } };
    for (const auto& c : cases)
    {
        Arpeggiator arp;
        arp.speed().setValueNotifyingHost (c.speed);
        prepare (arp, c.rate, 512);
        EXPECT_EQ (arp.stepLength(), c.length) << c.rate << " " << c.speed;
    }
}

TEST (Arpeggiator, StepsUpwardsThroughHeldNotes)
{
    Arpeggiator arp;
    prepare (arp, 44100.0, 512);
    const auto out = arpeggiate (arp, 6616 * 4 + 100, 512, hold ({ 67, 60, 64 }));

    // The first step plays the second-lowest note, at 12 x 512 + 472 = 6616; each note-on follows
    // the note-off of the note before at the same time; everything on channel 1.
    EXPECT_EQ (describeAll (out), juce::StringArray ({ "6616 on 64 ch1 v127",
                                                       "13232 off 64 ch1 v0", "13232 on 67 ch1 v127",
                                                       "19848 off 67 ch1 v0", "19848 on 60 ch1 v127",
                                                       "26464 off 60 ch1 v0", "26464 on 64 ch1 v127" }));
}

TEST (Arpeggiator, StepOnTheLastSampleOfABlockAndOnlyOneStepPerBlock)
{
    Arpeggiator a;
    prepare (a, 44100.0, 6616);
    // A step at offset 6616 - 0 would lie one past the last sample of a 6616-sample block, so it
    // is pulled back to 6615. The second block places its step at 6616 + 6615 = 13231.
    EXPECT_EQ (describeAll (arpeggiate (a, 6616 * 2, 6616, hold ({ 60 }))),
               juce::StringArray ({ "6615 on 60 ch1 v127", "13231 off 60 ch1 v0", "13231 on 60 ch1 v127" }));

    // A block far longer than a step still makes one step, at stepLength - clock.
    Arpeggiator b;
    prepare (b, 44100.0, 100);
    // This first run just advances the clock to 100, and its result is overwritten. The next step
    // is then due after 6616 - 100 = 6516 samples; 30000 samples would have room for four steps,
    // yet one is made.
    auto out = arpeggiate (b, 100, 100, hold ({ 60 }));
    out = arpeggiate (b, 30000, 30000, {});
    EXPECT_EQ (describeAll (out), juce::StringArray ({ "6516 on 60 ch1 v127" }));
}

TEST (Arpeggiator, ReleasesAndOtherMessages)
{
    Arpeggiator arp;
    prepare (arp, 44100.0, 512);

    // Two notes on other channels; a control change and pitch bend are swallowed.
    std::vector<TimedMessage> input { { 0, juce::MidiMessage::noteOn (5, 60, (juce::uint8) 90) },
                                      { 0, juce::MidiMessage::noteOn (9, 62, (juce::uint8) 90) },
                                      { 5, juce::MidiMessage::controllerEvent (1, 7, 100) },
                                      { 6, juce::MidiMessage::pitchWheel (1, 1000) },
                                      // Note 62 released by a velocity-0 note-on before the second step.
                                      { 7000, juce::MidiMessage::noteOn (9, 62, (juce::uint8) 0) } };
    const auto out = arpeggiate (arp, 6616 * 3 + 10, 512, input);

    // First step: index 1 -> 62; second: 62 (released) gets its note-off, 60 plays; third: 60 again.
    EXPECT_EQ (describeAll (out), juce::StringArray ({ "6616 on 62 ch1 v127",
                                                       "13232 off 62 ch1 v0", "13232 on 60 ch1 v127",
                                                       "19848 off 60 ch1 v0", "19848 on 60 ch1 v127" }));
}

TEST (Arpeggiator, SpeedChangesKeepOffsetsInsideTheBlock)
{
    Arpeggiator arp;
    arp.speed().setValueNotifyingHost (0.0f);   // 12128
    prepare (arp, 44100.0, 512);
    arpeggiate (arp, 512 * 10, 512, hold ({ 60 }));   // clock 5120

    arp.speed().setValueNotifyingHost (1.0f);   // 1103, below the clock
    auto out = arpeggiate (arp, 512, 512, {});
    // The offset would be 1103 - 5120 = -4017, which lies before the block, so the step is held to
    // sample 0.
    EXPECT_EQ (describeAll (out), juce::StringArray ({ "0 on 60 ch1 v127" }));
}

TEST (Arpeggiator, WithoutPrepareAndAfterPreparingAgain)
{
    // Never prepared: a sample rate of 0 must not divide by zero.
    Arpeggiator unprepared;
    EXPECT_EQ (unprepared.stepLength(), 1);
    arpeggiate (unprepared, 64, 16, hold ({ 60 }));

    // Prepared again while a note sounds: its note-off comes first in the next block.
    Arpeggiator arp;
    prepare (arp, 44100.0, 512);
    auto first = arpeggiate (arp, 6616 + 10, 512, hold ({ 60, 0 }));
    ASSERT_EQ (describeAll (first), juce::StringArray ({ "6616 on 60 ch1 v127" }));
    // Preparing again drops the held notes, but the sounding note has to be remembered, or a synth
    // fed by the arpeggiator would never get its note-off.
    prepare (arp, 44100.0, 512);
    EXPECT_EQ (describeAll (arpeggiate (arp, 512, 512, {})), juce::StringArray ({ "0 off 60 ch1 v0" }));
    // 512 + 6616 samples since the second prepare are more than one step, so an empty result means
    // that the held notes are gone, not that no step came due.
    EXPECT_TRUE (arpeggiate (arp, 6616, 512, {}).empty());   // nothing held any more
}

TEST (Arpeggiator, LowestNoteZeroGetsItsNoteOff)
{
    Arpeggiator arp;
    prepare (arp, 44100.0, 512);
    // 0 is a valid note number, so it cannot double as the sign for no note sounding; if it did,
    // the note-off at 13232 would be missing.
    const auto out = arpeggiate (arp, 6616 * 2 + 10, 512, hold ({ 0 }));
    EXPECT_EQ (describeAll (out), juce::StringArray ({ "6616 on 0 ch1 v127", "13232 off 0 ch1 v0", "13232 on 0 ch1 v127" }));
}

TEST (Arpeggiator, StateIsTheSpeedAlone)
{
    Arpeggiator arp;
    arp.speed().setValueNotifyingHost (0.25f);
    // 0.25 as a 32-bit float is 0x3E800000, stored with its lowest byte first.
    EXPECT_EQ (stateBytes (arp), (std::vector<juce::uint8> { 0x00, 0x00, 0x80, 0x3E }));
    Arpeggiator restored;
    setState (restored, stateBytes (arp));
    EXPECT_FLOAT_EQ (restored.speed().get(), 0.25f);
    // One byte is too short for a float, and the speed then becomes 0 instead of keeping its 0.25.
    setState (restored, { 0x01 });
    EXPECT_FLOAT_EQ (restored.speed().get(), 0.0f);
}

//==============================================================================
TEST (MidiLogger, KeepsTheNewest1000OfOneTickNewestFirst)
{
    MidiLoggerPluginDemoProcessor logger;
    logger.stopTimer();
    prepare (logger, 44100.0, 2048);

    juce::MidiBuffer midi;
    // One event per sample position keeps the order definite, and all 1500 fit into the
    // 2048-sample block. The value i % 128 tells neighbouring messages apart at both ends of the
    // log: 1499 gives 91, 500 gives 116 and 501 gives 117.
    for (int i = 0; i < 1500; ++i)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 3, i % 128).withTimeStamp (0), i);
    const auto before = midi;
    juce::AudioBuffer<float> audio (2, 2048);
    juce::FloatVectorOperations::fill (audio.getWritePointer (0), 0.3f, 2048);
    logger.processBlock (audio, midi);

    // Audio silenced, MIDI passed through unchanged.
    EXPECT_EQ (audio.getMagnitude (0, 0, 2048), 0.0f);
    ASSERT_EQ (midi.getNumEvents(), before.getNumEvents());
    EXPECT_TRUE (std::equal (midi.data.begin(), midi.data.end(), before.data.begin()));

    MidiTable table (logger.getLog());
    logger.timerCallback();
    ASSERT_EQ (table.getNumRows(), 1000);
    EXPECT_EQ (table.cellText (0, 3), juce::String (1499 % 128));    // newest first
    EXPECT_EQ (table.cellText (999, 3), juce::String (500 % 128));   // oldest kept: message 500

    // Older entries make room for newer ones across ticks.
    juce::MidiBuffer more;
    more.addEvent (juce::MidiMessage::programChange (2, 9), 0);
    logger.processBlock (audio, more);
    logger.timerCallback();
    EXPECT_EQ (table.getNumRows(), 1000);
    EXPECT_EQ (table.cellText (0, 1), "Program change");
    EXPECT_EQ (table.cellText (999, 3), juce::String (501 % 128));
}

TEST (MidiLogger, CellTexts)
{
    const juce::uint8 sysex[] = { 0x7E, 0x01 };
    struct Case { juce::MidiMessage message; const char* event; const char* channel; const char* data; };
    // A note-on with velocity 0 counts as a note-off. All-notes-off and all-sound-off are
    // controller messages by the MIDI standard, so they must be recognised before the general
    // controller text is chosen. Controller 3 has no name in JUCE's list and falls back to its
    // number. A sysex message has no channel, which reads as 0.
    const Case cases[] = {
        { juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), "Note on", "2", "C3 Velocity 100" },
        { juce::MidiMessage::noteOn (1, 61, (juce::uint8) 0), "Note off", "1", "C#3 Velocity 0" },
        { juce::MidiMessage::controllerEvent (1, 7, 99), "Controller Volume (coarse)", "1", "99" },
        { juce::MidiMessage::controllerEvent (16, 3, 5), "Controller 3", "16", "5" },
        { juce::MidiMessage::programChange (3, 42), "Program change", "3", "42" },
        { juce::MidiMessage::pitchWheel (1, 16383), "Pitch wheel", "1", "16383" },
        { juce::MidiMessage::aftertouchChange (1, 64, 33), "Aftertouch", "1", "E3: 33" },
        { juce::MidiMessage::channelPressureChange (4, 77), "Channel pressure", "4", "77" },
        { juce::MidiMessage::allNotesOff (1), "All notes off", "1", "0" },
        { juce::MidiMessage::allSoundOff (1), "All sound off", "1", "0" },
        { juce::MidiMessage::createSysExMessage (sysex, 2), "f0 7e 01 f7", "0", "" },
    };

    MidiLoggerPluginDemoProcessor logger;
    logger.stopTimer();
    MidiTable table (logger.getLog());
    for (const auto& c : cases)
    {
        logger.getLog().addMessages ({ c.message });
        EXPECT_EQ (table.cellText (0, 1), c.event);
        EXPECT_EQ (table.cellText (0, 2), c.channel) << c.event;
        EXPECT_EQ (table.cellText (0, 3), c.data) << c.event;
        EXPECT_EQ (table.cellText (0, 4), "");
    }
    EXPECT_EQ (table.cellText (-1, 1), "");
}

TEST (MidiLogger, ClearEmptiesAtOnceAndNewMessagesComeBack)
{
    MidiLoggerPluginDemoProcessor logger;
    logger.stopTimer();
    std::unique_ptr<juce::AudioProcessorEditor> editor (logger.createEditor());
    auto& loggerEditor = dynamic_cast<MidiLoggerPluginDemoProcessor::Editor&> (*editor);

    logger.getLog().addMessages ({ juce::MidiMessage::noteOn (1, 60, 1.0f) });
    EXPECT_EQ (loggerEditor.getTable().getNumRows(), 1);
    loggerEditor.getClearButton().triggerClick();
    // triggerClick posts the click as a message, so the log is emptied once the loop has run.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (logger.getLog().size(), 0u);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, 1.0f), 0);
    juce::AudioBuffer<float> audio (0, 16);
    logger.processBlock (audio, midi);
    logger.timerCallback();
    EXPECT_EQ (logger.getLog().size(), 1u);
}

TEST (MidiLogger, EditorSizeTravelsWithTheState)
{
    MidiLoggerPluginDemoProcessor logger;
    EXPECT_EQ (logger.getNumPrograms(), 0);
    EXPECT_EQ (logger.getProgramName (0), "None");
    EXPECT_EQ (logger.getTotalNumOutputChannels(), 0);

    std::unique_ptr<juce::AudioProcessorEditor> editor (logger.createEditor());
    EXPECT_EQ (editor->getWidth(), 500);
    EXPECT_EQ (editor->getHeight(), 300);
    editor->setSize (640, 480);
    // Taken while the editor is still open: a resize has to reach the state at once, not when the
    // editor closes.
    const auto bytes = stateBytes (logger);
    editor.reset();

    MidiLoggerPluginDemoProcessor restored;
    setState (restored, bytes);
    std::unique_ptr<juce::AudioProcessorEditor> reopened (restored.createEditor());
    EXPECT_EQ (reopened->getWidth(), 640);
    EXPECT_EQ (reopened->getHeight(), 480);

    // Bytes that are not the binary XML form change nothing.
    setState (restored, { 'V', 'C', '2', '!', 0xFF, 0xFF, 0xFF, 0xFF, '<' });
    setState (restored, { 1, 2, 3 });
    EXPECT_EQ ((int) restored.getState().getChildWithName ("uiState")["width"], 640);
}

} // namespace Lumenstation::PluginHost
