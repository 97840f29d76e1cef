/*
 * Gives the Fennick device its identity, its firmware reader and its picture. The constructor
 * passes the implementation on to the base class, which holds it as imp. The picture is drawn in
 * code rather than loaded, encoded as PNG and handed out from storage kept inside getPicture.
 */
#include "FennickDevice.h"
#include "FennickFirmware.h"
#include "FennickProtocol.h"
#include "devices/core/bootloader/BootloaderFamily.h"
#include <juce_graphics/juce_graphics.h>
#include <vector>

namespace Lumenstation
{

FennickDevice::FennickDevice (std::unique_ptr<FennickDeviceImp> implementation)
    : FamilyDevice (std::move (implementation), FamilyIdentity::of (Fennick::descriptor(), 2).withBootloader (BootloaderFamilies::fennick()))
{
    // Looks at the base class's member, since the parameter has been moved from by now.
    jassert (imp != nullptr);
}

FirmwareMessageReader FennickDevice::getFirmwareMessageReader()
{
    return FennickFirmwareFile::loadFirmwareMessages;
}

namespace
{
    /** The keyboard drawn as a panel over a row of white keys, encoded once as PNG. */
    std::vector<char> drawKeyboard (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        {
            // The inner scope ends the Graphics before the image is encoded below, so the drawing
            // is finished by then.
            juce::Graphics g (image);
            const auto body = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (1.0f);
            g.setColour (juce::Colour (0xff2a2828));
            g.fillRoundedRectangle (body, 6.0f);
            const auto keys = body.withTrimmedTop (body.getHeight() * 0.45f).reduced (4.0f);
            const int numKeys = 14;
            const float keyWidth = keys.getWidth() / (float) numKeys;
            for (int k = 0; k < numKeys; ++k)
            {
                g.setColour (juce::Colours::white);
                // Half a pixel stays free on either side, a one-pixel gap between keys: at width
                // 240 the keys are 230 / 14, about 16.4, apart and 15.4 wide.
                g.fillRect (keys.getX() + (float) k * keyWidth + 0.5f, keys.getY(), keyWidth - 1.0f, keys.getHeight());
            }
            g.setColour (juce::Colour (0xffffb608));
            g.drawFittedText ("FENNICK", body.withHeight (body.getHeight() * 0.45f).toNearestInt(),
                              juce::Justification::centred, 1);
        }

        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        const auto* data = static_cast<const char*> (out.getData());
        return std::vector<char> (data, data + out.getDataSize());
    }
}

// Knows kind 0 (64 x 64) and kind 2 (240 x 120); other kinds give null and size 0. The bytes stay
// owned here, so the caller must not free them.
const char* FennickDevice::getPicture (int kind, int& size)
{
    size = 0;
    if (kind != 0 && kind != 2)
        return nullptr;

    // Drawn on first use and kept until the program ends; message thread only.
    static std::vector<char> small, large;
    auto& picture = kind == 0 ? small : large;
    if (picture.empty())
        picture = kind == 0 ? drawKeyboard (64, 64) : drawKeyboard (240, 120);
    size = (int) picture.size();
    return picture.data();
}

} // namespace Lumenstation
