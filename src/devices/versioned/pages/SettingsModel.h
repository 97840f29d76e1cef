#pragma once

#include "devices/versioned/VersionedParameterModel.h"
#include "devices/versioned/pages/SettingsCatalogue.h"
#include "devices/core/params/ParameterState.h"
#include <atomic>
#include <vector>

namespace Lumenstation
{

class AppEnvironment;

/** The parameter values of one generated settings page, held without the page.

    Its table is derived once from the page's catalogue: one row per control in catalogue order
    (which is the order a sync walks), keyed by the control's value-tree key and numbered by its
    command. Values are device values: a slider's number, a text list's value of the chosen item,
    a numbered list's item id less the page's offset; a knob with finer steps keeps its exact
    position (ParameterRow::scale) and the device gets its whole part. The model writes and reads value trees as
    the page always stored them (a slider's number, a list's item text; defaults as the catalogue
    spells them), and sends a parameter's set message when the state says the user edited it. */
class SettingsModel : public VersionedParameterModel,
                      private ParameterState::Listener,
                      private juce::AsyncUpdater
{
public:
    SettingsModel (const PanelCatalogue& catalogue, AppEnvironment* sender);
    ~SettingsModel() override;

    /** The model a catalogue asks for: its own kind, or a generic one. */
    static std::unique_ptr<SettingsModel> create (const PanelCatalogue& catalogue, AppEnvironment* sender);

    /** The table of a catalogue, built on first use and kept for the program's run. */
    static const ParameterTable& tableOf (const PanelCatalogue& catalogue);
    /** The commands of a catalogue's controls in table order: the family's sync order. */
    static std::vector<juce::uint8> syncOrderOf (const PanelCatalogue& catalogue);

    const PanelCatalogue& getCatalogue() const noexcept { return catalogue; }
    const ParameterTable& getTable() const noexcept     { return table; }
    ParameterState& getState() noexcept                 { return state; }
    const ControlSpec& specOf (int index) const         { return *entries[(size_t) index].spec; }
    /** The text sent with a row's messages. */
    const juce::String& descriptionOf (int index) const { return entries[(size_t) index].description; }

    /** The value of a row as the device gets it: cut to the page's value width; 0 for display-only rows. */
    int deviceValue (int index) const;
    /** Sends the row's set message with its current value and the control's description. */
    void send (int index);

    /** The stored value of a slider position, and the slider position of a stored value. */
    int valueOfSlider (int index, double sliderValue) const;
    double sliderValueOf (int index, int value) const;

    int getParameterValue (int command) override;
    void updateParameter (int command, int value, juce::NotificationType notification) override;
    void getValueTree (juce::ValueTree& tree, bool defaults) override;
    void setFromValueTree (const juce::ValueTree& tree, juce::NotificationType notification) override;
    void setDefaults (int scope) override;
    bool isReady() const override { return ready; }
    bool holdsSettings() const override { return filled; }
    void sendAll() override;

protected:
    void parameterEdited (int index, int value) override;
    void parameterChanged (int, int) override { filled = true; }
    AppEnvironment* getSender() const noexcept { return sender; }
    /** The row of a control number; -1 when the table has none. */
    int indexOf (int number) const { return table.indexOfNumber (number); }

private:
    struct Entry
    {
        const ControlSpec* spec;
        juce::String name, description;
    };

    bool isList (int index) const;
    juce::var treeValue (int index, bool wantDefault) const;
    void applyTreeValue (int index, const juce::var& value);
    /** Sends the row's set message once the message thread is free again. */
    void sendLater (int index);
    void handleAsyncUpdate() override;

    const PanelCatalogue& catalogue;
    const ParameterTable& table;
    AppEnvironment* sender;
    std::vector<Entry> entries;
    ParameterState state;
    std::atomic<bool> ready { false };
    bool loadNotifies = false;
    std::atomic<bool> filled { false };
    std::vector<int> pending;

    JUCE_DECLARE_NON_COPYABLE (SettingsModel)
};

} // namespace Lumenstation
