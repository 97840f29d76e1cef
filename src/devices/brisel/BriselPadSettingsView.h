#pragma once

#include "BriselColourButton.h"
#include "BriselDataAdapter.h"
#include "BriselDeviceSideView.h"
#include "BriselKeyEditor.h"
#include "BriselNumberSpinner.h"
#include <functional>

namespace Lumenstation
{

/** The settings view of a placed element: a title, rows of labelled combo boxes and spinners
    that edit fields of the element's record at once, one or two sets of colour swatches and a
    Remove button. Every change is reported through onPadChanged; the owner spreads it over the
    element's pads. The concrete views below only list their rows. The records belong to the
    page's adapter; the view must not outlive them. */
class BriselPadSettingsView : public BriselDeviceSideView, private juce::ComboBox::Listener, private juce::Button::Listener
{
public:
    enum class List { note, octave, channel, ccMode, scale };
    /** key: a key editor writing the key into param1 and the modifier bits into param2. */
    enum class Field { note, octaves, channel, mode, param1, param2, key };

    struct Row
    {
        const char* label;
        const char* comboName;   // null for a spinner or the key editor
        List list;
        Field field;
        bool ofSettings;         // the keyboards' second record
    };

    BriselPadSettingsView (const juce::String& title, int padIndex, Brisel::PadData* primary, Brisel::PadData* settings,
                           std::vector<Row> rows, int preferredHeight);
    ~BriselPadSettingsView() override;

    std::function<void (int, Brisel::PadData*)> onPadChanged;

    int getPreferredHeight() override { return preferredHeight; }
    void resized() override;

    juce::ComboBox* findCombo (const juce::String& name);
    BriselNumberSpinner* getSpinner (int index) { return spinners[index]; }
    KeyEditor* getKeyEditor() noexcept { return keyEditor; }
    juce::OwnedArray<BriselColourButton>& getSwatches() noexcept { return swatches; }
    juce::OwnedArray<BriselColourButton>& getSecondarySwatches() noexcept { return secondarySwatches; }
    juce::TextButton& getRemoveButton() noexcept { return removeButton; }

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void report();
    Brisel::PadData* recordOf (const Row& row) const { return row.ofSettings ? settings : primary; }
    static juce::uint8& fieldOf (Brisel::PadData& record, Field field);
    void buildSwatches (juce::OwnedArray<BriselColourButton>& set, int group, juce::uint32 colour);
    int layoutSwatches (juce::OwnedArray<BriselColourButton>& set, int y, int width);

    const int padIndex;
    Brisel::PadData* primary;
    Brisel::PadData* settings;
    const bool keyboard;
    const int preferredHeight;
    std::vector<Row> rows;
    juce::Label title;
    juce::OwnedArray<juce::Label> labels;
    juce::OwnedArray<juce::Component> controls;
    juce::Array<BriselNumberSpinner*> spinners;
    KeyEditor* keyEditor = nullptr;
    juce::Label colourLabel, secondaryLabel;
    juce::TextButton removeButton { "Remove" };
    juce::OwnedArray<BriselColourButton> swatches, secondarySwatches;
};

#define LUMEN_BRISEL_VIEW(Name) \
    class Name : public BriselPadSettingsView \
    { \
    public: \
        Name (int padIndex, Brisel::PadData* pad); \
    };

LUMEN_BRISEL_VIEW (BriselFaderSettingsView)
LUMEN_BRISEL_VIEW (DrumGridSettingsView)
LUMEN_BRISEL_VIEW (BriselMidiNoteSettingsView)
LUMEN_BRISEL_VIEW (BriselCCButtonSettingsView)
LUMEN_BRISEL_VIEW (BriselPCButtonSettingsView)
LUMEN_BRISEL_VIEW (BriselKeyStrokeSettingsView)

#undef LUMEN_BRISEL_VIEW

class ChromaticKeyboardSettingsView : public BriselPadSettingsView
{
public:
    ChromaticKeyboardSettingsView (int padIndex, Brisel::PadData* primary, Brisel::PadData* settings);
};

class ScaleKeyboardSettingsView : public BriselPadSettingsView
{
public:
    ScaleKeyboardSettingsView (int padIndex, Brisel::PadData* primary, Brisel::PadData* settings);
};

} // namespace Lumenstation
