#pragma once

#include "SineWaveVoice.h"
#include "DemoProcessor.h"
#include <juce_audio_utils/juce_audio_utils.h>

namespace Lumenstation::PluginHost
{

/** The demo instrument with its own editor: an eight-voice sine synthesiser played from MIDI or
    the editor's keyboard, a feedback echo of 12000 samples per channel and an output level, with
    the parameters "gain" and "delay", and a display of the host's transport position. */
class JuceDemoPluginAudioProcessor : public DemoProcessor
{
public:
    static constexpr int echoLength = 12000;
    static constexpr int numVoices = 8;

    JuceDemoPluginAudioProcessor();
    ~JuceDemoPluginAudioProcessor() override;

    const juce::String getName() const override { return "AudioPluginDemo"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    bool acceptsMidi() const override  { return true; }
    bool producesMidi() const override { return true; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void updateTrackProperties (const TrackProperties&) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    /** The position record the editor shows: the last one captured on the audio thread. */
    juce::AudioPlayHead::PositionInfo getLastPosition() const;

    /** The record used when the host gives none: 120 bpm, 4/4, 23.976 fps, at 0, stopped. */
    static juce::AudioPlayHead::PositionInfo initialPosition();

    TrackProperties getTrackProperties() const;

    juce::MidiKeyboardState noteState;
    juce::AudioProcessorValueTreeState parameterState;

    class JuceDemoPluginAudioProcessorEditor;

private:
    template <typename Sample>
    void renderBlock (juce::AudioBuffer<Sample>&, juce::MidiBuffer&, juce::AudioBuffer<Sample>& echo);
    template <typename Sample>
    void applyEcho (juce::AudioBuffer<Sample>&, juce::AudioBuffer<Sample>& echo, float level);
    void captureHostPosition();

    juce::SpinLock hostPositionLock;
    juce::AudioPlayHead::PositionInfo hostPosition;
    juce::AudioBuffer<float> echoBufferFloat;
    juce::AudioBuffer<double> echoBufferDouble;
    int echoPosition = 0;
    juce::Synthesiser demoSynth;
    juce::CriticalSection trackInfoLock;
    TrackProperties trackInfo;

    // Lets a posted editor refresh find out that the processor has gone.
    std::shared_ptr<JuceDemoPluginAudioProcessor*> self = std::make_shared<JuceDemoPluginAudioProcessor*> (this);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceDemoPluginAudioProcessor)
};

/** The transport texts the editor shows. */
juce::String formatTimecode (double seconds);
juce::String formatBarsBeats (double quarterNotes, int numerator, int denominator);

/** Level and echo knobs, the keyboard, and a line with the host's transport position; its
    size is kept in the state's "uiState". */
class JuceDemoPluginAudioProcessor::JuceDemoPluginAudioProcessorEditor
    : public juce::AudioProcessorEditor, private juce::Timer, private juce::Value::Listener
{
public:
    explicit JuceDemoPluginAudioProcessorEditor (JuceDemoPluginAudioProcessor&);
    ~JuceDemoPluginAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    int getControlParameterIndex (juce::Component&) override;
    void hostMIDIControllerIsAvailable (bool) override;
    void timerCallback() override;

    void refreshTrackInfo();
    void showHostPosition (const juce::AudioPlayHead::PositionInfo&);

    juce::Label& getTimecodeLabel() noexcept { return timecodeLabel; }
    juce::Colour getBackdropColour() const noexcept { return backdropColour; }

private:
    void valueChanged (juce::Value&) override;

    JuceDemoPluginAudioProcessor& owner;
    juce::MidiKeyboardComponent keyboard;
    juce::Label timecodeLabel, gainLabel { {}, "Throughput level:" }, delayLabel { {}, "Delay:" };
    juce::Slider levelKnob, echoKnob;
    juce::AudioProcessorValueTreeState::SliderAttachment levelAttachment, echoAttachment;
    juce::Colour backdropColour;
    juce::Value storedWidth, storedHeight;
};

} // namespace Lumenstation::PluginHost
