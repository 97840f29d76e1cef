/*
 * Tests three demo processors by rendering them offline and comparing the samples with worked-out
 * values. The sound tests prepare a processor, feed it timed MIDI or a click, mostly block by
 * block, and inspect the output with small helpers. Bus layouts and parameters are set before
 * prepare, so that prepareToPlay sees the final configuration. Other tests cover bus rules, saved
 * state, text formatting and the editor, where posted messages must be dispatched by hand before
 * their effect shows.
 */
#include "ProcessorTestSupport.h"
#include "pluginhost/JuceDemoPluginAudioProcessor.h"
#include "pluginhost/MultiOutSynth.h"
#include "pluginhost/SineWaveSynth.h"

namespace Lumenstation::PluginHost
{
using namespace Testing;

namespace
{
    // A negative length means up to the end of the buffer. The result is the largest absolute
    // sample, so negative half-waves count too.
    float peak (const juce::AudioBuffer<float>& buffer, int channel, int start = 0, int length = -1)
    {
        if (length < 0)
            length = buffer.getNumSamples() - start;
        return buffer.getMagnitude (channel, start, length);
    }

    // Searches backwards and returns -1 for an all-zero channel, which is what anySound tests for.
    // There is no threshold, so even a tiny residue counts as sound.
    int lastNonZero (const juce::AudioBuffer<float>& buffer, int channel)
    {
        for (int i = buffer.getNumSamples(); --i >= 0;)
            if (buffer.getSample (channel, i) != 0.0f)
                return i;
        return -1;
    }

