#pragma once

#include "KelpinSettings.h"
#include "devices/core/params/ParameterBinder.h"
#include "widgets/PanelViewport.h"
#include "widgets/PanelWidget.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>
#include <vector>

namespace Lumenstation
{

class AppEnvironment;
class Device;

/** The Kelpin's settings panel: every control of the keyboard's settings, built from one table.

    The panel holds 124 children in table order: five section titles, 21 row titles, and per
    control its label (attached on the control's left) and the control (a combo box, a rotary
    slider or a read-out label). Every text, selection and value is set without notification, so
    building the panel sends nothing. It lays its titles and rows out in one column (each row a
    180-pixel title beside a wrapping box of its controls) and paints a band behind each. */
class KpDevSetV010100Panel : public juce::Component,
                            public finchwork::widgets::PanelWidget
{
public:
    enum class Kind { combo, slider, readout };

    /** One control of the table with its label. */
    struct Control
    {
        juce::String name, labelName, labelText;
        Kind kind = Kind::combo;
        int number = -1;            // the setting's command byte; -1 for a read-out
        juce::String description;   // the text sent with its set messages
        juce::Label* label = nullptr;
        juce::ComboBox* combo = nullptr;
        juce::Slider* slider = nullptr;
        juce::Label* readout = nullptr;

        juce::Component* component() const;
    };

    KpDevSetV010100Panel();
    ~KpDevSetV010100Panel() override;

    /** Every child in construction order (titles, row titles, labels and controls). */
    const std::vector<std::unique_ptr<juce::Component>>& getChildrenInOrder() const noexcept { return children; }
    const std::vector<Control>& getControls() const noexcept { return controls; }
    const Control* findControl (int number) const;
    const Control* findControl (const juce::String& name) const;
    juce::Component* findChild (const juce::String& componentName) const;

    /** The twelve transport channel and CC controls with their labels. */
    std::vector<juce::Component*> transportControls() const;

    /** Fills a combo box from a comma-separated list (ids from 1, the double quote quoting) and
        selects, without notification, the first item that is exactly the initial text; no item
        when none is. */
    static void setComboItems (juce::ComboBox& combo, const juce::String& itemText, const juce::String& initialText);

    const juce::FlexBox& getMainBox() const noexcept { return mainFlexBox; }

    void paint (juce::Graphics&) override;
    void resized() override;

    int calculateSize() override;
    int getRequiredHeight() override { return panelHeight; }
    int getRequiredWidth() override  { return panelWidth; }
    void setPanelSize (int width, int height) override { setSize (width, height); }
    void setPanelBounds (juce::Rectangle<int> bounds) override { setBounds (bounds); }

private:
    juce::Label& addLabel (const juce::String& name, const juce::String& text, bool add);

    juce::FlexBox mainFlexBox;
    int panelWidth = 200, panelHeight = 200;
    std::vector<std::unique_ptr<juce::Component>> children;  // deleted in reverse order
    std::vector<Control> controls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KpDevSetV010100Panel)
};

/** The Kelpin's "Settings" page: the panel in a scrolling viewport, its controls bound to the
    implementation's KelpinSettings.

    A control the user changes stores its value and sends the setting's set message with the
    control's description, unless the device is busy (status 4) or sending is not enabled yet.
    Values from the device, a file or the defaults are shown without being sent back; the
    rules that enable the CV note controls and show the transport controls follow the stored
    values, whoever set them. */
class KelpinDeviceSettingsV010100 : public juce::Component,
                           private ParameterState::Listener
{
public:
    KelpinDeviceSettingsV010100 (AppEnvironment* sender, Device* device, KelpinSettings& settings);
    ~KelpinDeviceSettingsV010100() override;

    KpDevSetV010100Panel& getPanel() noexcept { return panel; }

    /** While false (from construction until the settings were first loaded) nothing is sent. */
    void setSendEnabled (bool enabled) noexcept { sendEnabled = enabled; }
    bool isSendEnabled() const noexcept         { return sendEnabled; }

    /** Shows the settings' two read-outs (clock source and BPM). */
    void showReadouts();

    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    void parameterChanged (int index, int value) override;
    void parameterEdited (int index, int value) override;
    void applyRules();

    AppEnvironment* sender;
    Device* device;
    KelpinSettings& settings;
    KpDevSetV010100Panel panel;
    finchwork::widgets::PanelViewport viewport;
    ParameterBinder binder;
    bool sendEnabled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelpinDeviceSettingsV010100)
};

} // namespace Lumenstation
