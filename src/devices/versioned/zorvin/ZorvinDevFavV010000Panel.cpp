/*
 * Describes the favourites panel as data: one section holding the selector and four groups of
 * sixteen pad controls. padGroup() derives a pad's parameter name, label and command from its
 * number, and the command in turn picks the key and the builder. getFavouritesCatalogue()
 * assembles all this once, and the constructor passes the result to SettingsPanel.
 */
#include "devices/versioned/zorvin/ZorvinDevFavV010000Panel.h"
#include "devices/versioned/zorvin/ZorvinPanelSupport.h"

namespace Lumenstation::ZorvinDevFavV010000Types
{

namespace
{
    using ZorvinPanelSupport::keep;
    using ZorvinPanelSupport::keyOf;
    const auto& builders = ZorvinPanelSupport::favouritesBuilders;

    // No minimum or maximum is set, so padKnob keeps the range ControlLook starts with.
    ControlLook look (ControlLook::Type type, float width, float height, float labelRoom)
    {
        ControlLook l;
        l.type = type;
        l.textBoxWidth = 40;
        l.itemWidth = width;
        l.itemHeight = height;
        l.labelRoom = labelRoom;
        return l;
    }

    // The control specs store the addresses of these looks, so they have to live as long as the
    // catalogue; as namespace constants they do.
    const ControlLook noteBox = look (ControlLook::Type::combo, 80.0f, 24.0f, 80.0f);
    const ControlLook modeBox = look (ControlLook::Type::combo, 100.0f, 24.0f, 120.0f);
    const ControlLook padKnob = look (ControlLook::Type::slider, 80.0f, 100.0f, 80.0f);

    /** The label of pad p: "PAD1-A" to "PAD8-A" for pads 1 to 8, "PAD1-B" to "PAD8-B" for 9 to 16. */
    juce::String padLabel (int pad)
    {
        // Pad 11 gives (11 - 1) % 8 + 1 = 3 and lies above 8, hence "PAD3-B".
        return "PAD" + juce::String ((pad - 1) % 8 + 1) + (pad <= 8 ? "-A" : "-B");
    }

    juce::String numbers (int count, int first)
    {
        juce::StringArray values;
        for (int i = 0; i < count; ++i)
            values.add (juce::String (first + i));
        return values.joinIntoString (",");
    }

    /** One group of sixteen pad controls: commands first to first + 15. */
    RowSpec padGroup (const char* id, const char* title, const char* suffix, int first, const ControlLook& padLook,
                      const char* kind, const char* items, const char* values, const char* defaultText)
    {
        // The commands follow the pad number without gaps: with first = 0x30, pad 1 has 0x30 and
        // pad 16 has 0x3f. The four groups start 0x10 apart, so a seventeenth pad would take the
        // first command of the next group.
        RowSpec row { id, title, {} };
        for (int pad = 1; pad <= 16; ++pad)
        {
            const int command = first + pad - 1;
            row.controls.push_back ({ keep ("pad" + juce::String (pad) + suffix), keep (padLabel (pad)), command,
                                      keyOf (command), kind, &padLook, builders().at (command), 0.0,
                                      items, values, defaultText });
        }
        return row;
    }

    PanelCatalogue makeCatalogue()
    {
        // The two lists run in parallel, 128 entries each: the name "C3" and the number 60 both
        // stand at position 61.
        const char* notes = keep (ZorvinDevFavV010000Panel::noteNames());
        const char* noteValues = keep (numbers (128, 0));

        PanelCatalogue catalogue {
            {
                { "fav", "Favourites", {
                    { "SelFavourite", "Select Fav", {
                        { "fav_select", "Fav Select", 0x5f, keyOf (0x5f), "combo_stringlist", &noteBox,
                          builders().at (0x5f), 0.0, "1,2,3,4,5,6,7,8", "0,1,2,3,4,5,6,7", "0" } } },
                    padGroup ("Note", "Note", "_note", 0x00, noteBox, "combo_stringlist", notes, noteValues, "C3"),
                    padGroup ("cc", "Control Change", "_cc", 0x10, padKnob, "slider", "", "", ""),
                    padGroup ("pc", "Program Change", "_pc", 0x20, padKnob, "slider", "", "", ""),
                    padGroup ("pmode", "Mode", "_mode", 0x30, modeBox, "combo_stringlist", "Gate, Toggle", "1,2", "Momentary"),
                } },
            },
            []
            {
                // The lambda is called on the spot, which lets a single rule be changed from its
                // default inside the braced initialiser.
                PageRules rules;
                rules.readyFromStart = true;
                return rules;
            }()
        };
        return catalogue;
    }
}

// The remainder by 12 picks the pitch and the quotient less 2 the octave: note 70 gives 70 % 12 =
// 10, "Bb", and 70 / 12 - 2 = 3, so "Bb3".
juce::String ZorvinDevFavV010000Panel::noteNames()
{
    static const char* const pitches[] = { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B" };
    juce::StringArray names;
    for (int note = 0; note < 128; ++note)
        names.add (juce::String (pitches[note % 12]) + juce::String (note / 12 - 2));
    return names.joinIntoString (",");
}

// Built on the first call and shared by every panel afterwards; the reference stays valid until
// the program ends.
const PanelCatalogue& ZorvinDevFavV010000Panel::getFavouritesCatalogue()
{
    static const PanelCatalogue catalogue = makeCatalogue();
    return catalogue;
}

ZorvinDevFavV010000Panel::ZorvinDevFavV010000Panel (SettingsPage* page)
    : SettingsPanel (getFavouritesCatalogue(), page)
{
}

} // namespace Lumenstation::ZorvinDevFavV010000Types
