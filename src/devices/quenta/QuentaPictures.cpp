/*
 * Draws a picture of the controller at run time and hands it out as PNG bytes in two sizes. The
 * drawing is rendered into memory blocks that are kept for the life of the program.
 */
#include "QuentaPictures.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

namespace
{
    // A top view of the controller: a dark body, four rows of eight encoders, two rows of eight
    // buttons and the two foot-switch sockets.
    juce::MemoryBlock draw (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        const auto body = juce::Rectangle<float> (0, 0, (float) width, (float) height).reduced (width * 0.03f);
        g.setColour (juce::Colour (0xff2a2828));
        g.fillRoundedRectangle (body, width * 0.04f);
        g.setColour (juce::Colour (0xff3d3b3c));
        g.drawRoundedRectangle (body, width * 0.04f, 1.0f);

        // Nine cells across put the eight columns at 1 to 8 cells from the body's left edge. At
        // width 360 the body is 338.4 wide, a cell 37.6 and an encoder radius 11.28.
        const float cell = body.getWidth() / 9.0f;
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 8; ++col)
            {
                const auto centre = body.getTopLeft() + juce::Point<float> (cell * (col + 1), body.getHeight() * (row + 1) / 7.0f);
                const float r = cell * (row < 4 ? 0.3f : 0.25f);
                g.setColour (row < 4 ? juce::Colour (0xff9a9898) : juce::Colour (0xffffb608));
                if (row < 4)
                    g.fillEllipse (centre.x - r, centre.y - r, 2 * r, 2 * r);
                else
                    g.fillRoundedRectangle (centre.x - r, centre.y - r, 2 * r, 2 * r, r * 0.3f);
            }

        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }
}

const char* QuentaPictures::get (int kind, int& size)
{
    size = 0;
    if (kind != 0 && kind != 2)
        return nullptr;

    // Both sizes are drawn on the first valid request, whichever kind it asks for. The blocks keep
    // ownership of the bytes, so callers must not free the pointer.
    static const juce::MemoryBlock small = draw (90, 60), large = draw (360, 240);
    const auto& block = kind == 0 ? small : large;
    size = (int) block.getSize();
    return static_cast<const char*> (block.getData());
}

} // namespace Lumenstation
