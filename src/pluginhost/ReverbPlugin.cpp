/*
 * Runs each block in place through one juce::Reverb, which prepareToPlay sets to the sample rate
 * and reset empties of its tail.
 */
#include "ReverbPlugin.h"

namespace Lumenstation::PluginHost
{

ReverbPlugin::ReverbPlugin()
    : DemoProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                      .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    programName = {};
}

void ReverbPlugin::prepareToPlay (double sampleRate, int)
{
    reverbUnit.setSampleRate (sampleRate);
}

void ReverbPlugin::reset()
{
    reverbUnit.reset();
}

void ReverbPlugin::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    // A block without channels has nothing to process (and no channels 0 and 1 to touch).
    if (numChannels == 0)
        return;

    // Returns before channel 1 is asked for, which a one-channel buffer does not have.
    if (numChannels == 1)
    {
        reverbUnit.processMono (buffer.getWritePointer (0), numSamples);
        return;
    }

    reverbUnit.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);

    // These channels still hold their input, as the buffer is shared; with six channels, 2 to 5
    // are cleared.
    for (int c = 2; c < numChannels; ++c)
        buffer.clear (c, 0, numSamples);
}

} // namespace Lumenstation::PluginHost
