/*
 * Lets a caller pull audio through a device callback without a sound card, and registers that
 * device with JUCE's device manager. open sets channels, rate and block size, start installs the
 * callback, and renderBlocks then runs it on the caller's thread. callbackLock is held for a whole
 * render, so a stop from another thread waits until the render is done before it takes the
 * callback away.
 */
#include "OfflineAudioDevice.h"

namespace Lumenstation::PluginHost
{

OfflineAudioIODevice::OfflineAudioIODevice() : juce::AudioIODevice (deviceName, "Offline") {}

OfflineAudioIODevice::~OfflineAudioIODevice()
{
    close();
}

juce::String OfflineAudioIODevice::open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                                         double rate, int bufferSizeSamples)
{
    // Stops a callback that is still installed before the channels, rate and block size change
    // under it.
    close();
    activeInputs = inputChannels;
    // Drops channels from the third on, as the device has two. With bits 0 to 3 set, the highest
    // is 3 and bits 2 to 5 are cleared; an empty set gives a length of 0.
    activeInputs.setRange (2, activeInputs.getHighestBit() + 1, false);
    activeOutputs = outputChannels;
    activeOutputs.setRange (2, activeOutputs.getHighestBit() + 1, false);
    sampleRate = rate > 0 ? rate : 44100.0;
    blockSize = bufferSizeSamples > 0 ? bufferSizeSamples : getDefaultBufferSize();
    opened = true;
    return {};
}

void OfflineAudioIODevice::close()
{
    stop();
    opened = false;
}

void OfflineAudioIODevice::start (juce::AudioIODeviceCallback* newCallback)
{
    if (! opened || newCallback == nullptr || newCallback == callback)
        return;

    stop();
    // The callback is prepared before it is published, so renderBlocks cannot call it unprepared.
    newCallback->audioDeviceAboutToStart (this);
    const juce::ScopedLock sl (callbackLock);
    callback = newCallback;
}

void OfflineAudioIODevice::stop()
{
    juce::AudioIODeviceCallback* old = nullptr;
    {
        const juce::ScopedLock sl (callbackLock);
        std::swap (old, callback);
    }
    // Called after the lock is released, so the callback's own clean-up does not run under it.
    if (old != nullptr)
        old->audioDeviceStopped();
}

juce::AudioBuffer<float> OfflineAudioIODevice::renderBlocks (int count)
{
    const auto numIns = activeInputs.countNumberOfSetBits();
    const auto numOuts = activeOutputs.countNumberOfSetBits();
    juce::AudioBuffer<float> input (juce::jmax (1, numIns), blockSize), block (juce::jmax (1, numOuts), blockSize);
    // Three blocks of 512 give 1536 samples, with the last block copied to 1024; a negative count
    // gives length 0.
    juce::AudioBuffer<float> result (numOuts, juce::jmax (0, count) * blockSize);
    input.clear();
    result.clear();

    const juce::ScopedLock sl (callbackLock);
    if (callback == nullptr)
        return result;

    for (int i = 0; i < count; ++i)
    {
        // A callback that leaves an output unwritten then gives silence, not the previous block
        // again.
        block.clear();
        callback->audioDeviceIOCallbackWithContext (input.getArrayOfReadPointers(), numIns,
                                                    block.getArrayOfWritePointers(), numOuts, blockSize, {});
        for (int ch = 0; ch < numOuts; ++ch)
            result.copyFrom (ch, i * blockSize, block, ch, 0, blockSize);
    }

    return result;
}

//==============================================================================
juce::StringArray OfflineAudioIODeviceType::getDeviceNames (bool) const
{
    return { OfflineAudioIODevice::deviceName };
}

int OfflineAudioIODeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool) const
{
    return dynamic_cast<OfflineAudioIODevice*> (device) != nullptr ? 0 : -1;
}

juce::AudioIODevice* OfflineAudioIODeviceType::createDevice (const juce::String& outputName, const juce::String& inputName)
{
    // The output name wins if both are given; with neither, the single device is meant.
    const auto wanted = outputName.isNotEmpty() ? outputName : inputName;
    if (wanted.isNotEmpty() && wanted != OfflineAudioIODevice::deviceName)
        return nullptr;
    return new OfflineAudioIODevice();
}

//==============================================================================
juce::String openOfflineDevice (juce::AudioDeviceManager& devices, double sampleRate, int blockSize)
{
    devices.addAudioDeviceType (std::make_unique<OfflineAudioIODeviceType>());
    // Selects the type by name, so it must have been added first.
    devices.setCurrentAudioDeviceType ("Offline", true);
    auto setup = devices.getAudioDeviceSetup();
    setup.outputDeviceName = OfflineAudioIODevice::deviceName;
    setup.sampleRate = sampleRate;
    setup.bufferSize = blockSize;
    setup.useDefaultOutputChannels = true;
    return devices.setAudioDeviceSetup (setup, true);
}

} // namespace Lumenstation::PluginHost
