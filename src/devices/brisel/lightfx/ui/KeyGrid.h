#pragma once

#include "PadLayout.h"
#include "devices/brisel/lightfx/engine/LightSignal.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Lumenstation
{
namespace Brisel
{

/** A pad-controller picture on which the user switches pads on and off in a set of 101 flags
    (numPads, indexed by pad position 0..100). A click inverts the flag of the pad under it, in place; the
    grid never owns the flags and the owner may point it at another set at any time. */
class KeyGrid : public juce::Component
{
public:
    /** Sets every one of the 101 flags and repaints; does nothing without flags. */
    void setAll (bool on);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    bool* keys = nullptr;
    juce::Rectangle<int> area;
    PadRects cells {};
};

/** A pad-controller picture on which the user picks one pad (or none, -1) as a root key. A click
    on the chosen pad clears the choice; onChange follows every change made by a click. */
class RootKeyGrid : public juce::Component
{
public:
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void()> onChange;
    int* rootKeyRef = nullptr;
    juce::Rectangle<int> area;
    PadRects cells {};
};

} // namespace Brisel
} // namespace Lumenstation
