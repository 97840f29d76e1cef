#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace Lumenstation::PluginHost
{

/** A sine voice that plays only sounds of the class SoundType. Amplitude is velocity x 0.15;
    a note-off with tail-off starts a release that multiplies the level by 0.99 per sample and
    frees the voice once it falls to 0.005 or below (528 samples); without tail-off the voice
    stops at once. */
template <typename SoundType>
class BasicSineVoice : public juce::SynthesiserVoice
{
public:
    bool canPlaySound (juce::SynthesiserSound* sound) override
    {
        return dynamic_cast<SoundType*> (sound) != nullptr;
    }

    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int) override
    {
        notePhase = 0.0;
        releaseFactor = 0.0;
        noteAmplitude = (double) velocity * 0.15;
        const auto frequency = juce::MidiMessage::getMidiNoteInHertz (midiNoteNumber, 440.0);
        phaseStep = frequency / getSampleRate() * 6.283185307179586;
    }

    void stopNote (float, bool allowTailOff) override
    {
        if (allowTailOff)
        {
            if (releaseFactor == 0.0)
                releaseFactor = 1.0;
        }
        else
        {
            clearCurrentNote();
            phaseStep = 0.0;
        }
    }

    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}

    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override
    {
        if (phaseStep == 0.0)
            return;

        const bool releasing = releaseFactor > 0.0;

        for (int i = startSample; i < startSample + numSamples; ++i)
        {
            auto value = std::sin (notePhase) * noteAmplitude;

            if (releasing)
                value *= releaseFactor;

            for (int channel = output.getNumChannels(); --channel >= 0;)
                output.addSample (channel, i, (float) value);

            notePhase += phaseStep;

            if (releasing)
            {
                releaseFactor *= 0.99;

                if (releaseFactor <= 0.005)
                {
                    clearCurrentNote();
                    phaseStep = 0.0;
                    break;
                }
            }
        }
    }

    using juce::SynthesiserVoice::renderNextBlock;

    double getPhaseStep() const noexcept     { return phaseStep; }
    double getNoteAmplitude() const noexcept { return noteAmplitude; }

private:
    double notePhase = 0.0, phaseStep = 0.0, noteAmplitude = 0.0, releaseFactor = 0.0;
};

/** The sound every sine voice of the demo plug-in with editor plays: all notes, all channels. */
class SineWaveSound : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int) override    { return true; }
    bool appliesToChannel (int) override { return true; }
};

using SineWaveVoice = BasicSineVoice<SineWaveSound>;

} // namespace Lumenstation::PluginHost
