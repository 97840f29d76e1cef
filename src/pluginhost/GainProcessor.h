#pragma once

#include "DemoProcessor.h"

namespace Lumenstation::PluginHost
{

/** Multiplies every channel by its one parameter "gain" (0 to 1, default 0.5). */
class GainProcessor : public DemoProcessor
{
public:
    GainProcessor();

    const juce::String getName() const override { return "Gain PlugIn"; }
    void prepareToPlay (double, int) override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;

    bool acceptsMidi() const override  { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    juce::AudioParameterFloat& gain() noexcept { return *gainParameter; }

private:
    juce::AudioParameterFloat* gainParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainProcessor)
};

/** The layout rule of the gain and the noise gate: the main input equals the main output and
    is not empty. */
bool mainInputMatchesOutput (const juce::AudioProcessor::BusesLayout&);

} // namespace Lumenstation::PluginHost
