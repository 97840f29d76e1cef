/*
 * Checks the gain, gate, reverb and surround demo processors by driving them with generated blocks
 * and comparing the output with values worked out by hand or with a reference reverb. A test sets
 * parameters or a bus layout, then prepares the processor, then renders, since layout and sample
 * rate must be settled before audio runs. Blocks are processed in place, so a test that needs its
 * input afterwards processes a copy. State and layout checks need no audio. The last test joins
 * the surround editor to its processor, from a button click through to the rendered tone.
 */
#include "ProcessorTestSupport.h"
#include "pluginhost/Arpeggiator.h"
#include "pluginhost/GainProcessor.h"
#include "pluginhost/NoiseGate.h"
#include "pluginhost/ReverbPlugin.h"
#include "pluginhost/SurroundEditor.h"
#include "pluginhost/SurroundProcessor.h"

namespace Lumenstation::PluginHost
{
using namespace Testing;

namespace
{
    juce::AudioBuffer<float> filled (int channels, int samples, float value)
    {
        juce::AudioBuffer<float> b (channels, samples);
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (b.getWritePointer (c), value, samples);
        return b;
    }

    // The same seed gives the same samples on each run. Values lie from -1 up to, but not
    // including, 1. One generator runs through the channels in turn, so they carry different noise
    // and a mix-up between them would show.
    juce::AudioBuffer<float> noise (int channels, int samples, int seed)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> b (channels, samples);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                b.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
        return b;
    }

    // Buses are added in the order given: the first set is the main bus, and a second input set is
    // the side chain.
    juce::AudioProcessor::BusesLayout layoutOf (std::initializer_list<juce::AudioChannelSet> inputs,
                                                std::initializer_list<juce::AudioChannelSet> outputs)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.addArray (inputs);
        layout.outputBuses.addArray (outputs);
        return layout;
    }
}

TEST (GainProcessor, ScalesEveryChannelByItsParameter)
{
    for (const float gain : { 0.5f, 0.0f, 1.0f })
    {
        GainProcessor p;
        p.gain().setValueNotifyingHost (gain);
        prepare (p, 44100.0, 64);
        // A copy is processed because processBlock overwrites its block and the comparison needs
        // the original samples.
        auto in = noise (2, 64, 7);
        auto block = in;
        juce::MidiBuffer midi;
        p.processBlock (block, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (block.getSample (c, i), in.getSample (c, i) * gain) << gain;

        // The same processor also takes double blocks, here 8 samples where 64 were prepared. The
        // gains 0.5, 0 and 1 are exact in float and double, so the products can be compared
        // closely.
        juce::AudioBuffer<double> doubles (2, 8);
        for (int i = 0; i < 8; ++i)
            doubles.setSample (0, i, 0.5), doubles.setSample (1, i, -0.25);
        p.processBlock (doubles, midi);
        EXPECT_DOUBLE_EQ (doubles.getSample (0, 3), 0.5 * gain);
        EXPECT_DOUBLE_EQ (doubles.getSample (1, 3), -0.25 * gain);
    }
}

TEST (DemoState, RawFloatsInCreationOrderAndMissingOnesReadAsZero)
{
    GainProcessor gain;
    // The float is stored low byte first: 0.5 is 0x3F000000, which gives 00 00 00 3F.
    EXPECT_EQ (stateBytes (gain), (std::vector<juce::uint8> { 0x00, 0x00, 0x00, 0x3F }));   // 0.5f

    gain.gain().setValueNotifyingHost (0.25f);
    GainProcessor restored;
    setState (restored, stateBytes (gain));
    EXPECT_FLOAT_EQ (restored.gain().get(), 0.25f);
    // Two bytes are too few for a float, so the value counts as missing. The parameter held 0.25
    // before, so reading 0 shows that a short state overwrites it and does not leave the old
    // value.
    setState (restored, { 0x00, 0x00 });
    EXPECT_FLOAT_EQ (restored.gain().get(), 0.0f);

    NoiseGate gate;
    EXPECT_EQ (stateBytes (gate), (std::vector<juce::uint8> { 0x00, 0x00, 0x00, 0x3F,       // threshold 0.5
                                                              0xCD, 0xCC, 0x4C, 0x3F }));   // alpha 0.8
    setState (gate, { 0x00, 0x00, 0x80, 0x3E });   // threshold 0.25, no alpha
    EXPECT_FLOAT_EQ (gate.threshold().get(), 0.25f);
    // Alpha stood at its default 0.8, so 0 here comes from the missing second float.
    EXPECT_FLOAT_EQ (gate.alpha().get(), 0.0f);

    // Values from outside the range, or no number at all, are kept inside it.
    setState (restored, { 0x00, 0x00, 0x20, 0x41 });   // 10.0
    EXPECT_FLOAT_EQ (restored.gain().get(), 1.0f);
    // NaN fails each ordered comparison, so a limit built on less-than and greater-than alone
    // could let it through. It has to end at 0, inside the range.
    setState (restored, { 0x00, 0x00, 0xC0, 0x7F });   // NaN
    EXPECT_FLOAT_EQ (restored.gain().get(), 0.0f);

    ReverbPlugin reverb;
    EXPECT_TRUE (stateBytes (reverb).empty());
}

TEST (EffectLayouts, MainInputMustEqualMainOutput)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool accepted; };
    // Equal sets are not enough: disabled in and out match, yet are refused because there is no
    // main bus to process.
    const Case cases[] = { { Set::stereo(), Set::stereo(), true }, { Set::mono(), Set::mono(), true },
                           { Set::stereo(), Set::mono(), false }, { Set::disabled(), Set::disabled(), false },
                           { Set::disabled(), Set::stereo(), false } };
    GainProcessor gain;
    NoiseGate gate;
    for (const auto& c : cases)
    {
        EXPECT_EQ (gain.checkBusesLayoutSupported (layoutOf ({ c.in }, { c.out })), c.accepted);
        // The side chain is not examined.
        EXPECT_EQ (gate.checkBusesLayoutSupported (layoutOf ({ c.in, Set::disabled() }, { c.out })), c.accepted);
    }
}

