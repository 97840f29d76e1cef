#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

namespace Lumenstation
{

class AppEnvironment;
class Device;

/** The settings page of firmware 1.0.0: every settings control at fixed coordinates on a
    1200 x 1200 surface, named after the control ids of the 1.0.0 descriptor table.

    A change of a combo box or slider sends the setting's value message with an empty
    description, its value computed from the item (or the slider) by the control's rule, unless
    the device is busy or the change was marked as coming from the device (suppressNextSend, a
    one-shot that the next change clears). A combo box with nothing selected sends nothing. The
    CV note and transport rules follow every change. */
class KelpinDeviceSettingsV010000 : public juce::Component,
                                  private juce::ComboBox::Listener,
                                  private juce::Slider::Listener
{
public:
    KelpinDeviceSettingsV010000 (AppEnvironment* sender, Device* device);
    ~KelpinDeviceSettingsV010000() override;

    /** The child with that component name; null when there is none. */
    juce::Component* findChild (const juce::String& name) const;
    /** The twelve transport children that the transport mode shows and hides. */
    std::vector<juce::Component*> transportChildren() const;

    /** The next change is not sent (it comes from the device or a file). */
    bool suppressNextSend = false;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override;
    /** Clears the one-shot and checks the status; true when the change may be sent. */
    bool maySend();

    AppEnvironment* sender;
    Device* device;
    std::vector<std::unique_ptr<juce::Component>> children;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelpinDeviceSettingsV010000)
};

} // namespace Lumenstation
