#pragma once

#include "DemoProcessor.h"

namespace Lumenstation::PluginHost
{

/** A gate on the main input whose opening follows a low-passed mean of the side-chain input
    (bus 1): it opens on every sample at which the filtered level reaches the threshold and
    stays open for one second's worth of samples from the last such sample, then closes hard. */
class NoiseGate : public DemoProcessor
{
public:
    NoiseGate();

    const juce::String getName() const override { return "NoiseGate"; }
    void prepareToPlay (double, int) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    bool acceptsMidi() const override  { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    juce::AudioParameterFloat& threshold() noexcept { return *thresholdParameter; }
    juce::AudioParameterFloat& alpha() noexcept     { return *alphaParameter; }

private:
    juce::AudioParameterFloat* thresholdParameter = nullptr;
    juce::AudioParameterFloat* alphaParameter = nullptr;
    juce::int32 holdCountdown = 0;
    float filteredLevel = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoiseGate)
};

} // namespace Lumenstation::PluginHost
