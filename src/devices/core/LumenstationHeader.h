#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

class Device;
class LumenstationComponent;

/** The bar across the top of the device manager: one button per connected
    device, packed against the right end; clicking a button selects that device
    by the model name the button carries. */
class LumenstationHeader : public juce::Component,
                           private juce::Button::Listener
{
public:
    explicit LumenstationHeader (LumenstationComponent& owner);
    ~LumenstationHeader() override;

    /** Adds a button for the device; the caller lays the list out afterwards. */
    void addDevice (Device* device);
    /** Removes the first button whose text is the model name; nothing when none. */
    void removeDevice (const juce::String& modelName);
    /** Lays the device list out again. */
    void layoutDeviceList();

    int getNumDeviceButtons() const { return buttons.size(); }
    juce::Button* getDeviceButton (int index) const { return buttons[index]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    LumenstationComponent& owner;
    juce::Component deviceList;
    juce::OwnedArray<juce::Button> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumenstationHeader)
};

} // namespace Lumenstation
