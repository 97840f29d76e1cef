/*
 * Turns a list of rows into labelled controls that edit a pad record's bytes in place. The
 * constructor gives each row one label and one control, so rows, labels and controls share an
 * index that event handling and layout both rely on. An edit finds its record through recordOf and
 * its byte through fieldOf, writes it, then calls report(), which hands the owner the pad index
 * and the primary record. List choices convert between item ids and stored bytes with the offset
 * from itemsOf. The constructors at the end supply just a title, the records, the rows and a
 * height.
 */
#include "BriselPadSettingsView.h"
#include "BriselProtocol.h"

namespace Lumenstation
{

using namespace Brisel;

namespace
{
    // The two sets are children of one component, so they need different radio groups for each to
    // keep its own selection. buttonClicked also uses the group to tell which record a swatch
    // edits.
    constexpr int primaryGroup = 808, secondaryGroup = 404;

    /** Items of a list with their ids; a stored value shows as the item whose id is value + offset. */
    struct ListItems { juce::StringArray texts; juce::Array<int> ids; int offset; };

    // JUCE reserves combo id 0 for "nothing selected", so numbered lists start at id 1 and carry
    // offset 1: octave "0" has id 3 and is stored as 2. The order of the texts therefore fixes the
    // stored values, and inserting an item in the middle would change the meaning of records
    // already written.
    ListItems itemsOf (BriselPadSettingsView::List list)
    {
        using L = BriselPadSettingsView::List;
        auto numbered = [] (const juce::StringArray& texts, int offset)
        {
            ListItems items { texts, {}, offset };
            for (int i = 0; i < texts.size(); ++i)
                items.ids.add (i + 1);
            return items;
        };
        switch (list)
        {
            case L::note:    return numbered ({ "C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B" }, 1);
            case L::octave:  return numbered ({ "-2", "-1", "0", "1", "2", "3", "4", "5", "6", "7" }, 1);
            case L::channel: return numbered ({ "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "Global" }, 1);
            case L::scale:   return numbered ({ "Minor", "Major", "Dorian", "Phrygian", "Mixolydian", "Melodic Minor", "Harmonic Minor",
                                                "Bebop Dorian", "Blues", "Minor Pentatonic", "Hungarian Minor", "Ukrainian Dorian",
                                                "Marva", "Todi", "Whole Tone", "Hirajoshi" }, 1);
            // These ids are the stored values themselves, hence offset 0. They are not
            // consecutive: a stored 3 matches no item and shows an empty box.
            case L::ccMode:  return { { "Gate", "Hold", "Toggle" }, { 1, 2, 4 }, 0 };
        }
        return {};
    }
}

// The primary record must not be null, as its colour is read below. A null second record makes
// settings point at the primary, so recordOf still yields a usable record, and leaves keyboard
// false, which drops the secondary swatches.
BriselPadSettingsView::BriselPadSettingsView (const juce::String& titleText, int pad, PadData* p, PadData* s,
                                              std::vector<Row> rowList, int height)
    : padIndex (pad), primary (p), settings (s != nullptr ? s : p), keyboard (s != nullptr),
      preferredHeight (height), rows (std::move (rowList))
{
    title.setText (titleText, juce::dontSendNotification);
    title.setFont (juce::Font (18.0f));
    addAndMakeVisible (title);

    for (const auto& row : rows)
    {
        auto* label = labels.add (new juce::Label (row.label, row.label));
        addAndMakeVisible (label);
        // For a key row this reads just param2 and goes unused, since that branch takes both bytes
        // from the record itself.
        const int stored = fieldOf (*recordOf (row), row.field);

        if (row.comboName != nullptr)
        {
            auto* combo = new juce::ComboBox (row.comboName);
            const auto items = itemsOf (row.list);
            for (int i = 0; i < items.texts.size(); ++i)
                combo->addItem (items.texts[i], items.ids[i]);
            if (row.list == List::note)   combo->setSelectedId (1, juce::dontSendNotification);
            if (row.list == List::octave) combo->setSelectedId (3, juce::dontSendNotification);
            // A value outside the list leaves the box empty; nothing is written until a choice.
            if (items.ids.contains (stored + items.offset))
                combo->setSelectedId (stored + items.offset, juce::dontSendNotification);
            else
                combo->setSelectedId (0, juce::dontSendNotification);
            combo->addListener (this);
            controls.add (combo);
            addAndMakeVisible (combo);
        }
        else if (row.field == Field::key)
        {
            keyEditor = new KeyEditor();
            auto* record = recordOf (row);
            keyEditor->setKey (record->param1, record->param2);
            // The record pointer is captured by value, so the record has to stay at the same
            // address for as long as the editor can call back.
            keyEditor->onKeyChanged = [this, record] (int key, juce::uint8 modifierBits)
            {
                record->param1 = (juce::uint8) (key & 0xFF);
                record->param2 = modifierBits;
                report();
            };
            controls.add (keyEditor);
            addAndMakeVisible (keyEditor);
        }
        else
        {
            auto* spinner = new BriselNumberSpinner();
            // The stored value is shown before onValueChanged is attached, so filling the spinner
            // has no callback to run and cannot report an edit.
            spinner->setValue (stored, false);
            const auto field = row.field;
            auto* record = recordOf (row);
            spinner->onValueChanged = [this, record, field] (int value)
            {
                // Only the low byte is kept: 255 is stored as it is, 256 would become 0.
                fieldOf (*record, field) = (juce::uint8) (value & 0xFF);
                report();
            };
            spinners.add (spinner);
            controls.add (spinner);
            addAndMakeVisible (spinner);
        }
    }

    colourLabel.setText (keyboard ? "Primary Colour" : "Colour", juce::dontSendNotification);
    addAndMakeVisible (colourLabel);
    removeButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFFFB608));
    removeButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFFFB608));
    removeButton.addListener (this);
    addAndMakeVisible (removeButton);

    buildSwatches (swatches, primaryGroup, primary->colour);
    if (keyboard)
    {
        secondaryLabel.setText ("Secondary Colour", juce::dontSendNotification);
        addAndMakeVisible (secondaryLabel);
        buildSwatches (secondarySwatches, secondaryGroup, settings->colour);
    }
}

