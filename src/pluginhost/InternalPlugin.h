#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Lumenstation::PluginHost
{

/** The description of an internal processor: format "Internal", maker "JUCE", version "0.0.0",
    the name as identifier and its hash as unique id; category "Effect" with input channels, else
    "Synth" when it takes MIDI, else "Generator"; an instrument when it takes MIDI and has no
    input channel. */
juce::PluginDescription describeInternalProcessor (const juce::AudioProcessor&);

/** Makes one of the host's own processors a plug-in instance: the wrapper has the processor's
    buses and layout, forwards processing, programs, state and editor to it, and describes it
    with describeInternalProcessor. The wrapper owns the processor. */
class InternalPlugin : public juce::AudioPluginInstance
{
public:
    explicit InternalPlugin (std::unique_ptr<juce::AudioProcessor> processor);
    ~InternalPlugin() override;

    const juce::String getName() const override                         { return inner->getName(); }
    juce::StringArray getAlternateDisplayNames() const override         { return inner->getAlternateDisplayNames(); }
    void prepareToPlay (double sampleRate, int blockSize) override;
    void releaseResources() override                                    { inner->releaseResources(); }
    void memoryWarningReceived() override                               { inner->memoryWarningReceived(); }
    void processBlock (juce::AudioBuffer<float>& b, juce::MidiBuffer& m) override          { inner->processBlock (b, m); }
    void processBlock (juce::AudioBuffer<double>& b, juce::MidiBuffer& m) override         { inner->processBlock (b, m); }
    void processBlockBypassed (juce::AudioBuffer<float>& b, juce::MidiBuffer& m) override  { inner->processBlockBypassed (b, m); }
    void processBlockBypassed (juce::AudioBuffer<double>& b, juce::MidiBuffer& m) override { inner->processBlockBypassed (b, m); }
    bool canAddBus (bool isInput) const override                        { return inner->canAddBus (isInput); }
    bool canRemoveBus (bool isInput) const override                     { return inner->canRemoveBus (isInput); }
    bool supportsDoublePrecisionProcessing() const override             { return inner->supportsDoublePrecisionProcessing(); }
    double getTailLengthSeconds() const override                        { return inner->getTailLengthSeconds(); }
    bool acceptsMidi() const override                                   { return inner->acceptsMidi(); }
    bool producesMidi() const override                                  { return inner->producesMidi(); }
    bool supportsMPE() const override                                   { return inner->supportsMPE(); }
    bool isMidiEffect() const override                                  { return inner->isMidiEffect(); }
    void reset() override                                               { inner->reset(); }
    void setNonRealtime (bool isNonRealtime) noexcept override          { inner->setNonRealtime (isNonRealtime); }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override                                     { return inner->hasEditor(); }
    void refreshParameterList() override                                { inner->refreshParameterList(); }
    int getNumPrograms() override                                       { return inner->getNumPrograms(); }
    int getCurrentProgram() override                                    { return inner->getCurrentProgram(); }
    void setCurrentProgram (int index) override                         { inner->setCurrentProgram (index); }
    const juce::String getProgramName (int index) override              { return inner->getProgramName (index); }
    void changeProgramName (int index, const juce::String& name) override { inner->changeProgramName (index, name); }
    void getStateInformation (juce::MemoryBlock& data) override         { inner->getStateInformation (data); }
    void getCurrentProgramStateInformation (juce::MemoryBlock& data) override { inner->getCurrentProgramStateInformation (data); }
    void setStateInformation (const void* data, int size) override      { inner->setStateInformation (data, size); }
    void setCurrentProgramStateInformation (const void* data, int size) override { inner->setCurrentProgramStateInformation (data, size); }
    void numChannelsChanged() override                                  { inner->numChannelsChanged(); }
    void numBusesChanged() override                                     { inner->numBusesChanged(); }
    void processorLayoutsChanged() override;
    void setPlayHead (juce::AudioPlayHead* head) override               { inner->setPlayHead (head); }
    void updateTrackProperties (const TrackProperties& properties) override { inner->updateTrackProperties (properties); }
    bool isBusesLayoutSupported (const BusesLayout&) const override;
    void fillInPluginDescription (juce::PluginDescription&) const override;

    juce::AudioProcessor& getWrappedProcessor() const noexcept { return *inner; }

protected:
    /** Adds or removes the bus on the wrapped processor first; the wrapper follows with a bus
        like the processor's new one, or not at all when the processor refuses. */
    bool canApplyBusCountChange (bool isInput, bool isAddingBuses, BusProperties& outProperties) override;

private:
    static BusesProperties busesOf (const juce::AudioProcessor&);

    std::unique_ptr<juce::AudioProcessor> inner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InternalPlugin)
};

} // namespace Lumenstation::PluginHost
