#include "KelpinPictures.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <zlib.h>

namespace Lumenstation
{

namespace
{
    // The logo: the model name in the keyboard's colours on a rounded dark badge, with a row of
    // eight step lights under it.
    juce::Image drawLogo (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        const auto badge = juce::Rectangle<float> (0, 0, (float) width, (float) height).reduced (2.0f);
        g.setColour (juce::Colour (0xff2a2828));
        g.fillRoundedRectangle (badge, height * 0.15f);

        auto inner = badge.reduced (height * 0.1f);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (inner.getHeight() * 0.55f, juce::Font::bold));
        g.drawText ("Kelpin", inner.removeFromTop (inner.getHeight() * 0.7f), juce::Justification::centred, false);

        const float cell = inner.getWidth() / 8.0f;
        for (int i = 0; i < 8; ++i)
        {
            g.setColour (i % 4 == 0 ? juce::Colour (0xffffb608) : juce::Colour (0xff9a9898));
            g.fillRoundedRectangle (juce::Rectangle<float> (inner.getX() + i * cell, inner.getY(), cell, inner.getHeight())
                                        .reduced (cell * 0.2f, inner.getHeight() * 0.2f), 2.0f);
        }
        return image;
    }

    // The keyboard from above, in three rows: a display between two pairs of knobs, sixteen
    // step buttons (every fourth lit) under eight sequence buttons, and three octaves of keys.
    juce::Image drawKeys (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        const float w = (float) width, h = (float) height;
        const float margin = h * 0.06f, gap = h * 0.03f;

        juce::Path body;
        body.addRoundedRectangle (margin, margin, w - 2 * margin, h - 2 * margin, h * 0.05f);
        g.setColour (juce::Colour (0xff232122));
        g.fillPath (body);
        g.setColour (juce::Colour (0xff4a4748));
        g.strokePath (body, juce::PathStrokeType (2.0f));

        const float left = 2 * margin, right = w - 2 * margin, span = right - left;
        const float rowTop[] = { 2 * margin, h * 0.3f, h * 0.5f }, rowHeight[] = { h * 0.2f - gap, h * 0.17f, h * 0.5f - 2 * margin };

        // Row 1: knobs, display, knobs.
        const float knob = rowHeight[0] * 0.8f;
        for (float x : { left, left + knob * 1.3f, right - knob * 2.3f, right - knob })
        {
            g.setColour (juce::Colour (0xff8c8a8a));
            g.fillEllipse (x, rowTop[0] + (rowHeight[0] - knob) / 2, knob, knob);
        }
        g.setColour (juce::Colour (0xff0e3b52));
        g.fillRect (juce::Rectangle<float> (left + span * 0.35f, rowTop[0], span * 0.3f, rowHeight[0]));

        // Row 2: the sequence buttons above the step buttons.
        const float button = span / 16.0f;
        for (int i = 0; i < 24; ++i)
        {
            const bool step = i >= 8;
            const float x = left + (step ? i - 8 : i * 2) * button;
            const float y = rowTop[1] + (step ? rowHeight[1] / 2 : 0.0f);
            g.setColour (! step ? juce::Colour (0xff4fa3d9) : (i - 8) % 4 == 0 ? juce::Colour (0xffffb608) : juce::Colour (0xffb0aeae));
            g.fillRect (juce::Rectangle<float> (x, y, step ? button : button * 2, rowHeight[1] / 2).reduced (button * 0.12f));
        }

        // Row 3: 22 white keys with their black keys.
        const float white = span / 22.0f;
        g.setColour (juce::Colour (0xfff0eeee));
        for (int k = 0; k < 22; ++k)
            g.fillRect (left + k * white + 1.0f, rowTop[2], white - 2.0f, rowHeight[2]);
        g.setColour (juce::Colour (0xff141213));
        for (int k = 0; k < 21; ++k)
            if (k % 7 != 2 && k % 7 != 6)
                g.fillRect (left + (k + 0.68f) * white, rowTop[2], white * 0.64f, rowHeight[2] * 0.62f);
        return image;
    }

    /** The picture as PNG data of exactly the given byte count: the encoder's output with a
        comment chunk before the closing chunk making up the difference. Empty when the encoded
        picture is already too large for that. */
    juce::MemoryBlock encode (const juce::Image& image, int wantedBytes)
    {
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (image, png);

        constexpr size_t endChunk = 12, chunkOverhead = 12;
        static const char keyword[] = "Comment";   // with its terminating zero
        const size_t size = png.getDataSize();
        if (size < endChunk || size + chunkOverhead + sizeof (keyword) > (size_t) wantedBytes)
        {
            jassertfalse;
            return {};
        }

        const auto* bytes = static_cast<const juce::uint8*> (png.getData());
        const size_t dataBytes = (size_t) wantedBytes - size - chunkOverhead;

        juce::MemoryBlock chunk;
        chunk.append ("tEXt", 4);
        chunk.append (keyword, sizeof (keyword));
        chunk.setSize (4 + dataBytes, false);
        std::memset (static_cast<char*> (chunk.getData()) + 4 + sizeof (keyword), ' ', dataBytes - sizeof (keyword));
        const auto crc = (juce::uint32) crc32_z (0, static_cast<const Bytef*> (chunk.getData()), chunk.getSize());

        juce::MemoryOutputStream out ((size_t) wantedBytes);
        out.write (bytes, size - endChunk);
        out.writeIntBigEndian ((int) dataBytes);
        out.write (chunk.getData(), chunk.getSize());
        out.writeIntBigEndian ((int) crc);
        out.write (bytes + size - endChunk, endChunk);
        return out.getMemoryBlock();
    }
}

const char* KelpinPictures::get (int kind, int& size)
{
    size = 0;
    if (kind != 0 && kind != 2)
        return nullptr;

    static const juce::MemoryBlock logo = encode (drawLogo (240, 80), logoBytes);
    static const juce::MemoryBlock keys = encode (drawKeys (960, 300), keysBytes);
    const auto& block = kind == 0 ? logo : keys;
    if (block.isEmpty())
        return nullptr;
    size = (int) block.getSize();
    return static_cast<const char*> (block.getData());
}

} // namespace Lumenstation
