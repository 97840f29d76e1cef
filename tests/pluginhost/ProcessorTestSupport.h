#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

namespace Lumenstation::PluginHost::Testing
{

/** Prepares a processor as a host would: play configuration from its buses, then prepareToPlay. */
inline void prepare (juce::AudioProcessor& processor, double sampleRate, int blockSize)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

inline int channelsFor (const juce::AudioProcessor& processor)
{
    return juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
}

/** A note or other event at an absolute sample time of a rendered stream. */
struct TimedMessage
{
    juce::int64 time;
    juce::MidiMessage message;
};

/** Renders totalSamples in blocks of blockSize (the last one shorter), with the events of
    `input` (absolute times) delivered in their blocks. Returns the whole output and collects
    the MIDI the processor leaves in its buffers, at absolute times. */
inline juce::AudioBuffer<float> renderInBlocks (juce::AudioProcessor& processor, int totalSamples, int blockSize,
                                                const std::vector<TimedMessage>& input = {},
                                                std::vector<TimedMessage>* output = nullptr,
                                                const juce::AudioBuffer<float>* audioIn = nullptr)
{
    const auto channels = channelsFor (processor);
    juce::AudioBuffer<float> result (channels, totalSamples);
    result.clear();

    for (int start = 0; start < totalSamples; start += blockSize)
    {
        const auto n = juce::jmin (blockSize, totalSamples - start);
        juce::AudioBuffer<float> block (channels, n);
        block.clear();

        if (audioIn != nullptr)
            for (int c = 0; c < juce::jmin (channels, audioIn->getNumChannels()); ++c)
                block.copyFrom (c, 0, *audioIn, c, start, n);

        juce::MidiBuffer midi;
        for (const auto& event : input)
            if (event.time >= start && event.time < start + n)
                midi.addEvent (event.message, (int) (event.time - start));

        processor.processBlock (block, midi);

        for (int c = 0; c < channels; ++c)
            result.copyFrom (c, start, block, c, 0, n);

        if (output != nullptr)
            for (const auto metadata : midi)
                output->push_back ({ start + metadata.samplePosition, metadata.getMessage() });
    }

    return result;
}

inline std::vector<juce::uint8> stateBytes (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto* data = static_cast<const juce::uint8*> (block.getData());
    return { data, data + block.getSize() };
}

inline void setState (juce::AudioProcessor& processor, const std::vector<juce::uint8>& bytes)
{
    processor.setStateInformation (bytes.data(), (int) bytes.size());
}

} // namespace Lumenstation::PluginHost::Testing