    bool anySound (const juce::AudioBuffer<float>& buffer, int channel)
    {
        return lastNonZero (buffer, channel) >= 0;
    }
}

TEST (SineWaveSynth, Note69At48kHzHasItsPhaseStepAndPeaksAt012)
{
    SineWaveSynth synth;
    prepare (synth, 48000.0, 512);

    auto out = renderInBlocks (synth, 4800, 512, { { 0, juce::MidiMessage::noteOn (1, 69, 1.0f) } });

    auto* voice = dynamic_cast<SineWaveSynth::SineWaveVoice*> (synth.getSynth().getVoice (0));
    ASSERT_NE (voice, nullptr);
    EXPECT_NEAR (voice->getPhaseStep(), 2.0 * juce::MathConstants<double>::pi * 440.0 / 48000.0, 1e-12);
    EXPECT_NEAR (voice->getPhaseStep(), 0.0576, 1e-4);
    EXPECT_DOUBLE_EQ (voice->getNoteAmplitude(), 0.15);

    // The voice's amplitude is 0.15 and the output peaks at 0.8 of it. Samples lie 0.0576 radians
    // apart, so one falls within 0.0288 of the crest and misses it by at most about 0.00005,
    // inside the tolerance.
    EXPECT_NEAR (peak (out, 0), 0.12f, 1e-4f);
    for (int i = 0; i < out.getNumSamples(); ++i)
        ASSERT_EQ (out.getSample (0, i), out.getSample (1, i));
}

TEST (SineWaveSynth, ReleaseFadesOver528SamplesAndFreesTheVoice)
{
    SineWaveSynth synth;
    prepare (synth, 48000.0, 512);

    auto out = renderInBlocks (synth, 3000, 512, { { 0, juce::MidiMessage::noteOn (1, 69, 1.0f) },
                                                   { 1000, juce::MidiMessage::noteOff (1, 69) },
                                                   { 1200, juce::MidiMessage::noteOff (1, 69) } });

    // The fade begins at the first note-off, so its 528 samples are 1000 to 1527. The second
    // note-off comes 200 samples into it; if that started the fade again, sound would last until
    // 1727.
    EXPECT_EQ (lastNonZero (out, 0), 1000 + 528 - 1);
    EXPECT_FALSE (synth.getSynth().getVoice (0)->isVoiceActive());
    // The fade is a fade: the last sounding sample is far below the note's level.
    EXPECT_LT (peak (out, 0, 1400, 128), 0.12f * 0.05f);
}

TEST (SineWaveSynth, NoteOffWithoutTailOffSilencesAtOnceAndIdleVoicesAddNothing)
{
    SineWaveSynth synth;
    prepare (synth, 44100.0, 256);

    auto silent = renderInBlocks (synth, 1024, 256);
    EXPECT_FALSE (anySound (silent, 0));

    synth.getSynth().noteOn (1, 60, 1.0f);
    // The false argument refuses a tail-off, so the next block must be silent from its first
    // sample instead of fading.
    synth.getSynth().getVoice (0)->stopNote (0.0f, false);
    auto out = renderInBlocks (synth, 512, 256);
    EXPECT_FALSE (anySound (out, 0));
    EXPECT_FALSE (synth.getSynth().getVoice (0)->isVoiceActive());
}

TEST (SineWaveSynth, ShortBlocksGiveTheSameSoundAsOneLongBlock)
{
    // In blocks of 7 these events fall at offset 3 of the first block, offset 5 of the block
    // starting at 35 and offset 4 of the one starting at 896. Notes therefore change inside a
    // block, and the phase and fade must carry over between blocks.
    const std::vector<TimedMessage> notes { { 3, juce::MidiMessage::noteOn (1, 64, 0.7f) },
                                            { 40, juce::MidiMessage::noteOn (1, 71, 0.5f) },
                                            { 900, juce::MidiMessage::noteOff (1, 64) } };
    SineWaveSynth a, b;
    prepare (a, 44100.0, 2000);
    prepare (b, 44100.0, 7);
    auto whole = renderInBlocks (a, 2000, 2000, notes);
    auto pieces = renderInBlocks (b, 2000, 7, notes);

    for (int i = 0; i < 2000; ++i)
        ASSERT_NEAR (whole.getSample (0, i), pieces.getSample (0, i), 1e-6f) << i;
}

TEST (SineWaveSynth, KeepsNoState)
{
    SineWaveSynth synth;
    EXPECT_TRUE (stateBytes (synth).empty());
    EXPECT_EQ (synth.getNumPrograms(), 1);
    EXPECT_EQ (synth.getProgramName (0), juce::String());
    EXPECT_FALSE (synth.hasEditor());
}

//==============================================================================
namespace
{
    // Call this before prepare, because the layout decides how many channels are rendered. A
    // failed ASSERT leaves only this helper: the calling test is marked as failed but goes on.
    void enableAllOutputs (MultiOutSynth& synth)
    {
        juce::AudioProcessor::BusesLayout layout;
        for (int i = 0; i < MultiOutSynth::maxMidiChannels; ++i)
            layout.outputBuses.add (juce::AudioChannelSet::stereo());
        ASSERT_TRUE (synth.setBusesLayout (layout));
    }
}

TEST (MultiOutSynth, ANoteOnChannel3PlaysOnlyOnOutput3)
{
    MultiOutSynth synth;
    // Without the sample the synth would be silent, and the check for sound below would say
    // nothing about routing.
    ASSERT_TRUE (synth.hasSampleSound());
    enableAllOutputs (synth);
    EXPECT_EQ (synth.getBus (false, 2)->getName(), "Output #3");
    prepare (synth, 44100.0, 512);

    auto out = renderInBlocks (synth, 4096, 512, { { 10, juce::MidiMessage::noteOn (3, 64, 1.0f) } });

    // Each output is stereo, so the bus at index 2 covers channels 4 and 5. Comparing the two
    // booleans checks for sound there and silence elsewhere.
    for (int c = 0; c < out.getNumChannels(); ++c)
        EXPECT_EQ (anySound (out, c), c == 4 || c == 5) << "channel " << c;
}

TEST (MultiOutSynth, NotesAbove125AndSystemMessagesPlayNothing)
{
    MultiOutSynth synth;
    enableAllOutputs (synth);
    prepare (synth, 44100.0, 512);

    const juce::uint8 sysex[] = { 0x01, 0x02 };
    auto out = renderInBlocks (synth, 2048, 512, { { 0, juce::MidiMessage::noteOn (1, 126, 1.0f) },
                                                   { 0, juce::MidiMessage::noteOn (2, 127, 1.0f) },
                                                   { 5, juce::MidiMessage::createSysExMessage (sysex, 2) } });
    for (int c = 0; c < out.getNumChannels(); ++c)
        EXPECT_FALSE (anySound (out, c)) << "channel " << c;

    juce::MidiBuffer mixed;
    mixed.addEvent (juce::MidiMessage::noteOn (5, 60, 1.0f), 1);
    mixed.addEvent (juce::MidiMessage::createSysExMessage (sysex, 2), 2);
    mixed.addEvent (juce::MidiMessage::controllerEvent (5, 7, 100), 3);
    auto filtered = MultiOutSynth::filterMidiForChannel (mixed, 5);
    // The SysEx message belongs to no channel and is dropped, which leaves the note and the
    // controller.
    EXPECT_EQ (filtered.getNumEvents(), 2);
    EXPECT_EQ (MultiOutSynth::filterMidiForChannel (mixed, 6).getNumEvents(), 0);
}

TEST (MultiOutSynth, DisabledBusesAreSkippedAndTheBlockStartsSilent)
{
    MultiOutSynth synth;   // only "Output #1" enabled
    prepare (synth, 44100.0, 256);
    ASSERT_EQ (synth.getTotalNumOutputChannels(), 2);

    // A note for a disabled bus, and a block that holds leftovers.
    juce::AudioBuffer<float> block (2, 256);
    // renderInBlocks clears its blocks, so this test calls processBlock itself with a block full
    // of 0.75. Zeros afterwards show that the synth removes old content even when no voice plays.
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (block.getWritePointer (c), 0.75f, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (3, 64, 1.0f), 0);
    synth.processBlock (block, midi);

    EXPECT_EQ (block.getMagnitude (0, 0, 256), 0.0f);
    EXPECT_EQ (block.getMagnitude (1, 0, 256), 0.0f);
}

TEST (MultiOutSynth, LayoutRulesAndBusChanges)
{
    MultiOutSynth synth;
    juce::AudioProcessor::BusesLayout allStereo;
    for (int i = 0; i < MultiOutSynth::maxMidiChannels; ++i)
        allStereo.outputBuses.add (juce::AudioChannelSet::stereo());
    // This call only asks about a layout and does not apply it, so one synth serves for all the
    // variants.
    EXPECT_TRUE (synth.checkBusesLayoutSupported (allStereo));

    auto withMono = allStereo;
    withMono.outputBuses.set (1, juce::AudioChannelSet::mono());
    EXPECT_FALSE (synth.checkBusesLayoutSupported (withMono));

    auto withDisabled = allStereo;
    withDisabled.outputBuses.set (1, juce::AudioChannelSet::disabled());
    EXPECT_FALSE (synth.checkBusesLayoutSupported (withDisabled));

    auto withInput = allStereo;
    withInput.inputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_FALSE (synth.checkBusesLayoutSupported (withInput));

    EXPECT_TRUE (synth.canAddBus (false));
    EXPECT_FALSE (synth.canAddBus (true));
    EXPECT_TRUE (synth.canRemoveBus (false));
    EXPECT_FALSE (synth.canRemoveBus (true));
    EXPECT_TRUE (stateBytes (synth).empty());
}

//==============================================================================
namespace
{
    // One full-scale sample at the start of both channels. With everything else zero, an echo
    // shows up in the output as a single sample whose value is its level.
    juce::AudioBuffer<float> click (int length)
    {
        juce::AudioBuffer<float> in (2, length);
        in.clear();
        in.setSample (0, 0, 1.0f);
        in.setSample (1, 0, 1.0f);
        return in;
    }

