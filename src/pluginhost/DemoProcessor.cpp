/*
 * Saves and restores float parameters as a bare run of values, so both directions must walk the
 * parameters in the same order. Restored values pass through limitToRange before they reach a
 * parameter.
 */
#include "DemoProcessor.h"

namespace Lumenstation::PluginHost
{

void DemoProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::MemoryOutputStream out (destData, true);

    for (auto* parameter : getParameters())
        if (auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            out.writeFloat (floatParameter->get());
}

void DemoProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A negative size reads as an empty block. The stream reads the caller's data in place,
    // without a copy.
    juce::MemoryInputStream in (data, (size_t) juce::jmax (0, sizeInBytes), false);

    for (auto* parameter : getParameters())
        if (auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter))
            floatParameter->setValueNotifyingHost (floatParameter->convertTo0to1 (limitToRange (*floatParameter, in.readFloat())));
}

float DemoProcessor::limitToRange (const juce::AudioParameterFloat& parameter, float value)
{
    // Saved states come from graph files: a value outside the range, or no number at all,
    // would reach the audio thread as it stands.
    const auto& range = parameter.getNormalisableRange();
    // Clipping alone would pass a NaN on, since every comparison with it is false. In a range of 0
    // to 1, 3.5 gives 1, while NaN and infinity give 0.
    return std::isfinite (value) ? range.getRange().clipValue (value) : range.start;
}

juce::AudioChannelSet mainChannelSet (const juce::AudioProcessor::BusesLayout& layout, bool isInput)
{
    const auto& sets = isInput ? layout.inputBuses : layout.outputBuses;
    return sets.isEmpty() ? juce::AudioChannelSet() : sets.getReference (0);
}

} // namespace Lumenstation::PluginHost