BriselPadSettingsView::~BriselPadSettingsView()
{
    // The array also holds spinners and the key editor, so the cast picks out the combo boxes.
    // They are still alive here because controls deletes them after this body has run.
    for (auto* c : controls)
        if (auto* combo = dynamic_cast<juce::ComboBox*> (c))
            combo->removeListener (this);
}

// A swatch starts selected only when its palette colour equals the record's exactly; a colour
// outside the palette leaves the set with no selection.
void BriselPadSettingsView::buildSwatches (juce::OwnedArray<BriselColourButton>& set, int group, juce::uint32 colour)
{
    for (int i = 0; i < (int) briselPadColours.size(); ++i)
    {
        auto* b = set.add (new BriselColourButton ((juce::uint8) i, i == 17));
        b->setRadioGroupId (group);
        b->setToggleState (briselPadColours[(size_t) i] == colour, juce::dontSendNotification);
        b->addListener (this);
        addAndMakeVisible (b);
    }
}

// Returns a reference, so one mapping serves both reading and writing. Both param2 and key end at
// the final return; the key's other byte, param1, is written by the key editor's callback.
juce::uint8& BriselPadSettingsView::fieldOf (PadData& record, Field field)
{
    switch (field)
    {
        case Field::note:    return record.note;
        case Field::octaves: return record.octaves;
        case Field::channel: return record.channel;
        case Field::mode:    return record.mode;
        case Field::param1:  return record.param1;
        case Field::param2:
        case Field::key:     break;
    }
    return record.param2;
}

// Rows made without a combo name have no box to find, so their labels return null here.
juce::ComboBox* BriselPadSettingsView::findCombo (const juce::String& name)
{
    for (auto* c : controls)
        if (auto* combo = dynamic_cast<juce::ComboBox*> (c); combo != nullptr && combo->getName() == name)
            return combo;
    return nullptr;
}

