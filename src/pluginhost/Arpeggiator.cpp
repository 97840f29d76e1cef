/*
 * Collects held notes from the incoming MIDI, drops that MIDI and writes its own step notes
 * instead. A sample counter carried from block to block decides when the next step falls due. Each
 * step first ends the sounding note and then starts the next held one, so at most one note sounds
 * at a time.
 */
#include "Arpeggiator.h"

namespace Lumenstation::PluginHost
{

Arpeggiator::Arpeggiator() : DemoProcessor (BusesProperties())
{
    addParameter (speedParameter = new juce::AudioParameterFloat ({ "speed", 0 }, "Arpeggiator Speed",
                                                                  { 0.0f, 1.0f, 0.01f }, 0.5f));
}

void Arpeggiator::prepareToPlay (double sampleRate, int)
{
    if (soundingNote >= 0)
        pendingNoteOff = soundingNote;

    heldNotes.clearQuick();
    heldNotes.minimiseStorageOverheads();
    stepIndex = 0;
    soundingNote = -1;
    sampleClock = 0;
    arpSampleRate = (float) sampleRate;
}

int Arpeggiator::stepLength() const
{
    // Single precision, in this order, as the step lengths are defined: ceil ((1 - speed + 0.1)
    // x (rate x 0.25)). A rate of 0 (no prepareToPlay) would give 0 and a modulo by zero.
    const float speedValue = speedParameter->get();
    const float length = std::ceil ((1.0f - speedValue + 0.1f) * (arpSampleRate * 0.25f));
    return juce::jmax (1, (int) length);
}

void Arpeggiator::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();
    const auto length = stepLength();

    // A note-on with velocity 0 counts as a release here. The set is sorted and holds a number
    // once, which gives the rising order.
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        if (message.isNoteOn (false))
            heldNotes.add (message.getNoteNumber());
        else if (message.isNoteOff (true))
            heldNotes.removeValue (message.getNoteNumber());
    }

    midi.clear();

    if (pendingNoteOff >= 0)
    {
        midi.addEvent (juce::MidiMessage::noteOff (1, pendingNoteOff, (juce::uint8) 0), 0);
        pendingNoteOff = -1;
    }

    if (sampleClock + numSamples >= length)
    {
        // With a length of 1000, a clock of 900 and a block of 256 the step falls at sample 100,
        // and the clock goes on at 156. When a higher speed shortens the length below the clock,
        // the difference is negative and the step falls at sample 0.
        const auto offset = juce::jmax (0, juce::jmin (length - sampleClock, numSamples - 1));

        if (soundingNote != -1)
        {
            midi.addEvent (juce::MidiMessage::noteOff (1, soundingNote, (juce::uint8) 0), offset);
            soundingNote = -1;
        }

        if (! heldNotes.isEmpty())
        {
            // The modulo keeps the index valid after releases: index 2 with two notes left gives 3
            // % 2 = 1.
            stepIndex = (stepIndex + 1) % heldNotes.size();
            soundingNote = heldNotes[stepIndex];
            midi.addEvent (juce::MidiMessage::noteOn (1, soundingNote, (juce::uint8) 127), offset);
        }
    }

    sampleClock = (sampleClock + numSamples) % length;
}

juce::AudioProcessorEditor* Arpeggiator::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

} // namespace Lumenstation::PluginHost