TEST (NoiseGate, OpensWhenTheFilteredSideChainReachesTheThresholdAndHoldsOneSecond)
{
    // The length covers the open side chain, the hold of one second (44100 samples) and a tail in
    // which the gate must be shut again.
    constexpr int sideEnd = 2000, total = sideEnd + 44100 + 500;
    NoiseGate gate;   // threshold 0.5, alpha 0.8
    prepare (gate, 44100.0, 512);

    // Main input 1.0 throughout; side chain 0.6 up to sideEnd, then 0.
    juce::AudioBuffer<float> in (4, total);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (in.getWritePointer (c), 1.0f, total);
    for (int c = 2; c < 4; ++c)
    {
        // A new buffer's samples are not initialised, so the whole channel is cleared before its
        // first 2000 samples are set to 0.6.
        in.clear (c, 0, total);
        juce::FloatVectorOperations::fill (in.getWritePointer (c), 0.6f, sideEnd);
    }

    // The hold spans about 86 blocks of 512, so the gate has to carry its level and its remaining
    // count from one block to the next.
    auto out = renderInBlocks (gate, total, 512, {}, nullptr, &in);

    // The level after sample j is 0.6 (1 - 0.8^(j + 1)): below 0.5 up to j = 7, at 0.5 or above from j = 8.
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (out.getMagnitude (c, 0, 8), 0.0f);
        EXPECT_EQ (out.getSample (c, 8), 1.0f);
        // The last sample at or above the threshold is sideEnd - 1; from it 44100 samples pass.
        const int lastOpen = sideEnd - 1 + 44100 - 1;
        // The first zero in the side chain drops the level from 0.6 to 0.48, below 0.5, so the
        // hold is counted from sample 1999. The last open sample is 1999 + 44100 - 1 = 46098, and
        // the 501 samples after it must be silent.
        EXPECT_EQ (juce::FloatVectorOperations::findMinimum (out.getReadPointer (c, 8), lastOpen - 8 + 1), 1.0f);
        EXPECT_EQ (out.getMagnitude (c, lastOpen + 1, total - lastOpen - 1), 0.0f);
    }
}

