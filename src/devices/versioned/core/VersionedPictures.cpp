/*
 * Draws the device pictures at run time and hands out their PNG bytes. get looks a picture up in a
 * cache keyed by model name and kind, and drawPicture fills the entry the first time it is asked
 * for. The cache takes no lock, so calls must stay on one thread.
 */
#include "VersionedPictures.h"
#include <juce_graphics/juce_graphics.h>
#include <map>
#include <vector>

namespace Lumenstation
{

namespace
{
    std::vector<char> drawPicture (const juce::String& modelName, int kind)
    {
        const bool large = kind == 2;
        const int w = large ? 240 : 64;
        const int h = large ? 120 : 64;

        juce::Image image (juce::Image::ARGB, w, h, true);
        {
            // The Graphics object ends with this block, so drawing is finished before the image is
            // encoded below.
            juce::Graphics g (image);
            g.setColour (juce::Colour (0xff323e44));
            g.fillRoundedRectangle (1.0f, 1.0f, (float) w - 2.0f, (float) h - 2.0f, large ? 12.0f : 8.0f);
            g.setColour (juce::Colour (0xffe0c020));
            g.drawRoundedRectangle (1.0f, 1.0f, (float) w - 2.0f, (float) h - 2.0f, large ? 12.0f : 8.0f, 2.0f);
            g.setColour (juce::Colours::white);
            g.setFont (large ? 28.0f : 14.0f);
            g.drawFittedText (large ? modelName : modelName.substring (0, 2), 4, 4, w - 8, h - 8,
                              juce::Justification::centred, 1);
        }

        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        const auto* data = static_cast<const char*> (out.getData());
        return std::vector<char> (data, data + out.getDataSize());
    }
}

const char* VersionedPictures::get (const juce::String& modelName, int kind, int& size)
{
    size = 0;
    if (kind != 0 && kind != 2)
        return nullptr;

    // Kept in plain vectors: they live until the program ends.
    static std::map<juce::String, std::vector<char>> cache;
    // References into a std::map stay valid when entries are added, and a filled vector is not
    // changed again, so a pointer handed out earlier remains good.
    auto& picture = cache[modelName + ":" + juce::String (kind)];
    if (picture.empty())
        picture = drawPicture (modelName, kind);

    size = (int) picture.size();
    return picture.data();
}

} // namespace Lumenstation
