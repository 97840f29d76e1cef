/*
 * Leaves the audio as it is, apart from a test tone, and keeps a countdown per input channel that
 * is above zero while signal was heard lately. prepareToPlay sizes the tracking arrays and,
 * through an async update, has an open editor rebuild its tiles on the message thread. Button
 * presses reach processBlock through two atomics, the tone's channel and the samples already
 * played.
 */
#include "SurroundProcessor.h"
#include "SurroundEditor.h"

namespace Lumenstation::PluginHost
{

SurroundProcessor::SurroundProcessor()
    : DemoProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                      .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

SurroundProcessor::~SurroundProcessor()
{
    cancelPendingUpdate();
}

void SurroundProcessor::prepareToPlay (double sampleRate, int)
{
    toneChannel = 0;
    // Equal to the full tone length, so no tone sounds until a button resets the count.
    toneSamplesDone = (int) std::ceil (sampleRate);

    const auto* input = getBus (true, 0);
    const auto n = input != nullptr ? input->getNumberOfChannels() : 0;

    // Atomics can be neither copied nor moved, so a new array is made instead of resizing one.
    auto countdowns = std::make_unique<std::atomic<int>[]> ((size_t) n);
    for (int i = 0; i < n; ++i)
        countdowns[(size_t) i] = 0;

    activityCountdowns = std::move (countdowns);
    numTracked = n;
    levelTrackers.resize ((size_t) n, 0.0f);
    reset();
    triggerAsyncUpdate();
}

void SurroundProcessor::reset()
{
    for (int i = 0; i < numTracked; ++i)
        activityCountdowns[(size_t) i] = 0;
}

void SurroundProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto c = buffer.getNumChannels();
    const auto s = buffer.getNumSamples();
    const auto rate = getSampleRate();
    const auto holdSamples = (int) (rate * 0.5);

    // The arrays are sized for the main input in prepareToPlay; a block with more channels
    // than that tracks only those.
    for (int i = 0; i < juce::jmin (c, numTracked); ++i)
    {
        auto& level = levelTrackers[(size_t) i];
        auto& countdown = activityCountdowns[(size_t) i];
        const auto* samples = buffer.getReadPointer (i);

        for (int j = 0; j < s; ++j)
        {
            // A running average that ignores single small peaks: a steady 0.3 gives 0.06, then
            // 0.108, and passes the threshold on the second sample.
            level = 0.8f * level + 0.2f * samples[j];

            if (std::abs (level) >= 0.1f)
                countdown = holdSamples;
        }

        // At 44100 Hz a hit sets 22050; with blocks of 512 the countdown reaches 0 in the 44th
        // block, counting the one with the hit.
        countdown = juce::jmax (0, countdown.load() - s);
    }

    const auto toneLength = (int) std::ceil (rate);
    const auto channel = toneChannel.load();

    if (channel >= 0 && channel < c)
    {
        const auto w = (440.0f / (float) rate) * 6.2831855f;
        auto done = toneSamplesDone.load();
        auto* samples = buffer.getWritePointer (channel);

        // Stops the tone at its exact length: at 44100 Hz and 512 samples a block, the 87th block
        // adds only 68.
        const auto count = juce::jmin (s, toneLength - done);

        for (int j = 0; j < count; ++j)
        {
            samples[j] += std::sin (w * (float) done);
            ++done;
        }

        toneSamplesDone = done;
    }
}

void SurroundProcessor::channelButtonPressed (int channel)
{
    // The channel goes first: were the count zeroed before it, a block in between could start the
    // tone on the previous channel.
    toneChannel = channel;
    toneSamplesDone = 0;
}

bool SurroundProcessor::channelHasSignal (int channel)
{
    return channel >= 0 && channel < numTracked && activityCountdowns[(size_t) channel] > 0;
}

namespace
{
    // True for an empty set too, so a disabled layout is already refused by the first test in
    // isBusesLayoutSupported.
    bool isDiscrete (const juce::AudioChannelSet& set)
    {
        for (auto type : set.getChannelTypes())
            if (type < juce::AudioChannelSet::discreteChannel0)
                return false;

        return true;
    }
}

bool SurroundProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto input = mainChannelSet (layout, true);
    const auto output = mainChannelSet (layout, false);

    if (isDiscrete (input) || isDiscrete (output))
        return false;

    return input == output && ! input.isDisabled();
}

juce::AudioProcessorEditor* SurroundProcessor::createEditor()
{
    return new SurroundEditor (*this);
}

void SurroundProcessor::handleAsyncUpdate()
{
    if (auto* editor = dynamic_cast<SurroundEditor*> (getActiveEditor()))
        editor->rebuildChannels();
}

} // namespace Lumenstation::PluginHost