// Passes the primary record even when the edit went to the keyboards' second record, so a handler
// cannot tell from the pointer which of the two changed.
void BriselPadSettingsView::report()
{
    if (onPadChanged)
        onPadChanged (padIndex, primary);
}

void BriselPadSettingsView::comboBoxChanged (juce::ComboBox* combo)
{
    const int index = controls.indexOf (combo);
    // An empty box must not be written: with offset 1, id 0 would give -1 and be stored as 255.
    if (index < 0 || combo->getSelectedId() == 0)
        return;
    const auto& row = rows[(size_t) index];
    // Reverses the constructor's offset: "Global" has id 17 and is stored as 16, while "Toggle"
    // has id 4 and stays 4.
    fieldOf (*recordOf (row), row.field) = (juce::uint8) (combo->getSelectedId() - itemsOf (row.list).offset);
    report();
}

void BriselPadSettingsView::buttonClicked (juce::Button* button)
{
    if (button == &removeButton)
    {
        // The reset would otherwise overwrite the enabled flag with the default, so it is carried
        // across.
        const bool enabled = primary->enabled;
        *primary = PadData();
        primary->enabled = enabled;
        report();
        // The owner replaces (deletes) this view from here on: nothing of it is touched afterwards.
        if (onRemoved)
            onRemoved();
        return;
    }

    // The component ID holds the swatch's palette index. Text without a number reads as 0, which
    // passes the range check, so a button that is no swatch has to be handled before this point,
    // as Remove is.
    const int n = button->getComponentID().getIntValue();
    if (! juce::isPositiveAndBelow (n, (int) briselPadColours.size()))
        return;
    auto* record = button->getRadioGroupId() == secondaryGroup ? settings : primary;
    record->colour = briselPadColours[(size_t) n];
    report();
}

// Places 26-pixel swatches 30 apart and starts odd rows 13 further right, half a swatch, for a
// staggered pattern. At width 200 the first row holds six (x 10 to 160) and the second five (x 23
// to 143). Returns the bottom edge of the last row.
int BriselPadSettingsView::layoutSwatches (juce::OwnedArray<BriselColourButton>& set, int y, int width)
{
    int x = 10, row = 0;
    for (auto* b : set)
    {
        // The second test keeps at least one swatch in each row, as neither starting x, 10 or 23,
        // exceeds 23. Without it a very narrow view would skip rows before placing anything.
        if (x + 30 > width && x > 10 + 13)
        {
            ++row;
            y += 26;
            x = row % 2 == 1 ? 23 : 10;
        }
        b->setBounds (x, y, 26, 26);
        x += 30;
    }
    return y + 26;
}

void BriselPadSettingsView::resized()
{
    const int width = juce::jmax (0, getWidth() - 20);
    int y = 0;
    title.setBounds (10, y, width, 25);
    y += 35;
    // A row takes 25 for the label, the control's height and a gap of 5. With one ordinary row the
    // label is at 35, the control at 60 and the colour label at 90.
    for (int i = 0; i < labels.size(); ++i)
    {
        labels[i]->setBounds (10, y, width, 25);
        const int controlHeight = controls[i] == keyEditor ? 30 : 25;
        controls[i]->setBounds (10, y + 25, width, controlHeight);
        y += 30 + controlHeight;
    }
    colourLabel.setBounds (10, y, width, 25);
    y = layoutSwatches (swatches, y + 25, width);
    if (keyboard)
    {
        secondaryLabel.setBounds (10, y + 5, width, 25);
        layoutSwatches (secondarySwatches, y + 30, width);
    }
    // Anchored to the bottom edge and not to y, so the height a view asks for has to leave room
    // for it below the swatches.
    removeButton.setBounds (10, juce::jmax (0, getHeight() - 25), width, 25);
}

//==============================================================================
using L = BriselPadSettingsView::List;
using F = BriselPadSettingsView::Field;

