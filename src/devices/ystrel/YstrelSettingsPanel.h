#pragma once

#include "YstrelParameterUiCoordinator.h"
#include "YstrelSettingsSection.h"
#include <map>
#include <vector>

namespace Lumenstation
{
class AppEnvironment;
class Device;

/** The part of the keyboard's settings page that binds controls to parameters and lays the
    sections out. Every control shows its parameter through the binder; a user change is stored
    in the state and its Set message sent at once (even when the value did not change). Rules of
    the coordinator enable, disable, show or hide controls by another parameter's value.

    The groups a section is filled with are remembered in order (with the blocks that are painted
    as one box), and every layout replays them at the section's current width. */
class YstrelSettingsPanel : public juce::Component
{
public:
    struct Row
    {
        juce::Label* label = nullptr;   // null: an unlabelled row
        juce::Component* control = nullptr;
    };

    YstrelSettingsPanel (AppEnvironment& sender, Device& device, ParameterState& state);
    ~YstrelSettingsPanel() override;

    void addCaption (YstrelSettingsSection& section, juce::Label& label);
    void addRowLabel (YstrelSettingsSection& section, juce::Label& label);
    void addHeader (YstrelSettingsSection& section, juce::Label& label);
    /** Nothing for a parameter without a row. */
    void addCombo (YstrelSettingsSection& section, juce::ComboBox& combo, int parameter, juce::Label* label,
                   const juce::String& items);
    void addSlider (YstrelSettingsSection& section, juce::Slider& slider, int parameter, juce::Label* label,
                    double interval);
    void addButton (juce::Component& parent, juce::Button& button, std::function<void()> action);
    void addEnableRule (int parameter, int value, juce::Component& component);
    void addShowRule (int parameter, int value, juce::Component& component);

    /** Remembers a group of the section (caption may be null); begin and end bracket a block. */
    void defineGroup (YstrelSettingsSection& section, juce::Label* caption, std::vector<Row> rows);
    void beginBlock (YstrelSettingsSection& section);
    void endBlock (YstrelSettingsSection& section);

    /** Appends one group to the section's current layout: its visible rows in a wrapping flow
        right of the caption; a group without visible rows takes no space and hides its caption. */
    void addGroup (YstrelSettingsSection& section, juce::Label* caption, const std::vector<Row>& rows);
    /** Rebuilds and performs the layout of one section. */
    void layoutSection (YstrelSettingsSection& section);

    /** A control's value: stored (listeners hear a change) and sent as the parameter's Set. */
    void applyControlValue (int parameter, int controlValue);

    const Ystrel::SectionMetrics& getMetrics() const noexcept { return metrics; }
    ParameterState& getState() noexcept { return state; }

protected:
    Ystrel::SectionMetrics metrics;
    AppEnvironment& sender;
    Device& device;
    ParameterState& state;

    // The page's controls, made by the page; they are declared before the binder so that they
    // outlive it (the binder leaves their listener lists when it is destroyed).
    juce::OwnedArray<juce::Label> labels;
    juce::OwnedArray<juce::ComboBox> combos;
    juce::OwnedArray<juce::Slider> sliders;
    juce::OwnedArray<juce::TextButton> buttons;

    Ystrel::ParameterUiBinder binder;
    Ystrel::ParameterUiCoordinator coordinator;

private:
    struct GroupSpec
    {
        juce::Label* caption = nullptr;
        std::vector<Row> rows;
        enum { group, blockStart, blockEnd } kind = group;
    };

    std::map<YstrelSettingsSection*, std::vector<GroupSpec>> groups;
};

} // namespace Lumenstation
