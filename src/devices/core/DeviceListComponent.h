#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

class Device;
class LumenstationComponent;

/** The row of device buttons in the header bar: one button per connected
    device, in order of connection, pushed against the right edge and the
    bottom. A click selects the device by the model name its button carries.

    The buttons sit on a strip inside a viewport. While they fit, the strip is
    the list's own size; when they don't, the strip is as wide as the row and
    the list scrolls it horizontally, so every device stays reachable. */
class DeviceListComponent : public juce::Component,
                            public juce::Button::Listener
{
public:
    DeviceListComponent();
    ~DeviceListComponent() override;

    /** Adds a button for the device: an image button showing the device's
        picture of kind 0 when it has pictures, a text button otherwise. The
        caller lays the list out afterwards (resized). */
    void addDevice (Device* device);
    /** Removes the first button whose text is the model name; nothing when none. */
    void removeDevice (const juce::String& modelName);

    void setOwner (LumenstationComponent* newOwner) noexcept { owner = newOwner; }

    int getNumButtons() const noexcept          { return buttons.size(); }
    juce::Button* getButton (int index) const   { return buttons[index]; }

    /** The viewport that scrolls the buttons when they don't fit. */
    juce::Viewport& getViewport() noexcept      { return viewport; }
    /** Whether the buttons need more width than the list has. */
    bool isScrolling() const;

    /** Height of the scroll bar shown while the buttons don't fit. */
    static constexpr int scrollBarThickness = 8;

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override {}
    void resized() override;

    juce::FlexBox deviceLayout;
    LumenstationComponent* owner = nullptr;

private:
    /** The width all buttons need with their margins. */
    int getRowWidth() const;

    juce::Viewport viewport;
    juce::Component strip;
    juce::OwnedArray<juce::Button> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceListComponent)
};

} // namespace Lumenstation
