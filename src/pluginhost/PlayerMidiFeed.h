#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <atomic>

namespace Lumenstation::PluginHost
{

/** Stands between the audio device and the graph's player, and hands the on-screen keyboard's
    and the MIDI inputs' messages to the player's collector only while a device runs. The
    collector gets its sample rate when a device starts and is drained only by that device's
    callbacks: without a running device a message would trip the collector's check for a sample
    rate and stay queued with nothing to take it. Register this, not the player, as the audio
    callback; MIDI arrives on the MIDI thread and the message thread, the device calls come from
    the audio thread. */
class PlayerMidiFeed : public juce::AudioIODeviceCallback,
                       public juce::MidiInputCallback,
                       public juce::MidiKeyboardState::Listener
{
public:
    explicit PlayerMidiFeed (juce::AudioProcessorPlayer& playerToFeed) : player (playerToFeed) {}

    bool isDeviceRunning() const noexcept { return running.load(); }

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void audioDeviceError (const juce::String& message) override;
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                           int numSamples, const juce::AudioIODeviceCallbackContext& context) override;

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handleNoteOn (juce::MidiKeyboardState* source, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState* source, int channel, int note, float velocity) override;

private:
    juce::AudioProcessorPlayer& player;
    std::atomic<bool> running { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayerMidiFeed)
};

} // namespace Lumenstation::PluginHost
