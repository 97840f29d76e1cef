#pragma once

#include "DemoProcessor.h"
#include <juce_audio_formats/juce_audio_formats.h>

namespace Lumenstation::PluginHost
{

/** A sample player with sixteen stereo output buses: synthesiser i plays the notes of MIDI
    channel i + 1 into output bus i, all sharing one sampled sound (the embedded cello sample,
    root note 64, notes 0 to 125). Only "Output #1" is enabled by default. */
class MultiOutSynth : public DemoProcessor
{
public:
    static constexpr int maxMidiChannels = 16;
    static constexpr int voicesPerSynth = 5;

    MultiOutSynth();

    const juce::String getName() const override { return "Multi Out Synth PlugIn"; }
    void prepareToPlay (double sampleRate, int) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    bool canAddBus (bool isInput) const override    { return ! isInput; }
    bool canRemoveBus (bool isInput) const override { return ! isInput; }
    bool acceptsMidi() const override  { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    /** The events of the buffer whose channel (status low nibble + 1, 0 for system messages) is
        the given one, at their own positions. */
    static juce::MidiBuffer filterMidiForChannel (const juce::MidiBuffer& input, int channel);

    bool hasSampleSound() const noexcept { return sampleSound != nullptr; }

private:
    static BusesProperties multiOutBuses();

    /** Builds the shared sound from an audio stream; a stream no format can read leaves the
        synthesisers with what they had. */
    void loadSampleFromStream (std::unique_ptr<juce::InputStream> stream, const juce::String& extension);

    juce::AudioFormatManager formatManager;
    juce::OwnedArray<juce::Synthesiser> channelSynths;
    juce::SynthesiserSound::Ptr sampleSound;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiOutSynth)
};

} // namespace Lumenstation::PluginHost
