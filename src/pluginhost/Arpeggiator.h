#pragma once

#include "DemoProcessor.h"

namespace Lumenstation::PluginHost
{

/** Replaces its MIDI with single notes stepping upwards through the held notes, one step per
    step length (set by the "speed" parameter), all on channel 1. */
class Arpeggiator : public DemoProcessor
{
public:
    Arpeggiator();

    const juce::String getName() const override { return "Arpeggiator"; }
    void prepareToPlay (double sampleRate, int) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    bool acceptsMidi() const override  { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    juce::AudioParameterFloat& speed() noexcept { return *speedParameter; }

    /** Samples per step at the current speed and sample rate, never below 1. */
    int stepLength() const;

private:
    juce::AudioParameterFloat* speedParameter = nullptr;
    juce::SortedSet<int> heldNotes;
    juce::int32 stepIndex = 0;
    juce::int32 soundingNote = -1;
    juce::int32 sampleClock = 0;
    float arpSampleRate = 0.0f;

    /** A note that was sounding when the host prepared again: it gets its note-off at the
        start of the next block, so nothing downstream hangs. */
    juce::int32 pendingNoteOff = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Arpeggiator)
};

} // namespace Lumenstation::PluginHost