    // The value is the normalised one from 0 to 1, and id must name an existing parameter because
    // the pointer is used at once.
    void setParameter (JuceDemoPluginAudioProcessor& p, const char* id, float value)
    {
        p.parameterState.getParameter (id)->setValueNotifyingHost (value);
    }
}

TEST (JuceDemoPlugin, EchoRepeatsEvery12000SamplesScaledByDelay)
{
    struct Case { float delay, gain; std::vector<float> expectedAt0_12000_24000; };
    // Delay multiplies the level once per repeat, so 0.5 gives 1, 0.5, 0.25. Gain is applied once,
    // outside the feedback: with delay 1 and gain 0.5 all three values are 0.5, not 0.5, 0.25,
    // 0.125.
    const Case cases[] = { { 1.0f, 1.0f, { 1.0f, 1.0f, 1.0f } },
                           { 0.5f, 1.0f, { 1.0f, 0.5f, 0.25f } },
                           { 0.0f, 0.5f, { 0.5f, 0.0f, 0.0f } },
                           { 1.0f, 0.5f, { 0.5f, 0.5f, 0.5f } } };

    for (const auto& c : cases)
    {
        JuceDemoPluginAudioProcessor p;
        setParameter (p, "delay", c.delay);
        setParameter (p, "gain", c.gain);
        prepare (p, 48000.0, 500);
        auto in = click (30000);
        auto out = renderInBlocks (p, 30000, 500, {}, nullptr, &in);

        for (int channel = 0; channel < 2; ++channel)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR (out.getSample (channel, k * 12000), c.expectedAt0_12000_24000[(size_t) k], 1e-6f)
                    << "delay " << c.delay << " gain " << c.gain << " repeat " << k;

        // Nothing between the repeats.
        EXPECT_EQ (out.getMagnitude (0, 1, 11999), 0.0f);
    }
}

TEST (JuceDemoPlugin, PlaysItsSineVoicesFromMidi)
{
    JuceDemoPluginAudioProcessor p;
    setParameter (p, "delay", 0.0f);
    setParameter (p, "gain", 1.0f);
    prepare (p, 48000.0, 512);
    auto out = renderInBlocks (p, 2048, 512, { { 0, juce::MidiMessage::noteOn (1, 69, 1.0f) } });
    // The dry voice alone is heard: delay is 0, and the 2048 samples end before a first repeat at
    // 12000.
    EXPECT_NEAR (out.getMagnitude (0, 0, 2048), 0.15f, 1e-4f);
}

TEST (JuceDemoPlugin, BusLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool accepted; };
    // The input may be disabled; otherwise it has to match the output, which must be mono or
    // stereo. The last case matches but is refused for its three channels.
    const Case cases[] = { { Set::stereo(), Set::stereo(), true },
                           { Set::stereo(), Set::mono(), false },
                           { Set::disabled(), Set::mono(), true },
                           { Set::mono(), Set::mono(), true },
                           { Set::disabled(), Set::createLCR(), false },
                           { Set::createLCR(), Set::createLCR(), false } };
    JuceDemoPluginAudioProcessor p;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted) << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (JuceDemoPlugin, MonoOutputEchoesOnItsOneChannel)
{
    JuceDemoPluginAudioProcessor p;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (p.setBusesLayout (mono));
    setParameter (p, "delay", 1.0f);
    setParameter (p, "gain", 1.0f);
    prepare (p, 48000.0, 1000);
    // click makes two channels, of which renderInBlocks copies just the first into a mono
    // processor.
    auto in = click (13000);
    auto out = renderInBlocks (p, 13000, 1000, {}, nullptr, &in);
    ASSERT_EQ (out.getNumChannels(), 1);
    EXPECT_FLOAT_EQ (out.getSample (0, 12000), 1.0f);
}

