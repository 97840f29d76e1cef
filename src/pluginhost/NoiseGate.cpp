/*
 * Mutes or passes the main input sample by sample, depending on the level of a second input bus.
 * processBlock smooths the side-chain mean into filteredLevel, which in turn reloads
 * holdCountdown, the number of samples the gate still stays open. Both carry over from block to
 * block, and prepareToPlay resets them so that a new run starts from silence.
 */
#include "NoiseGate.h"
#include "GainProcessor.h"

namespace Lumenstation::PluginHost
{

// The order of the withInput calls sets the bus index: the side chain is input bus 1, as
// processBlock expects.
NoiseGate::NoiseGate()
    : DemoProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                      .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                      .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true))
{
    addParameter (thresholdParameter = new juce::AudioParameterFloat ({ "threshold", 0 }, "Threshold",
                                                                      { 0.0f, 1.0f, 0.01f }, 0.5f));
    addParameter (alphaParameter = new juce::AudioParameterFloat ({ "alpha", 0 }, "Alpha",
                                                                  { 0.0f, 1.0f, 0.01f }, 0.8f));
}

void NoiseGate::prepareToPlay (double, int)
{
    holdCountdown = 0;
    filteredLevel = 0.0f;
}

void NoiseGate::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    auto mainBuffer = getBusBuffer (buffer, true, 0);
    auto sideBuffer = getBusBuffer (buffer, true, 1);

    const auto a = alphaParameter->get();
    const auto t = thresholdParameter->get();
    const auto oneMinusA = 1.0f - a;
    const auto sideChannels = sideBuffer.getNumChannels();
    const auto holdSamples = (juce::int32) getSampleRate();

    for (int j = 0; j < buffer.getNumSamples(); ++j)
    {
        // A disabled side chain has no channels: its mean is 0, not 0 / 0.
        float mean = 0.0f;

        if (sideChannels > 0)
        {
            for (int c = 0; c < sideChannels; ++c)
                mean += sideBuffer.getSample (c, j);

            mean /= (float) sideChannels;
        }

        // With alpha 0.8 and a steady mean of 1, the level goes 0.2, 0.36, 0.488, 0.5904 and
        // passes a threshold of 0.5 at the fourth sample. A higher alpha reacts more slowly.
        filteredLevel = a * filteredLevel + oneMinusA * mean;

        if (filteredLevel >= t)
            holdCountdown = holdSamples;

        for (int c = 0; c < mainBuffer.getNumChannels(); ++c)
            mainBuffer.setSample (c, j, holdCountdown > 0 ? mainBuffer.getSample (c, j) : 0.0f);

        // Counting down after the output makes the triggering sample the first of the hold: at
        // 48000 Hz, 48000 samples pass unless the threshold is reached again meanwhile.
        if (holdCountdown > 0)
            --holdCountdown;
    }
}

juce::AudioProcessorEditor* NoiseGate::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool NoiseGate::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return mainInputMatchesOutput (layout);
}

} // namespace Lumenstation::PluginHost