static juce::String faderTitle (int type)
{
    switch (type)
    {
        case faderV:   return "Vertical Fader";
        case faderVBi: return "Vertical Bipolar Fader";
        case faderH:   return "Horizontal Fader";
        case faderHBi: return "Horizontal Bipolar Fader";
        default:       return "Fader";
    }
}

// The record's type is read before the base constructor runs, so the record must not be null. In
// rows with a null combo name the list entry is a filler that is not read.
BriselFaderSettingsView::BriselFaderSettingsView (int pad, PadData* record)
    : BriselPadSettingsView (faderTitle (record->type), pad, record, nullptr,
                             { { "CC Number", nullptr, L::note, F::param1, false },
                               { "Midi Channel", "FaderChannelCombo", L::channel, F::channel, false } }, 320) {}

DrumGridSettingsView::DrumGridSettingsView (int pad, PadData* record)
    : BriselPadSettingsView ("Drum Grid", pad, record, nullptr,
                             { { "Start Note", "StartNoteCombo", L::note, F::note, false },
                               { "Octave", "OctavesCombo", L::octave, F::octaves, false },
                               { "Midi Channel", "DrumChannelCombo", L::channel, F::channel, false } }, 320) {}

BriselMidiNoteSettingsView::BriselMidiNoteSettingsView (int pad, PadData* record)
    : BriselPadSettingsView ("Midi Note Change", pad, record, nullptr,
                             { { "Note", "NoteCombo", L::note, F::note, false },
                               { "Octave", "OctaveCombo", L::octave, F::octaves, false } }, 300) {}

// Four rows end at 255 (35 + 4 x 55), so the swatches start at 280 and, at the preferred height,
// the Remove button at 395.
BriselCCButtonSettingsView::BriselCCButtonSettingsView (int pad, PadData* record)
    : BriselPadSettingsView ("Control Change", pad, record, nullptr,
                             { { "Mode", "ModeCombo", L::ccMode, F::mode, false },
                               { "CC Number", nullptr, L::note, F::param1, false },
                               { "On Value", nullptr, L::note, F::param2, false },
                               { "Midi Channel", "CCChannelCombo", L::channel, F::channel, false } }, 420) {}

BriselPCButtonSettingsView::BriselPCButtonSettingsView (int pad, PadData* record)
    : BriselPadSettingsView ("Program Change", pad, record, nullptr,
                             { { "PC Number", nullptr, L::note, F::param1, false },
                               { "Midi Channel", "ChannelCombo", L::channel, F::channel, false } }, 320) {}

// The one view here with a key row, so getKeyEditor returns null for the others.
BriselKeyStrokeSettingsView::BriselKeyStrokeSettingsView (int pad, PadData* record)
    : BriselPadSettingsView ("Key Stroke", pad, record, nullptr,
                             { { "Key Combination", nullptr, L::note, F::key, false } }, 320)
{
    // A click on the background takes the focus from the key editor.
    setWantsKeyboardFocus (true);
}

// The row's last flag sends the octave to the second record, while the primary swatches still
// colour the first.
ChromaticKeyboardSettingsView::ChromaticKeyboardSettingsView (int pad, PadData* primaryRecord, PadData* settingsRecord)
    : BriselPadSettingsView ("Chromatic Keyboard", pad, primaryRecord, settingsRecord,
                             { { "Octave", "OctaveCombo", L::octave, F::octaves, true } }, 320) {}

// The scale is kept in the second record's mode byte, from 0 for "Minor" to 15 for "Hirajoshi".
ScaleKeyboardSettingsView::ScaleKeyboardSettingsView (int pad, PadData* primaryRecord, PadData* settingsRecord)
    : BriselPadSettingsView ("Scale Keyboard", pad, primaryRecord, settingsRecord,
                             { { "Root Note", "RootNoteCombo", L::note, F::note, true },
                               { "Octave", "OctaveCombo", L::octave, F::octaves, true },
                               { "Scale", "ScaleCombo", L::scale, F::mode, true } }, 440) {}

} // namespace Lumenstation
