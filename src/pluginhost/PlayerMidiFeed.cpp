/*
 * Passes audio callbacks on to the player and feeds MIDI from inputs and a keyboard state into the
 * player's message collector. The running flag ties the two together: MIDI is forwarded only
 * between audioDeviceAboutToStart and audioDeviceStopped and is dropped at other times.
 */
#include "PlayerMidiFeed.h"

namespace Lumenstation::PluginHost
{

void PlayerMidiFeed::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    // The player gives the collector the device's rate first.
    player.audioDeviceAboutToStart (device);
    // Set last, because JUCE's collector must have been given a sample rate before messages are
    // added to it.
    running = true;
}

void PlayerMidiFeed::audioDeviceStopped()
{
    // Cleared first, so that MIDI arriving from here on is dropped while the player shuts down.
    running = false;
    player.audioDeviceStopped();
}

void PlayerMidiFeed::audioDeviceError (const juce::String& message)
{
    player.audioDeviceError (message);
}

void PlayerMidiFeed::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                                       int numOutputs, int numSamples,
                                                       const juce::AudioIODeviceCallbackContext& context)
{
    player.audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs, numSamples, context);
}

void PlayerMidiFeed::handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message)
{
    if (running)
        player.getMidiMessageCollector().handleIncomingMidiMessage (source, message);
}

void PlayerMidiFeed::handleNoteOn (juce::MidiKeyboardState* source, int channel, int note, float velocity)
{
    if (running)
        player.getMidiMessageCollector().handleNoteOn (source, channel, note, velocity);
}

void PlayerMidiFeed::handleNoteOff (juce::MidiKeyboardState* source, int channel, int note, float velocity)
{
    if (running)
        player.getMidiMessageCollector().handleNoteOff (source, channel, note, velocity);
}

} // namespace Lumenstation::PluginHost
