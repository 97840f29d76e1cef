#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** What the MIDI monitor's and the log monitor's windows share: a document
    window on the desktop (where there is one), filled 0xff323e44, whose
    content gets the whole local area. */
class MonitorWindow : public juce::DocumentWindow
{
public:
    MonitorWindow (const juce::String& title, juce::Colour backgroundColour, int requiredButtons);

    void paint (juce::Graphics&) override;
    void resized() override;
};

} // namespace Lumenstation