TEST (NoiseGate, FollowsTheSignedMeanAndADisabledSideChainCountsAsZero)
{
    NoiseGate gate;
    // With alpha 0 the level has no memory and equals the side chain's mean at each sample. Taking
    // magnitudes, or one channel alone, would give 0.9 and open the gate.
    gate.alpha().setValueNotifyingHost (0.0f);
    prepare (gate, 1000.0, 64);

    // A side chain of +0.9 and -0.9: the mean is 0, so the gate stays shut.
    auto in = filled (4, 64, 1.0f);
    juce::FloatVectorOperations::fill (in.getWritePointer (2), 0.9f, 64);
    juce::FloatVectorOperations::fill (in.getWritePointer (3), -0.9f, 64);
    auto out = renderInBlocks (gate, 64, 64, {}, nullptr, &in);
    EXPECT_EQ (out.getMagnitude (0, 0, 64), 0.0f);

    // Without side-chain channels the level is 0, a number: threshold 0 opens the gate.
    NoiseGate open;
    open.threshold().setValueNotifyingHost (0.0f);
    // The layout is changed before prepare, which sets the gate up for it. A mean over no channels
    // must not become 0 / 0: NaN reaches no threshold, and the gate would stay shut even at 0.
    ASSERT_TRUE (open.setBusesLayout (layoutOf ({ juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled() },
                                                { juce::AudioChannelSet::stereo() })));
    prepare (open, 1000.0, 64);
    auto main = filled (2, 64, 0.5f);
    auto passed = renderInBlocks (open, 64, 64, {}, nullptr, &main);
    EXPECT_EQ (passed.getSample (0, 63), 0.5f);
}

TEST (ReverbPlugin, MonoStereoAndExtraChannels)
{
    auto in = noise (4, 1024, 3);

    juce::Reverb reference;
    reference.setSampleRate (48000.0);
    auto expected = in;
    // The reference has default parameters, the same sample rate and a fresh state, so the
    // plugin's first two channels must match it exactly, not just nearly.
    reference.processStereo (expected.getWritePointer (0), expected.getWritePointer (1), 1024);

    ReverbPlugin fourChannels;
    prepare (fourChannels, 48000.0, 1024);
    auto block = in;
    juce::MidiBuffer midi;
    fourChannels.processBlock (block, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1024; ++i)
            ASSERT_EQ (block.getSample (c, i), expected.getSample (c, i));
    // These channels held noise on the way in, so silence shows that they are cleared and not
    // passed through.
    EXPECT_EQ (block.getMagnitude (2, 0, 1024), 0.0f);
    EXPECT_EQ (block.getMagnitude (3, 0, 1024), 0.0f);

    juce::Reverb monoReference;
    monoReference.setSampleRate (48000.0);
    juce::AudioBuffer<float> monoExpected (1, 1024);
    monoExpected.copyFrom (0, 0, in, 0, 0, 1024);
    monoReference.processMono (monoExpected.getWritePointer (0), 1024);

    ReverbPlugin mono;
    prepare (mono, 48000.0, 1024);
    juce::AudioBuffer<float> monoBlock (1, 1024);
    monoBlock.copyFrom (0, 0, in, 0, 0, 1024);
    mono.processBlock (monoBlock, midi);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (monoBlock.getSample (0, i), monoExpected.getSample (0, i));
    // Guards against both reverbs leaving the input as it was, which the equality above would not
    // notice.
    EXPECT_NE (monoBlock.getSample (0, 500), in.getSample (0, 500));

    juce::AudioBuffer<float> none (0, 16);
    mono.processBlock (none, midi);   // nothing to do, nothing touched
}

//==============================================================================
TEST (SurroundProcessor, APressedChannelGetsOneSecondOf440Hz)
{
    SurroundProcessor p;
    const auto surround = juce::AudioChannelSet::create5point1();
    ASSERT_TRUE (p.setBusesLayout (layoutOf ({ surround }, { surround })));
    prepare (p, 48000.0, 512);

    // Nothing plays after prepareToPlay.
    auto before = renderInBlocks (p, 2048, 512);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ (before.getMagnitude (c, 0, 2048), 0.0f);

    // The tone starts with the first sample rendered after the press, so index n in the output is
    // also the sine's sample number.
    p.channelButtonPressed (2);
    auto out = renderInBlocks (p, 48000 + 1000, 512);

    for (int c = 0; c < 6; ++c)
        if (c != 2)
        {
            EXPECT_EQ (out.getMagnitude (c, 0, out.getNumSamples()), 0.0f);
        }

    // The sine repeats after 1200 samples (11 cycles), and 97 shares no factor with that, so the
    // checked points fall on many different phases.
    for (int n = 0; n < 48000; n += 97)
        ASSERT_NEAR (out.getSample (2, n), std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * n / 48000.0), 2e-3) << n;
    // The last 1000 samples of the second hold about nine cycles, so a peak above 0.9 shows the
    // tone does not fade before it stops at 48000.
    EXPECT_GT (out.getMagnitude (2, 47000, 1000), 0.9f);
    EXPECT_EQ (out.getMagnitude (2, 48000, 1000), 0.0f);

    // A channel outside the block plays nothing.
    p.channelButtonPressed (-1);
    auto silent = renderInBlocks (p, 512, 512);
    EXPECT_EQ (silent.getMagnitude (0, 512), 0.0f);
}

