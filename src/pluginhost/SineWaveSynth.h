#pragma once

#include "DemoProcessor.h"
#include "SineWaveVoice.h"

namespace Lumenstation::PluginHost
{

/** Eight-voice sine synthesiser on one stereo output, scaled by 0.8 after rendering. */
class SineWaveSynth : public DemoProcessor
{
public:
    /** Its own sound class, so its voices play nothing of another synthesiser's sounds. */
    class SineWaveSound : public juce::SynthesiserSound
    {
    public:
        bool appliesToNote (int) override    { return true; }
        bool appliesToChannel (int) override { return true; }
    };

    using SineWaveVoice = BasicSineVoice<SineWaveSound>;

    static constexpr int numVoices = 8;

    SineWaveSynth();

    const juce::String getName() const override { return "Sine Wave Synth"; }
    void prepareToPlay (double sampleRate, int) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    bool acceptsMidi() const override  { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    juce::Synthesiser& getSynth() noexcept { return sineSynth; }

private:
    juce::Synthesiser sineSynth;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SineWaveSynth)
};

} // namespace Lumenstation::PluginHost
