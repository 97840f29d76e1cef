#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

class SettingsPage;

/** Listens to every slider and combo box of a settings panel and turns a change into the
    control's set message.

    Nothing is sent while the page is not ready (defaults or a tree are being applied, or the page
    was never filled). A combo-box change is also dropped while the device is busy with a sync
    (status 4); a slider change is dropped then only on pages whose rules say so. A dropped change
    is not sent later. */
class SettingsCallbacks : public juce::Component,
                          public juce::ComboBox::Listener,
                          public juce::Slider::Listener
{
public:
    explicit SettingsCallbacks (SettingsPage* owner);
    ~SettingsCallbacks() override;

    void comboBoxChanged (juce::ComboBox* combo) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

protected:
    bool deviceIsBusy() const;

    SettingsPage* owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsCallbacks)
};

} // namespace Lumenstation
