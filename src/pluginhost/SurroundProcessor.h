#pragma once

#include "ChannelClickListener.h"
#include "DemoProcessor.h"
#include <atomic>
#include <memory>

namespace Lumenstation::PluginHost
{

/** Passes its input through, tracks per channel whether signal arrives, and on request adds a
    one-second 440 Hz tone to one channel. */
class SurroundProcessor : public DemoProcessor, public ChannelClickListener, private juce::AsyncUpdater
{
public:
    SurroundProcessor();
    ~SurroundProcessor() override;

    const juce::String getName() const override { return "Surround PlugIn"; }
    void prepareToPlay (double sampleRate, int) override;
    void releaseResources() override { reset(); }
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    void reset() override;
    bool acceptsMidi() const override  { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    void channelButtonPressed (int channel) override;
    bool channelHasSignal (int channel) override;

private:
    void handleAsyncUpdate() override;

    // Per channel of the main input; the editor reads the countdowns on the message thread.
    std::unique_ptr<std::atomic<int>[]> activityCountdowns;
    std::vector<float> levelTrackers;
    int numTracked = 0;
    std::atomic<int> toneChannel { 0 }, toneSamplesDone { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SurroundProcessor)
};

} // namespace Lumenstation::PluginHost
