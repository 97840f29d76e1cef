#pragma once

#include "devices/versioned/pages/SettingsCatalogue.h"
#include "widgets/PanelWidget.h"
#include <juce_audio_utils/juce_audio_utils.h>
#include <memory>

namespace Lumenstation
{

class SettingsPage;

/** A settings panel generated from a PanelCatalogue.

    It creates, in table order, each section's title label, each row's label and, per control,
    the control's label and the control itself (a slider or a combo box), names them after the
    catalogue, and lays them out as a column of section titles and rows: each row a 180-pixel
    row label beside a wrapping box of fixed-size controls. It paints each item of its main box
    as a band, alternating dark and lighter grey. Nothing is placed by hand. */
class SettingsPanel : public juce::Component,
                      public finchwork::widgets::PanelWidget
{
public:
    /** One control of the panel with its label and where it comes from in the catalogue. */
    struct Control
    {
        const ControlSpec* spec = nullptr;
        const RowSpec* row = nullptr;
        juce::String name;         // section_row_param
        juce::String description;  // row followed by param: the text sent with its messages
        juce::Label* label = nullptr;
        juce::Slider* slider = nullptr;
        juce::ComboBox* combo = nullptr;
        juce::MidiKeyboardComponent* keyboard = nullptr; // shows the panel's keyboard state; no value
        juce::Label* display = nullptr;      // shows a value the device reports
        juce::TextButton* button = nullptr;

        /** The component laid out for the control; null for a spacer. */
        juce::Component* component() const;
    };

    SettingsPanel (const PanelCatalogue& catalogue, SettingsPage* owner);
    ~SettingsPanel() override;

    /** Registers the page's callbacks object as listener of every shown slider, combo box and
        (when given) button. */
    void addControlListener (juce::Slider::Listener* sliderListener, juce::ComboBox::Listener* comboListener,
                             juce::Button::Listener* buttonListener = nullptr);

    const PanelCatalogue& getCatalogue() const noexcept { return catalogue; }
    SettingsPage* getOwner() const noexcept { return owner; }

    /** The controls in catalogue order. */
    const std::vector<Control>& getControls() const noexcept { return controls; }
    const Control* findControl (int number) const;
    const Control* findControl (const juce::Slider* slider) const;
    const Control* findControl (const juce::ComboBox* combo) const;
    juce::Component* findChild (const juce::String& componentName) const;

    /** Fills a combo box from a comma-separated list (ids from 1 in list order, the double quote
        quoting, items not trimmed) and selects, without notification, the first item whose
        trimmed text is the selected text. */
    static void setComboItems (juce::ComboBox& combo, const juce::String& itemList, const juce::String& selectedText);

    /** The value typed into a slider's text box: a number, with or without the slider's suffix;
        for any other text the current value, so nothing changes and nothing is sent. */
    static double valueFromText (const juce::String& text, const juce::String& suffix, double current);

    /** Predicts the height of a row whose controls wrap at the width limit. */
    static int estimateRowHeight (const juce::FlexBox& controlsBox, double wrapLimit);

    /** The height the items of a box need in lines that wrap at the available width: items are
        taken in order, each with its width and its left and right margins (an item ending exactly
        at the width still fits); the result is the sum over the lines of each line's tallest item
        (its height and its top and bottom margins, cut to a whole number); 0 for no items. */
    static float measureWrappedHeight (const juce::FlexBox& box, float availableWidth);

    const juce::FlexBox& getMainBox() const noexcept { return mainBox; }

    /** The notes a keyboard control of the panel shows (monitor panels feed the device's notes in). */
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }

    void paint (juce::Graphics&) override;
    void resized() override;

    int calculateSize() override;
    int getRequiredHeight() override { return preferredHeight; }
    int getRequiredWidth() override { return preferredWidth; }
    void setPanelSize (int width, int height) override { setSize (width, height); }
    void setPanelBounds (juce::Rectangle<int> bounds) override { setBounds (bounds); }

    static constexpr float rowLabelWidth = 180.0f;

private:
    struct Row
    {
        const RowSpec* spec = nullptr;
        juce::Label* label = nullptr;
        std::vector<size_t> controls;
    };

    struct Section
    {
        juce::Label* title = nullptr;
        std::vector<Row> rows;
    };

    juce::Label* addLabel (const juce::String& componentName, const juce::String& text, bool shown = true);
    void layOutBands();
    void layOutCompact();

    const PanelCatalogue& catalogue;
    SettingsPage* owner;
    juce::FlexBox mainBox;
    int preferredWidth = 200, preferredHeight = 200;
    juce::Colour background { 0xff605e5f };
    juce::MidiKeyboardState keyboardState;  // outlives the keyboard components in children

    std::vector<std::unique_ptr<juce::Component>> children; // in creation order, deleted in reverse
    std::vector<Section> sections;
    std::vector<Control> controls;
    std::vector<std::unique_ptr<juce::FlexBox>> rowBoxes;  // the nested boxes of the last layout

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};

} // namespace Lumenstation
