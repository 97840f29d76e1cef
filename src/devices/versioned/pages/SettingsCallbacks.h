#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

class SettingsPage;

/** Decides what a change of a settings panel's slider or combo box does: the page's binder hands
    every change here; the value is always stored, and sent as the control's set message unless
    the rules hold it back.

    Nothing is sent while the page is not ready (defaults or a tree are being applied, or the page
    was never filled). A combo-box change is also not sent while the device is busy with a sync
    (status 4); a slider change is held back then only on pages whose rules say so. A change held
    back is not sent later. */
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
