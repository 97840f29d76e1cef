#pragma once

#include "FennickRestoreWaitWindow.h"
#include "FennickSettingsPanel.h"
#include "FennickSettingsSection.h"

namespace Lumenstation
{

/** The Fennick's "Device Settings" page: every parameter that has a control, on the tabs
    "Global", "Knobs", "MIDI Channel" and "CV / Gate", kept in step with the parameter state,
    and the Restore button that asks the device for its factory settings. */
class FennickDeviceSettings : public FennickSettingsPanel,
                              private juce::Button::Listener
{
public:
    FennickDeviceSettings (AppEnvironment* sender, Device* device, ParameterState* state);
    ~FennickDeviceSettings() override;

    void resized() override;

    // Layout metrics
    float contentWidth = 0.0f, rowsWidth = 0.0f;
    static constexpr float headingWidth = 150.0f, labelWidth = 140.0f, controlWidth = 128.0f;
    static constexpr float headingHeight = 26.0f, labelHeight = 26.0f, controlHeight = 26.0f;
    static constexpr int sliderTextBoxWidth = 72;
    static constexpr float labelGap = 10.0f;
    const juce::FlexItem::Margin rowMargin { 4.0f, 12.0f, 4.0f, 0.0f };

    /** Lays a section's groups out at its current size. */
    void layoutSection (FennickSettingsSection& section);

    /** Asks to confirm, sends the factory restore and waits for the device's answer. */
    void startFactoryRestore();
    bool isRestorePending() const noexcept { return restoreWaitWindow != nullptr; }
    /** The device confirmed the restore (or is gone): the wait window closes. */
    void closeRestoreWaitWindow();
    /** How long the wait window waits for the device (tests shorten it). */
    void setRestoreTimeoutMs (int ms) noexcept { restoreTimeoutMs = ms; }

    juce::TabbedComponent& getTabs() noexcept                      { return tabs; }
    FennickSettingsSection& getSection (int index)                 { return *sections[index]; }
    FennickSettingsViewport& getViewport (int index)               { return *viewports[index]; }
    juce::TextButton& getRestoreButton() noexcept                  { return restoreButton; }

private:
    struct Row
    {
        juce::Label* label;
        juce::Component* control;
    };

    struct Group
    {
        juce::Label* heading;   // null: an empty heading cell
        std::vector<Row> rows;
        juce::FlexBox::AlignItems align = juce::FlexBox::AlignItems::flexStart;
        bool beginsMergedPanel = false, endsMergedPanel = false;
    };

    void buttonClicked (juce::Button*) override;
    void restoreGaveUp();

    juce::Label& heading (int tab, const juce::String& name, const juce::String& text);
    juce::Label& rowLabel (int tab, const juce::String& name, const juce::String& text);
    juce::ComboBox& combo (int tab, const juce::String& name, int parameter, const juce::StringArray& items);
    juce::Slider& slider (int tab, const juce::String& name, int parameter);
    /** A labelled row of the parameter's control, named after the label. */
    Row comboRow (int tab, const juce::String& labelName, const juce::String& text, int parameter, const juce::StringArray& items);
    Row sliderRow (int tab, const juce::String& labelName, const juce::String& text, int parameter);
    void addGroup (FennickSettingsSection& section, const Group& group);

    void buildGlobalTab();
    void buildKnobsTab();
    void buildChannelTab();
    void buildCvGateTab();

    juce::OwnedArray<FennickSettingsSection> sections;
    juce::OwnedArray<FennickSettingsViewport> viewports;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    std::vector<Group> plans[4];
    juce::OwnedArray<juce::Label> labels;
    juce::OwnedArray<juce::ComboBox> combos;
    juce::OwnedArray<juce::Slider> sliders;
    std::unique_ptr<FennickRestoreWaitWindow> restoreWaitWindow;
    int restoreTimeoutMs = FennickRestoreWaitWindow::defaultTimeoutMs;
    juce::TextButton restoreButton { "Restore" };
};

} // namespace Lumenstation