TEST (JuceDemoPlugin, TransportTexts)
{
    struct Case { double q; int n, d; const char* text; };
    // Beats count in the denominator's unit, with 960 ticks to a beat. At 5.5 quarter notes in 4/4
    // the first bar takes 4 and leaves 1.5: bar 2, beat 2 and half a beat, or 480 ticks. In 3/16 a
    // bar is 0.75 quarters, so 5.0 is six bars (4.5) plus two sixteenths: bar 7, beat 3. A zero in
    // either number or a negative numerator gives 1|1|000.
    const Case bars[] = { { 5.5, 4, 4, "2|2|480" }, { 3.0, 6, 8, "2|1|000" }, { 0.0, 4, 4, "1|1|000" },
                          { 7.0, 0, 4, "1|1|000" }, { 7.0, 4, 0, "1|1|000" },
                          // Less than a quarter note per bar, and signs a host should not send.
                          { 1.25, 1, 8, "3|1|480" }, { 5.0, 3, 16, "7|3|000" }, { 2.0, -3, 4, "1|1|000" } };
    for (const auto& c : bars)
        EXPECT_EQ (formatBarsBeats (c.q, c.n, c.d), c.text) << c.q << " " << c.n << "/" << c.d;

    // The sign is dropped, so half a second before zero reads like half a second after it.
    EXPECT_EQ (formatTimecode (-0.5), "00:00:00.500");
    EXPECT_EQ (formatTimecode (3723.004), "01:02:03.004");
    EXPECT_EQ (formatTimecode (0.0), "00:00:00.000");
}

