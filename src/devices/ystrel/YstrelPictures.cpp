/*
 * Draws the keyboard's pictures in code and hands them out as encoded image data. get chooses the
 * size for a kind, and drawKeyboard paints body, pads, knobs and keys in proportion to it. The
 * caller borrows the returned pointer, which refers to static storage, and must not free it.
 */
#include "YstrelPictures.h"
#include <juce_graphics/juce_graphics.h>
#include <vector>

namespace Lumenstation
{

namespace
{
    /** A keyboard seen from above: eight pads and eight knobs over two octaves of keys. */
    std::vector<char> drawKeyboard (int w, int h)
    {
        // The last argument clears the image, so the area around the rounded body stays
        // transparent.
        juce::Image image (juce::Image::ARGB, w, h, true);
        {
            // The inner scope destroys the Graphics, and so finishes the drawing, before the image
            // is encoded.
            juce::Graphics g (image);
            const auto body = juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h).reduced (w * 0.02f, h * 0.08f);
            g.setColour (juce::Colour (0xFF2A2828));
            g.fillRoundedRectangle (body, h * 0.05f);
            g.setColour (juce::Colour (0xFF3D3B3C));
            g.drawRoundedRectangle (body, h * 0.05f, 2.0f);

            auto top = body.reduced (body.getWidth() * 0.04f, body.getHeight() * 0.08f);
            // removeFromTop and removeFromLeft also shrink the rectangle they are called on: top
            // keeps the area for the keys, and controls keeps the right half for the knobs.
            auto controls = top.removeFromTop (top.getHeight() * 0.42f);
            auto pads = controls.removeFromLeft (controls.getWidth() * 0.5f);
            const float cell = pads.getWidth() / 4.0f;

            for (int i = 0; i < 8; ++i)
            {
                // Integer division gives the row and the remainder the column: i = 5 lands in the
                // second row, second column.
                const auto padCell = juce::Rectangle<float> (pads.getX() + (i % 4) * cell, pads.getY() + (i / 4) * pads.getHeight() / 2,
                                                              cell, pads.getHeight() / 2).reduced (cell * 0.12f);
                g.setColour (juce::Colour (0xFFFFB608).withAlpha (0.85f));
                g.fillRoundedRectangle (padCell, cell * 0.08f);

                const auto knobCell = juce::Rectangle<float> (controls.getX() + (i % 4) * cell, controls.getY() + (i / 4) * controls.getHeight() / 2,
                                                              cell, controls.getHeight() / 2);
                const float d = juce::jmin (knobCell.getWidth(), knobCell.getHeight()) * 0.6f;
                g.setColour (juce::Colour (0xFF9A9898));
                g.fillEllipse (knobCell.withSizeKeepingCentre (d, d));
            }

            auto keys = top.withTrimmedTop (top.getHeight() * 0.1f);
            // Two octaves have 14 white keys; the fifteenth is the closing C.
            const int whiteKeys = 15;
            const float kw = keys.getWidth() / whiteKeys;
            for (int k = 0; k < whiteKeys; ++k)
            {
                g.setColour (juce::Colour (0xFFE8E6E6));
                g.fillRect (juce::Rectangle<float> (keys.getX() + k * kw, keys.getY(), kw, keys.getHeight()).reduced (1.0f, 0.0f));
            }
            // Counted from C, white keys 2 and 6 of an octave are E and B, which have no black key
            // on their right.
            for (int k = 0; k < whiteKeys - 1; ++k)
                if (k % 7 != 2 && k % 7 != 6)
                {
                    g.setColour (juce::Colour (0xFF222020));
                    // A width of 0.7 starting at 0.65 centres the black key on the boundary at k +
                    // 1.
                    g.fillRect (keys.getX() + (k + 0.65f) * kw, keys.getY(), kw * 0.7f, keys.getHeight() * 0.6f);
                }
        }

        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        const auto* data = static_cast<const char*> (out.getData());
        return std::vector<char> (data, data + out.getDataSize());
    }
}

const char* YstrelPictures::get (int kind, int& size)
{
    size = 0;
    if (kind != 0 && kind != 2)
        return nullptr;

    // Drawn once and kept until the program ends.
    static const std::vector<char> list = drawKeyboard (640, 360);
    // The first valid request draws both pictures, whichever kind it asks for.
    static const std::vector<char> panel = drawKeyboard (904, 424);
    const auto& picture = kind == 0 ? list : panel;
    size = (int) picture.size();
    return picture.data();
}

} // namespace Lumenstation
