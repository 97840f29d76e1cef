#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

class Device;
class LumenstationComponent;

/** The row of device buttons in the header bar: one button per connected
    device, in order of connection, pushed against the right edge and the
    bottom. A click selects the device by the model name its button carries. */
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

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override {}
    void resized() override;

    juce::FlexBox deviceLayout;
    LumenstationComponent* owner = nullptr;

private:
    juce::OwnedArray<juce::Button> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceListComponent)
};

} // namespace Lumenstation
