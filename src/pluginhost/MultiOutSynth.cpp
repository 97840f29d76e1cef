/*
 * Renders a sampler with one synthesiser per MIDI channel and output bus. The constructor creates
 * the synthesisers before it loads the sample, because loadSampleFromStream hands the sound to
 * those that exist. In processBlock each enabled bus gets its own filtered copy of the MIDI and is
 * filled by the synthesiser of the same index. prepareToPlay has to give them the sample rate
 * before they render.
 */
#include "MultiOutSynth.h"
#include "app/look/NamedResources.h"

namespace Lumenstation::PluginHost
{

juce::AudioProcessor::BusesProperties MultiOutSynth::multiOutBuses()
{
    BusesProperties buses;

    for (int i = 0; i < maxMidiChannels; ++i)
        buses.addBus (false, "Output #" + juce::String (i + 1), juce::AudioChannelSet::stereo(), i == 0);

    return buses;
}

MultiOutSynth::MultiOutSynth() : DemoProcessor (multiOutBuses())
{
    formatManager.registerBasicFormats();

    for (int i = 0; i < maxMidiChannels; ++i)
    {
        auto* synth = channelSynths.add (new juce::Synthesiser());

        for (int v = 0; v < voicesPerSynth; ++v)
            synth->addVoice (new juce::SamplerVoice());
    }

    int size = 0;
    if (const auto* data = Resources::getNamedResource ("cello_wav", size); data != nullptr && size > 0)
        loadSampleFromStream (std::make_unique<juce::MemoryInputStream> (data, (size_t) size, false), "wav");
}

void MultiOutSynth::loadSampleFromStream (std::unique_ptr<juce::InputStream> stream, const juce::String& extension)
{
    auto* format = formatManager.findFormatForFileExtension (extension);
    if (format == nullptr)
        return;

    // The reader takes over the stream; with true, the format also deletes it when no reader can
    // be made.
    std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (stream.release(), true));
    if (reader == nullptr)
        return;

    juce::BigInteger notes;
    notes.setRange (0, 126, true);

    // The sound copies the samples out of the reader, so the reader may go when this method ends.
    // Attack and release are 0 s, and at most 10 s of audio are kept.
    juce::SynthesiserSound::Ptr sound = new juce::SamplerSound ("Voice", *reader, notes, 64, 0.0, 0.0, 10.0);

    // Reached only once the new sound exists, so a failed load keeps the old one. Each synthesiser
    // holds at most one sound, at index 0; on the first load there is nothing to remove.
    for (auto* synth : channelSynths)
        synth->removeSound (0);

    sampleSound = sound;

    for (auto* synth : channelSynths)
        synth->addSound (sampleSound);
}

void MultiOutSynth::prepareToPlay (double sampleRate, int)
{
    for (auto* synth : channelSynths)
        synth->setCurrentPlaybackSampleRate (sampleRate);
}

void MultiOutSynth::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The sampler voices add into the block, so it starts silent.
    buffer.clear();

    const auto busCount = getBusCount (false);

    // Buses can be added and removed, so their count may differ from the number of synthesisers.
    for (int i = 0; i < busCount && i < maxMidiChannels; ++i)
    {
        auto busBuffer = getBusBuffer (buffer, false, i);

        // A disabled bus has no channels, and the sampler voice would write to its channel 0.
        if (busBuffer.getNumChannels() == 0)
            continue;

        auto channelMidi = filterMidiForChannel (midi, i + 1);
        channelSynths[i]->renderNextBlock (busBuffer, channelMidi, 0, busBuffer.getNumSamples());
    }
}

juce::MidiBuffer MultiOutSynth::filterMidiForChannel (const juce::MidiBuffer& input, int channel)
{
    juce::MidiBuffer output;

    for (const auto metadata : input)
    {
        if (metadata.numBytes <= 0)
            continue;

        const auto status = (int) metadata.data[0];
        // Status 0x92 gives 2 + 1, channel 3. 0xF8 is a system message and gives 0, which matches
        // none of the channels 1 to 16.
        const int messageChannel = status < 0xF0 ? (status & 0x0F) + 1 : 0;

        if (messageChannel == channel)
            output.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
    }

    return output;
}

juce::AudioProcessorEditor* MultiOutSynth::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool MultiOutSynth::isBusesLayoutSupported (const BusesLayout& layout) const
{
    for (const auto& set : layout.outputBuses)
        if (set != juce::AudioChannelSet::stereo())
            return false;

    // The loop accepts an empty list, so the last check is what demands at least one output.
    return layout.inputBuses.isEmpty() && ! layout.outputBuses.isEmpty();
}

} // namespace Lumenstation::PluginHost
