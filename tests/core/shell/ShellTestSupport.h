#pragma once

#include "core/DeviceManagerFixture.h"

namespace Lumenstation::test
{

/** A PNG of that size, for devices that show pictures. */
inline juce::MemoryBlock makePng (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics (image).fillAll (juce::Colours::orange);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** A scripted device with pictures of kind 0 and 2. */
struct PictureDevice : ScriptedDevice
{
    PictureDevice (const DeviceRegistry::Entry& e, AppEnvironment& s, int w, int h)
        : ScriptedDevice (e, s), png (makePng (w, h)) {}

    int getPictureMode() override { return 1; }
    const char* getPicture (int, int& size) override
    {
        size = (int) png.getSize();
        return static_cast<const char*> (png.getData());
    }

    juce::MemoryBlock png;
};

} // namespace Lumenstation::test
