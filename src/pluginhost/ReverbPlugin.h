#pragma once

#include "DemoProcessor.h"

namespace Lumenstation::PluginHost
{

/** The framework's reverb at its default settings: mono on a one-channel block, otherwise on
    channels 0 and 1 as a stereo pair, with every further channel silenced. */
class ReverbPlugin : public DemoProcessor
{
public:
    ReverbPlugin();

    const juce::String getName() const override { return "Reverb"; }
    void prepareToPlay (double sampleRate, int) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    void reset() override;

    bool acceptsMidi() const override  { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

private:
    juce::Reverb reverbUnit;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbPlugin)
};

} // namespace Lumenstation::PluginHost