TEST (JuceDemoPlugin, StateRoundTripAndRefusals)
{
    JuceDemoPluginAudioProcessor p;
    setParameter (p, "gain", 0.25f);
    // The editor's size travels in the uiState child of the state tree, which is how the editor of
    // the restored processor gets 800 by 600 below.
    p.parameterState.state.getChildWithName ("uiState").setProperty ("width", 800, nullptr)
                                                       .setProperty ("height", 600, nullptr);
    const auto bytes = stateBytes (p);
    ASSERT_GT (bytes.size(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes.data(), 4), "VC2!");
    // The layout is a 4-byte tag, a 4-byte little-endian length, the XML text and one zero byte.
    // The length counts only the text, hence 8 + length + 1.
    const auto length = juce::ByteOrder::littleEndianInt (bytes.data() + 4);
    EXPECT_EQ (bytes.size(), 8u + length + 1u);
    EXPECT_EQ (bytes.back(), 0);

    JuceDemoPluginAudioProcessor restored;
    setState (restored, bytes);
    EXPECT_FLOAT_EQ (restored.parameterState.getRawParameterValue ("gain")->load(), 0.25f);

    std::unique_ptr<juce::AudioProcessorEditor> editor (restored.createEditor());
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 600);
    editor.reset();

    // Not the binary XML form, a cut one, or unsafe XML text: nothing changes.
    std::vector<juce::uint8> cut (bytes.begin(), bytes.begin() + 20);
    // The text added below is exactly 30 characters long, so the header is consistent and the
    // refusal has to come from the text itself.
    std::vector<juce::uint8> doctype { 'V', 'C', '2', '!', 30, 0, 0, 0 };
    for (auto ch : juce::String ("<!DOCTYPE x [<!ENTITY a 'b'>]>").toStdString())
        doctype.push_back ((juce::uint8) ch);
    for (const auto& bad : { std::vector<juce::uint8> { 1, 2, 3 }, cut, doctype })
    {
        setState (restored, bad);
        EXPECT_FLOAT_EQ (restored.parameterState.getRawParameterValue ("gain")->load(), 0.25f);
    }
}

TEST (JuceDemoPlugin, EditorShowsTheInitialPositionAndTheWindowColour)
{
    JuceDemoPluginAudioProcessor p;
    prepare (p, 44100.0, 256);
    // No play head is set, so the editor shows the default position: 120 bpm, 4/4 and time zero.
    renderInBlocks (p, 256, 256);
    JuceDemoPluginAudioProcessor::JuceDemoPluginAudioProcessorEditor editor (p);
    EXPECT_EQ (editor.getWidth(), 400);
    EXPECT_EQ (editor.getHeight(), 200);
    editor.timerCallback();
    EXPECT_EQ (editor.getTimecodeLabel().getText(),
               "[" + juce::SystemStats::getJUCEVersion() + "]   120.00 bpm, 4/4  -  00:00:00.000  -  1|1|000");
    EXPECT_EQ (editor.getBackdropColour(), editor.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));

    // Resizing the editor writes its size back to uiState, so it is saved with the rest of the
    // state.
    editor.setSize (700, 500);
    EXPECT_EQ ((int) p.parameterState.state.getChildWithName ("uiState")["width"], 700);
}

TEST (JuceDemoPlugin, TrackColourReachesTheOpenEditorLater)
{
    juce::AudioProcessor::TrackProperties red;
    red.colour = juce::Colours::red;

    JuceDemoPluginAudioProcessor p;
    // Unlike createEditor, this records the editor as the processor's active one.
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
    auto& demoEditor = dynamic_cast<JuceDemoPluginAudioProcessor::JuceDemoPluginAudioProcessorEditor&> (*editor);

    p.updateTrackProperties (red);
    // The colour change is posted and not applied within the call, so the old backdrop must still
    // be there until messages are dispatched.
    EXPECT_NE (demoEditor.getBackdropColour(), red.colour.withAlpha (1.0f).withBrightness (0.266f));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (demoEditor.getBackdropColour(), juce::Colours::red.withAlpha (1.0f).withBrightness (0.266f));
    // The processor has to forget its active editor before that editor is deleted.
    p.editorBeingDeleted (editor.get());
    editor.reset();

    // A processor gone before the posted refresh runs is not touched.
    auto gone = std::make_unique<JuceDemoPluginAudioProcessor>();
    gone->updateTrackProperties (red);
    gone.reset();
    // There is no value to compare afterwards; getting through the dispatch is the check.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

} // namespace Lumenstation::PluginHost
