#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Lumenstation::PluginHost
{

/** Base of the host's demo processors: the answers they share (one fixed program, no tail,
    nothing to release) and the state form of the demos that keep parameters, which is the raw
    current values of their float parameters in creation order, each a 32-bit little-endian
    IEEE-754 float, with no header. Reading takes the floats in the same order; a float missing
    from a short block reads as 0.0. A demo without float parameters writes nothing and reads
    nothing. */
class DemoProcessor : public juce::AudioProcessor
{
public:
    using juce::AudioProcessor::AudioProcessor;

    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return numPrograms; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return programName; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

protected:
    /** A restored value within the parameter's range; a value that is no number reads as the
        range's start. */
    static float limitToRange (const juce::AudioParameterFloat&, float value);

    /** The text every program index answers with: "None" for most demos, empty for some. */
    juce::String programName { "None" };

    /** 1 for most demos; the editor demos report none. */
    int numPrograms = 1;
};

/** The side of a bus layout the demos examine: the first bus of that side, or an empty set when
    the side has no bus. */
juce::AudioChannelSet mainChannelSet (const juce::AudioProcessor::BusesLayout& layout, bool isInput);

} // namespace Lumenstation::PluginHost
