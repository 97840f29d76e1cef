#pragma once

#include "CastelParameters.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
class AppEnvironment;
class Device;

/** The "Device Map" page: a top view of the keyboard with its 64 controls marked. The mouse
    highlights the control under it; a click shows the control's settings panel in a viewport
    below the picture. In the DAW preset (PresetIndex 0) the knobs, faders and most DAW buttons
    cannot be chosen; a preset change clears the selection. */
class CastelDeviceMap : public juce::Component,
                        private ParameterState::Listener
{
public:
    static constexpr int numControls = 64;

    CastelDeviceMap (AppEnvironment& sender, Device& device, ParameterState& state);
    ~CastelDeviceMap() override;

    bool isControlAvailable (int control) const;
    juce::Rectangle<float> getControlBounds (int control) const;
    int getControlAt (juce::Point<float> position) const;
    void selectControl (int control);
    void clearSelection();

    int getHoveredControl() const noexcept  { return hoveredControl; }
    int getSelectedControl() const noexcept { return selectedControl; }
    juce::Component* getShownPanel() const  { return viewport.getViewedComponent(); }
    juce::Rectangle<float> getPictureArea() const noexcept { return pictureArea; }

    /** The keyboard picture (made once). */
    static juce::Image picture();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void parameterChanged (int index, int value) override;

    AppEnvironment& sender;
    Device& device;
    ParameterState& state;
    juce::Rectangle<float> pictureArea;
    int hoveredControl = -1, selectedControl = -1;
    juce::Viewport viewport;

    JUCE_DECLARE_NON_COPYABLE (CastelDeviceMap)
};

} // namespace Lumenstation
