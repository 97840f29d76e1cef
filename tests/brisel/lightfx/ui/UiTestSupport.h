#pragma once

#include "../../BriselTestSupport.h"

namespace UiTest
{

using BriselTest::mouseAt;

/** The component and its children painted into a transparent image of its size. */
inline juce::Image paintedImage (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

} // namespace UiTest
