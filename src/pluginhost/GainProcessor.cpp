/*
 * Scales the audio by a gain read once per block, in single or double precision, and accepts a
 * layout only when its main input and output agree.
 */
#include "GainProcessor.h"

namespace Lumenstation::PluginHost
{

GainProcessor::GainProcessor()
    : DemoProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                      .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    // The processor owns the added parameter, so the raw pointer stays valid as long as the
    // processor does.
    addParameter (gainParameter = new juce::AudioParameterFloat ({ "gain", 0 }, "Gain",
                                                                 { 0.0f, 1.0f, 0.01f }, 0.5f));
}

void GainProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.applyGain (gainParameter->get());
}

void GainProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    buffer.applyGain ((double) gainParameter->get());
}

juce::AudioProcessorEditor* GainProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool GainProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return mainInputMatchesOutput (layout);
}

bool mainInputMatchesOutput (const juce::AudioProcessor::BusesLayout& layout)
{
    const auto input = mainChannelSet (layout, true);
    // Two sides without a bus would compare equal as empty sets, hence the second test. Stereo to
    // stereo passes; mono to stereo does not.
    return input == mainChannelSet (layout, false) && ! input.isDisabled();
}

} // namespace Lumenstation::PluginHost
