#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace Lumenstation::PluginHost
{

/** An audio device with no hardware behind it: it runs no thread of its own; whoever drives it
    calls renderBlocks, which calls the device's callback block by block and keeps the output.
    Lets the plug-in host run where there is no sound card (tests, headless machines). */
class OfflineAudioIODevice : public juce::AudioIODevice
{
public:
    static constexpr const char* deviceName = "Offline Output";

    OfflineAudioIODevice();
    ~OfflineAudioIODevice() override;

    /** Calls the callback for `count` blocks at the current block size with silent inputs; gives
        the rendered output (every block appended). Nothing is rendered while stopped. */
    juce::AudioBuffer<float> renderBlocks (int count);

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override  { return { "In 1", "In 2" }; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override    { return { 256, 512, 1024 }; }
    int getDefaultBufferSize() override                    { return 512; }

    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                       double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback*) override;
    void stop() override;
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }

    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override     { return sampleRate; }
    int getCurrentBitDepth() override          { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override  { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override  { return 0; }

private:
    juce::CriticalSection callbackLock;
    juce::AudioIODeviceCallback* callback = nullptr;
    bool opened = false;
    double sampleRate = 44100.0;
    int blockSize = 512;
    juce::BigInteger activeInputs, activeOutputs;
};

/** The device type "Offline" with its single device. */
class OfflineAudioIODeviceType : public juce::AudioIODeviceType
{
public:
    OfflineAudioIODeviceType() : juce::AudioIODeviceType ("Offline") {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override;
};

/** Adds the "Offline" type to a device manager and opens its device with its default output
    channels at that rate and block size; the error text, empty on success. */
juce::String openOfflineDevice (juce::AudioDeviceManager&, double sampleRate, int blockSize);

} // namespace Lumenstation::PluginHost
