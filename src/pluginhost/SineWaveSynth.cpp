/*
 * Renders MIDI through a juce::Synthesiser, which owns the voices and the single sound added in
 * the constructor.
 */
#include "SineWaveSynth.h"

namespace Lumenstation::PluginHost
{

SineWaveSynth::SineWaveSynth()
    : DemoProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    programName = {};

    for (int i = 0; i < numVoices; ++i)
        sineSynth.addVoice (new SineWaveVoice());

    sineSynth.addSound (new SineWaveSound());
}

void SineWaveSynth::prepareToPlay (double sampleRate, int)
{
    sineSynth.setCurrentPlaybackSampleRate (sampleRate);
}

void SineWaveSynth::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();
    // The voices add to the buffer, so anything left in it would be mixed with the notes.
    buffer.clear();
    sineSynth.renderNextBlock (buffer, midi, 0, numSamples);
    buffer.applyGain (0.8f);
}

} // namespace Lumenstation::PluginHost