TEST (SurroundProcessor, TracksSignalPerChannel)
{
    SurroundProcessor p;
    prepare (p, 44100.0, 512);

    juce::AudioBuffer<float> leftOnly (2, 512);
    leftOnly.clear();
    juce::FloatVectorOperations::fill (leftOnly.getWritePointer (0), 0.5f, 512);
    juce::MidiBuffer midi;
    auto block = leftOnly;
    p.processBlock (block, midi);
    EXPECT_TRUE (p.channelHasSignal (0));
    EXPECT_FALSE (p.channelHasSignal (1));
    // Indexes outside the two channels, above or below, answer false.
    EXPECT_FALSE (p.channelHasSignal (2));
    EXPECT_FALSE (p.channelHasSignal (-1));
    // The audio passes unchanged.
    EXPECT_EQ (block.getSample (0, 100), 0.5f);

    renderInBlocks (p, 22050, 512);   // half a second of silence
    EXPECT_FALSE (p.channelHasSignal (0));

    // A block with more channels than the input bus had at prepareToPlay tracks only those.
    juce::AudioBuffer<float> wide = filled (8, 256, 0.5f);
    p.processBlock (wide, midi);
    EXPECT_TRUE (p.channelHasSignal (1));
    EXPECT_FALSE (p.channelHasSignal (5));
}

TEST (SurroundProcessor, LayoutRules)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool accepted; };
    // Four discrete channels match on both sides and are still refused, so the kind of layout
    // counts as well as equality.
    const Case cases[] = { { Set::stereo(), Set::stereo(), true },
                           { Set::create5point1(), Set::create5point1(), true },
                           { Set::stereo(), Set::mono(), false },
                           { Set::discreteChannels (4), Set::discreteChannels (4), false },
                           { Set::disabled(), Set::disabled(), false } };
    SurroundProcessor p;
    for (const auto& c : cases)
        EXPECT_EQ (p.checkBusesLayoutSupported (layoutOf ({ c.in }, { c.out })), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    EXPECT_TRUE (stateBytes (p).empty());
}

TEST (SurroundEditor, OneButtonPerChannelOfTheOutputLayout)
{
    SurroundProcessor p;
    const auto surround = juce::AudioChannelSet::create5point1();
    ASSERT_TRUE (p.setBusesLayout (layoutOf ({ surround }, { surround })));
    prepare (p, 48000.0, 512);

    SurroundEditor editor (p);
    EXPECT_EQ (editor.getWidth(), 600);
    // Stops the test here on a wrong count, as the tiles are fetched by index below.
    ASSERT_EQ (editor.getNumChannelTiles(), 6);
    EXPECT_EQ (editor.getTitleLabel().getText(), surround.getDescription());
    EXPECT_FALSE (editor.getNoChannelsLabel().isVisible());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (editor.getChannelTile (i)->getButtonText(),
                   juce::AudioChannelSet::getAbbreviatedChannelTypeName (surround.getTypeOfChannel (i)));

    // Pressing the third button starts the tone on channel 2.
    editor.getChannelTile (2)->triggerClick();
    // triggerClick only posts the click, so the message loop must run before the processor hears
    // of it.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    auto out = renderInBlocks (p, 512, 512);
    EXPECT_GT (out.getMagnitude (2, 0, 512), 0.5f);

    // Active channels take the slider thumb colour at the next timer step.
    auto loud = filled (6, 512, 0.5f);
    renderInBlocks (p, 512, 512, {}, nullptr, &loud);
    // Called directly so that the test does not wait for the timer. The loud block must be
    // rendered first, as the colour follows the signal the processor last saw.
    editor.timerCallback();
    EXPECT_EQ (editor.getChannelTile (0)->findColour (juce::TextButton::buttonColourId),
               editor.getLookAndFeel().findColour (juce::Slider::thumbColourId));

    // Without an output layout the editor shows the notice and no buttons.
    Arpeggiator noBuses;
    // The editor refers to its processor, which is declared first and so outlives it.
    SurroundEditor empty (noBuses);
    EXPECT_EQ (empty.getNumChannelTiles(), 0);
    EXPECT_TRUE (empty.getNoChannelsLabel().isVisible());
}

} // namespace Lumenstation::PluginHost
