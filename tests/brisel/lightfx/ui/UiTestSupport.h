#pragma once

#include "../../BriselTestSupport.h"
#include "devices/brisel/lightfx/engine/OperationCatalogue.h"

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

/** A chain of new operations by display name. */
inline std::unique_ptr<Lumenstation::Brisel::Chain> chainOf (std::initializer_list<const char*> names)
{
    auto chain = std::make_unique<Lumenstation::Brisel::Chain>();
    for (auto* n : names)
        chain->add (Lumenstation::Brisel::createDevice (n));
    return chain;
}

/** The display names of a chain's operations, in order. */
inline juce::StringArray namesIn (const Lumenstation::Brisel::Chain& chain)
{
    juce::StringArray names;
    for (auto& d : chain.devices)
        names.add (d->name);
    return names;
}

} // namespace UiTest
