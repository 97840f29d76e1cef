/*
 * Draws the pad controller, turns mouse input into edits of a layout, and moves that layout to and
 * from preset files and the device. The adapter holds the real data, and refreshFromAdapter copies
 * colours, enabled flags and types into the entries that painting and hit tests read. Bounds come
 * separately, from resized through layoutController. One index space runs through hover, selection
 * and painting: pads 0-63, mode buttons 64-71, function buttons 72-79. Settings views work
 * directly on adapter records, so code that swaps or rewrites the layout also calls deselect,
 * which removes the view, and then repaints.
 */
#include "BriselCustomMode.h"
#include "BriselColorSelectorDialog.h"
#include "BriselControllerLayout.h"
#include "BriselPadSettingsView.h"
#include "BriselPresetFile.h"
#include "BriselPresetModes.h"
#include "BriselProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include "platform/DesktopWindows.h"
#include "platform/DialogLayer.h"
#include "platform/SaveUnderExtension.h"

namespace Lumenstation
{

namespace
{
    // conflictColour has alpha 0x80, so a pad's own colour still shows through the tint laid over
    // it.
    constexpr juce::uint32 offColour = 0xFF333333, modeOnColour = 0xFF80D0FF,
                           selectedColour = 0xFF1976D2, hoverColour = 0xFFFFEB3B, dropColour = 0xFF4CAF50,
                           conflictColour = 0x80FF3333;

    // Left and top edges belong to the rectangle, right and bottom do not: x = 10 with width 20
    // covers 10 to 29. Adjoining cells thus do not both claim a point, and an empty rectangle
    // contains none.
    bool containsPoint (juce::Rectangle<int> r, juce::Point<int> p)
    {
        return r.getX() <= p.x && p.x < r.getRight() && r.getY() <= p.y && p.y < r.getBottom();
    }

    // The size stops at zero when a cell is too small: 4 pixels wide shrunk by 3 gives width 0,
    // not -2. The corner still moves by the full amount.
    juce::Rectangle<int> shrunk (juce::Rectangle<int> r, int by)
    {
        return { r.getX() + by, r.getY() + by, juce::jmax (0, r.getWidth() - 2 * by), juce::jmax (0, r.getHeight() - 2 * by) };
    }

    bool isVerticalFader (int type)   { return type == Brisel::faderV || type == Brisel::faderVBi; }
    // A scale keyboard counts here because, like a horizontal fader, it fills one row of the grid.
    bool isRowElement (int type)      { return type == Brisel::faderH || type == Brisel::faderHBi || type == Brisel::scaleKeyboard; }

    /** The pads of rows [firstRow, lastRow] and columns [firstColumn, lastColumn], clamped to the grid. */
    std::vector<int> block (int firstRow, int rows, int firstColumn, int columns)
    {
        // The second and fourth arguments are counts, not last indexes. block (6, 4, 0, 8) stops
        // at the grid's edge and gives rows 6 and 7, which is 16 pads; cells at negative rows or
        // columns are skipped.
        std::vector<int> pads;
        for (int r = firstRow; r < juce::jmin (8, firstRow + rows); ++r)
            for (int c = firstColumn; c < juce::jmin (8, firstColumn + columns); ++c)
                if (r >= 0 && c >= 0)
                    pads.push_back (r * 8 + c);
        return pads;
    }
}

//==============================================================================
BriselCustomMode::BriselCustomMode (AppEnvironment* s, Device* d)
    : sender (s), device (d), adapter (std::make_unique<CustomMode>()), customSync (s)
{
    // Fills the entries from the new adapter so that the first paint and hit test already match
    // the layout. The toolbar and global settings it also updates are members, built before this
    // body runs.
    refreshFromAdapter();

    addAndMakeVisible (toolbar);
    // These callbacks capture this without a guard, which relies on the toolbar being a member
    // that is destroyed along with the page.
    toolbar.onPresetSelected = [this] (int index) { presetSelected (index); };
    toolbar.onReset = [this] { resetPreset(); };
    toolbar.onImport = [this] { importPreset(); };
    toolbar.onExport = [this] { exportPreset(); };
    toolbar.onColourClicked = [this] { openColourSelector(); };

    addAndMakeVisible (padSettingsPanel);
    // Brightness goes straight to the device. It is not stored in the layout and does not count as
    // an unsaved change.
    padSettingsPanel.onBrightnessChanged = [this] (int value) { sendBrightness (value); };

    addAndMakeVisible (globalSettings);
    globalSettings.saveButton.onClick = [this] { saveToDevice(); };

}

BriselCustomMode::~BriselCustomMode()
{
    // start was handed a raw pointer to the adapter, so the sync is stopped while that object
    // still exists.
    customSync.stop();
}

//==============================================================================
void BriselCustomMode::resized()
{
    // Leaves a 10 pixel margin, then a right-hand column of up to 240 pixels and a 10 pixel gap.
    // For 1000 x 700: W = 980, H = 680, S = 240, L = 730, so the right column starts at x = 750,
    // with the global settings at y = 520 and a 500 pixel high pad panel above. The jmin and jmax
    // terms keep sizes from going negative in a small window; below 240 pixels of usable width, L
    // becomes 0.
    const int w = getWidth(), h = getHeight();
    const int W = juce::jmax (w - 20, 0), H = juce::jmax (h - 20, 0);
    const int S = juce::jmin (W, 240);
    const int L = (W - S) - juce::jmin (W - S, 10);
    const int G = juce::jmin (H, 170);

    globalSettings.setBounds (10 + (W - S), 10 + H - G, S, G);
    padSettingsPanel.setBounds (10 + (W - S), 10, S, (H - G) - juce::jmin (H - G, 10));

    const int T = juce::jmin (H, 85);
    toolbar.setBounds (10, 10, L, T);

    // The controller gets what is left under the toolbar. deviceArea must be set before
    // layoutController, which computes the cells from it.
    deviceArea = BriselControllerLayout::fitArea ({ 10, 10 + T, L, H - T });
    layoutController();
}

void BriselCustomMode::layoutController()
{
    // Translates between two numberings. LEDs count nine to a pad row, because the right-hand
    // button is included, while padEntries count eight: pad 0 is LED 8, but pad 8 is LED 17.
    // Entries 0-7 of buttonEntries are the top row and 8-15 the right-hand column.
    const auto cells = BriselControllerLayout::lightBounds (deviceArea);
    for (int i = 0; i < 8; ++i)
        buttonEntries[(size_t) i].bounds = cells[(size_t) BriselControllerLayout::ledAt (0, i)];

    for (int row = 0; row < 8; ++row)
    {
        for (int column = 0; column < 8; ++column)
            padEntries[(size_t) (row * 8 + column)].bounds = cells[(size_t) BriselControllerLayout::ledAt (row + 1, column)];
        buttonEntries[(size_t) (8 + row)].bounds = cells[(size_t) BriselControllerLayout::ledAt (row + 1, 8)];
    }
}

//==============================================================================
int BriselCustomMode::getButtonIndexAt (juce::Point<int> point) const
{
    // Buttons are tested before pads, so a button wins wherever the enlarged cells overlap.
    // Disabled entries are passed over and the search goes on.
    for (int i = 0; i < 16; ++i)
    {
        const auto& e = buttonEntries[(size_t) i];
        if (e.enabled && containsPoint (e.bounds, point))
            return firstModeButtonIndex + i;
    }

    for (int i = 0; i < 64; ++i)
    {
        const auto& e = padEntries[(size_t) i];
        // Empty pads do not count as hits, so a click on one reaches mouseDown as -1 and clears
        // the selection.
        if (e.enabled && e.type != Brisel::emptyPad && containsPoint (e.bounds, point))
            return i;
    }
    return -1;
}

int BriselCustomMode::getPadIndexAt (juce::Point<int> point) const
{
    for (int i = 0; i < 64; ++i)
        if (containsPoint (padEntries[(size_t) i].bounds, point))
            return i;
    return -1;
}

//==============================================================================
void BriselCustomMode::refreshFromAdapter()
{
    // Copies what is drawn but leaves bounds alone and does not repaint the page; callers do that
    // after their other changes. Call it whenever the adapter is replaced or rewritten, since
    // showPadSettings picks its view by the type held in the entries.
    if (adapter == nullptr)
        return;

    for (int i = 0; i < 8; ++i)
    {
        const auto& mode = adapter->getModeButton (i);
        auto& e = buttonEntries[(size_t) i];
        e.colour = mode.function == 1 ? modeOnColour : offColour;
        e.enabled = mode.enabled;

        const auto& function = adapter->getFunctionButton (i);
        auto& f = buttonEntries[(size_t) (8 + i)];
        f.colour = function.colour;
        f.enabled = function.enabled;
    }

    for (int i = 0; i < 64; ++i)
    {
        const auto& pad = adapter->getPad (i);
        auto& e = padEntries[(size_t) i];
        e.colour = pad.colour;
        e.enabled = pad.enabled;
        e.type = pad.type;
    }

    // The layout's default channel reaches an upload through this selector, because saveToDevice
    // reads the selector and not the adapter. Listeners are told later, from the message loop,
    // after this method has returned.
    globalSettings.channelSelector.setSelectedItemIndex (adapter->getDefaultChannelIndex(), juce::sendNotificationAsync);
    // The toolbar has one swatch for 64 pads, so pad 0 supplies its colour even when a layout
    // gives other pads different on colours.
    toolbar.colourButton.buttonColour = adapter->getPad (0).onColour;
    toolbar.colourButton.repaint();
}

void BriselCustomMode::updateHoverPad (juce::Point<int> point)
{
    const int index = getButtonIndexAt (point);
    // Mouse moves arrive in quick succession, so the page is repainted just when the hovered item
    // changes.
    if (index != hoverIndex)
    {
        hoverIndex = index;
        repaint();
    }
}

void BriselCustomMode::mouseMove (const juce::MouseEvent& e)  { updateHoverPad (e.getPosition()); }
void BriselCustomMode::mouseEnter (const juce::MouseEvent& e) { updateHoverPad (e.getPosition()); }

void BriselCustomMode::mouseExit (const juce::MouseEvent&)
{
    if (hoverIndex != -1)
    {
        hoverIndex = -1;
        repaint();
    }
}

void BriselCustomMode::mouseDown (const juce::MouseEvent& e)
{
    // Clicks take one of three routes: a mode button toggles, a pad is selected and its settings
    // shown, and a point on the controller that hits nothing clears the selection. Function
    // buttons and clicks outside deviceArea change nothing.
    const int index = getButtonIndexAt (e.getPosition());

    if (index >= firstModeButtonIndex && index < firstFunctionButtonIndex)
    {
        const int button = index - firstModeButtonIndex;
        auto& clicked = adapter->getModeButton (button);
        // The new value and the group are worked out before the loop, which also writes to the
        // clicked button. Testing clicked.function inside the loop would flip the result halfway
        // through the group.
        const int value = clicked.function == 0 ? 1 : 0;
        const int group = clicked.group;

        for (int i = 0; i < 8; ++i)
        {
            auto& mode = adapter->getModeButton (i);
            // Group 0 means ungrouped, so such a button changes alone. With groups 1, 1, 0, a
            // click on the first button, when its function is 0, sets the first two to 1 and
            // leaves the third as it was.
            if (i == button || (group != 0 && mode.group == group))
            {
                mode.function = value;
                buttonEntries[(size_t) i].colour = value == 1 ? modeOnColour : offColour;
            }
        }
        unsavedChanges = true;
        repaint();
    }
    else if (juce::isPositiveAndBelow (index, 64))
    {
        selectedPad = index;
        repaint();
        showPadSettings (index);
    }
    else if (index == -1 && containsPoint (deviceArea, e.getPosition()))
    {
        deselect();
        repaint();
    }
}

void BriselCustomMode::deselect()
{
    // Clears the selection and has the panel delete its current view. It must not run inside one
    // of that view's own callbacks, which is why showPadSettings defers it. Repainting is left to
    // the caller.
    selectedPad = -1;
    padSettingsPanel.showPlaceHolder();
}

void BriselCustomMode::parentHierarchyChanged()
{
    updateTooltipWindow();

    // This hook also runs when the page is taken out of its parent, which the first test filters
    // out. Because a change further up the hierarchy triggers it too, the message may be sent more
    // than once.
    if (getParentComponent() != nullptr && device != nullptr && sender != nullptr
        && device->getStatus() == DeviceStatus::DEVICE_READY)
        sender->sendToMidiOutputs (makeBriselSysex (BriselCommand::programMode, 0, false), "Exit Program Mode");
}

void BriselCustomMode::visibilityChanged()
{
    updateTooltipWindow();
}

void BriselCustomMode::updateTooltipWindow()
{
    // isShowing depends on the parents as well as on this component, so both the hierarchy and the
    // visibility hooks come here. Repeated calls are harmless: an existing window is kept, and a
    // missing one is created with a 600 ms delay before tips appear.
    if (! isShowing())
        tooltipWindow.reset();
    else if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (this, 600);
}

void BriselCustomMode::sendBrightness (int value)
{
    // MIDI data bytes have 7 bits, so the value is limited before the cast. Without the limit, 300
    // would wrap to 44 and 200 would set the high bit.
    if (sender != nullptr)
        sender->sendToMidiOutputs (makeBriselSysex (BriselCommand::brightness, (juce::uint8) juce::jlimit (0, 127, value), false), "");
}

//==============================================================================
void BriselCustomMode::paint (juce::Graphics& g)
{
    // Later layers cover earlier ones: body, buttons and pads, then element outlines, conflict
    // tints and the drum grid's drop outline. Before the page has room for the controller, just
    // the background is painted.
    BriselControllerLayout::paintPageAndBody (g, getLocalBounds(), deviceArea);
    if (deviceArea.isEmpty())
        return;

    for (int i = 0; i < 8; ++i)
        paintEntry (g, buttonEntries[(size_t) i], firstModeButtonIndex + i);

    if (hoverIndex >= firstModeButtonIndex && hoverIndex < firstFunctionButtonIndex)
    {
        // A missing adapter gives group 0, which skips the block below and its use of the adapter.
        const int group = adapter != nullptr ? adapter->getModeButton (hoverIndex - firstModeButtonIndex).group : 0;
        if (group != 0)
        {
            juce::Rectangle<int> united;
            // The first enabled member replaces the empty rectangle and the rest extend it. The
            // result is one box round the group, including whatever lies between its members.
            for (int i = 0; i < 8; ++i)
                if (buttonEntries[(size_t) i].enabled && adapter->getModeButton (i).group == group)
                    united = united.isEmpty() ? buttonEntries[(size_t) i].bounds : united.getUnion (buttonEntries[(size_t) i].bounds);
            g.setColour (juce::Colour (hoverColour));
            g.drawRoundedRectangle (united.expanded (2).toFloat(), 4.0f, 2.0f);
        }
    }

    for (int i = 0; i < 8; ++i)
        paintEntry (g, buttonEntries[(size_t) (8 + i)], firstFunctionButtonIndex + i);
    for (int i = 0; i < 64; ++i)
        paintEntry (g, padEntries[(size_t) i], i);

    outlineElements (g);

    for (int line : { conflictColumn, conflictRow })
    {
        if (line == -1)
            continue;
        g.setColour (juce::Colour (conflictColour));
        for (int i = 0; i < 8; ++i)
        {
            const int pad = line == conflictColumn ? i * 8 + conflictColumn : conflictRow * 8 + i;
            // Empty pads stay untinted, so the tint marks pads that already hold an element.
            if (juce::isPositiveAndBelow (pad, 64) && padEntries[(size_t) pad].type != Brisel::emptyPad)
                g.fillRoundedRectangle (shrunk (padEntries[(size_t) pad].bounds, 3).toFloat(), 3.0f);
        }
    }

    // gridHighlight is the top-left pad of a 4 x 4 area, cut off at the grid's edge: 37 is row 4,
    // column 5, so the outline covers columns 5-7.
    if (juce::isPositiveAndBelow (gridHighlight, 64))
        outlineUnion (g, block (gridHighlight / 8, 4, gridHighlight % 8, 4), dropColour);
}

void BriselCustomMode::outlineUnion (juce::Graphics& g, const std::vector<int>& pads, juce::uint32 colour)
{
    // Draws one bounding box, not separate pad outlines, which suits the solid blocks passed in.
    // With no pads, or cells shrunk to nothing, it draws nothing.
    juce::Rectangle<int> united;
    for (int pad : pads)
    {
        const auto r = shrunk (padEntries[(size_t) pad].bounds, 1);
        united = united.isEmpty() ? r : united.getUnion (r);
    }
    if (united.isEmpty())
        return;
    g.setColour (juce::Colour (colour));
    g.drawRoundedRectangle (united.toFloat(), 4.0f, 2.0f);
}

void BriselCustomMode::outlineElements (juce::Graphics& g)
{
    // Outlines whole elements, while paintEntry outlines single pads. Within each kind of element
    // the selected one is drawn before the hovered one, so the hover colour ends up on top when
    // both are the same element.
    const int hovered = juce::isPositiveAndBelow (hoverIndex, 64) ? hoverIndex : -1;
    const int selected = juce::isPositiveAndBelow (selectedPad, 64) ? selectedPad : -1;
    auto typeOf = [this] (int pad) { return pad < 0 ? -1 : padEntries[(size_t) pad].type; };
    // Drum grids and chromatic keyboards store their anchor pad in param1. A grid with param1 = 36
    // is outlined over rows 4-7 and columns 4-7, whichever of its pads is hovered.
    auto anchorOf = [this] (int pad) { return adapter != nullptr ? (int) adapter->getPad (pad).param1 : 0; };

    // Faders span the full grid in one direction: for pad 19 (row 2, column 3), a vertical fader
    // outlines column 3 and a horizontal one row 2.
    auto faders = [&] (int pad, juce::uint32 colour)
    {
        const int t = typeOf (pad);
        if (isVerticalFader (t))
            outlineUnion (g, block (0, 8, pad % 8, 1), colour);
        else if (t == Brisel::faderH || t == Brisel::faderHBi)
            outlineUnion (g, block (pad / 8, 1, 0, 8), colour);
    };
    faders (selected, selectedColour);
    faders (hovered, hoverColour);

    for (auto [pad, colour] : { std::pair { selected, selectedColour }, std::pair { hovered, hoverColour } })
        if (typeOf (pad) == Brisel::drumGrid)
            outlineUnion (g, block (anchorOf (pad) / 8, 4, anchorOf (pad) % 8, 4), colour);

    for (auto [pad, colour] : { std::pair { selected, selectedColour }, std::pair { hovered, hoverColour } })
        if (typeOf (pad) == Brisel::chromaticKeyboard)
            outlineUnion (g, block (anchorOf (pad) / 8, 2, 0, 8), colour);
    // A chromatic keyboard takes two full rows, so a highlight of 20 outlines rows 2 and 3
    // whatever its column.
    if (chromaticHighlight >= 0)
        outlineUnion (g, block (chromaticHighlight / 8, 2, 0, 8), dropColour);

    for (auto [pad, colour] : { std::pair { selected, selectedColour }, std::pair { hovered, hoverColour } })
        if (typeOf (pad) == Brisel::scaleKeyboard)
            outlineUnion (g, block (pad / 8, 1, 0, 8), colour);
    if (scaleHighlight >= 0)
        outlineUnion (g, block (scaleHighlight / 8, 1, 0, 8), dropColour);

    if (highlightColumn != -1)
        outlineUnion (g, block (0, 8, highlightColumn, 1), dropColour);
    if (highlightRow != -1)
        outlineUnion (g, block (highlightRow, 1, 0, 8), dropColour);
}

bool BriselCustomMode::padHasGroupOutline (int pad) const
{
    // Tells paintEntry to leave out a pad's own outline because outlineElements draws one round
    // the whole element. A highlight of -1 matches no pad, as pad % 8 and pad / 8 lie in 0-7.
    const auto& e = padEntries[(size_t) pad];
    if (e.enabled && (pad % 8 == highlightColumn || pad / 8 == highlightRow))
        return true;

    // The pad counts as covered when the hovered or selected pad belongs to the same element: same
    // column for vertical faders, same row for row elements, same stored anchor for keyboards and
    // drum grids. A hovered pad also meets itself here, which suppresses its single outline.
    for (int other : { hoverIndex, selectedPad })
    {
        if (! juce::isPositiveAndBelow (other, 64))
            continue;
        const int t = padEntries[(size_t) other].type;
        if (isVerticalFader (e.type) && isVerticalFader (t) && other % 8 == pad % 8)
            return true;
        if (isRowElement (e.type) && isRowElement (t) && other / 8 == pad / 8)
            return true;
        if ((e.type == Brisel::chromaticKeyboard || e.type == Brisel::drumGrid) && t == e.type
            && adapter != nullptr && adapter->getPad (other).param1 == adapter->getPad (pad).param1)
            return true;
    }
    return false;
}

void BriselCustomMode::paintEntry (juce::Graphics& g, const PadEntry& entry, int index)
{
    g.setColour (juce::Colour (entry.colour));
    g.fillRoundedRectangle (shrunk (entry.bounds, 3).toFloat(), 3.0f);

    // The index test has to come first, because padHasGroupOutline looks the index up among the 64
    // pads and button indexes start at 64.
    if (index < 64 && padHasGroupOutline (index))
        return;

    const bool modeButton = index >= firstModeButtonIndex && index < firstFunctionButtonIndex;
    const bool modeHovered = hoverIndex >= firstModeButtonIndex && hoverIndex < firstFunctionButtonIndex;
    juce::uint32 colour = 0;
    // A drop target outranks hover, and hover outranks selection. Zero means no outline. Mode
    // buttons skip the hover colour because paint draws the outline round their group.
    if (index == dropTargetPad)
        colour = dropColour;
    else if (index == hoverIndex && ! (modeButton && modeHovered))
        colour = hoverColour;
    else if (index == selectedPad)
        colour = selectedColour;

    if (colour != 0)
    {
        g.setColour (juce::Colour (colour));
        g.drawRoundedRectangle (shrunk (entry.bounds, 1).toFloat(), 4.0f, 2.0f);
    }
}

//==============================================================================
void BriselCustomMode::showPadSettings (int pad)
{
    if (! juce::isPositiveAndBelow (pad, 64) || adapter == nullptr)
        return;

    const int type = padEntries[(size_t) pad].type;
    // Keyboards and drum grids are edited through their anchor, kept inside the grid.
    const int anchor = elementAnchor (pad);
    // The view edits this adapter record in place, whereas the type above comes from the drawing
    // entry, so the two must agree when this is called.
    auto* record = &adapter->getPad (pad);
    std::unique_ptr<BriselPadSettingsView> view;

    switch (type)
    {
        case Brisel::faderV: case Brisel::faderVBi:
            view = std::make_unique<BriselFaderSettingsView> (pad, record);
            view->onPadChanged = [this] (int p, Brisel::PadData* r) { applyColumnElement (p, r); };
            break;
        case Brisel::faderH: case Brisel::faderHBi:
            view = std::make_unique<BriselFaderSettingsView> (pad, record);
            view->onPadChanged = [this] (int p, Brisel::PadData* r) { applyRowElement (p, r); };
            break;
        case Brisel::chromaticKeyboard:
        {
            auto& primary = adapter->getPad (anchor + 1);
            auto& settings = adapter->getPad (anchor + 8);
            view = std::make_unique<ChromaticKeyboardSettingsView> (anchor, &primary, &settings);
            // The captured references lead to records inside the adapter, not to locals, so they
            // outlast this call but not the adapter. Replacing the adapter therefore has to remove
            // the view as well.
            view->onPadChanged = [this, anchor, &primary, &settings] (int, Brisel::PadData* r)
            {
                fillChromaticKeyboardPads (anchor, primary, settings, r);
            };
            break;
        }
        case Brisel::scaleKeyboard:
        {
            auto& primary = adapter->getPad (anchor + 1);
            auto& settings = adapter->getPad (anchor);
            view = std::make_unique<ScaleKeyboardSettingsView> (anchor, &primary, &settings);
            view->onPadChanged = [this, anchor, &primary, &settings] (int, Brisel::PadData* r)
            {
                fillScaleKeyboardPads (anchor, primary, settings, r);
            };
            break;
        }
        case Brisel::drumGrid:
            // anchor + 24 is three rows below the anchor, the grid's bottom-left pad. The highest
            // anchor, 36, gives 60, which is still on the grid.
            view = std::make_unique<DrumGridSettingsView> (anchor, &adapter->getPad (anchor + 24));
            view->onPadChanged = [this] (int p, Brisel::PadData* r) { applyGridElement (p, r); };
            break;
        case Brisel::midiNote:
            view = std::make_unique<BriselMidiNoteSettingsView> (pad, record);
            break;
        case Brisel::ccButton:
            view = std::make_unique<BriselCCButtonSettingsView> (pad, record);
            break;
        case Brisel::pcButton:
            view = std::make_unique<BriselPCButtonSettingsView> (pad, record);
            break;
        case Brisel::keyStroke:
            view = std::make_unique<BriselKeyStrokeSettingsView> (pad, record);
            break;
        default:
            return;
    }

    // Notes, controller, program and key stroke pads arrive here without a handler and occupy one
    // pad; the multi-pad elements set theirs in the switch.
    if (! view->onPadChanged)
        view->onPadChanged = [this] (int p, Brisel::PadData* r) { applySinglePad (p, r); };

    // Remove runs inside the view's own click handler: the view is replaced once that returns.
    juce::Component::SafePointer<BriselCustomMode> safe (this);
    view->onRemoved = [safe]
    {
        juce::MessageManager::callAsync ([safe]
        {
            // The page may be deleted between posting this call and its delivery, in which case
            // the pointer has become null.
            if (safe == nullptr)
                return;
            safe->unsavedChanges = true;
            safe->deselect();
            safe->repaint();
        });
    };
    // Ownership passes to the panel, which deletes the view it showed before.
    padSettingsPanel.showView (view.release());
}

void BriselCustomMode::presetSelected (int index)
{
    if (! unsavedChanges)
    {
        switchPreset (index);
        return;
    }

    juce::Component::SafePointer<BriselCustomMode> safe (this);
    DialogLayer::get().showThreeButtonBoxAsync (DialogLayer::Icon::question, "Unsaved Changes",
                                                "You have unsaved changes. Do you want to save before switching presets?",
                                                "Save", "Don't Save", "Cancel", this, [safe, index] (int answer)
    {
        if (safe == nullptr)
            return;
        // The selector goes back to the current preset unless the switch goes ahead.
        const auto switchIf = [safe, index] (bool go)
        {
            if (go)
                safe->switchPreset (index);
            else
                safe->toolbar.setPresetIndex (safe->currentPreset);
        };
        // Button 1 is Save, 2 is Don't Save, and other answers cancel. Save switches just when the
        // file was really written: a cancelled chooser or a failed write passes false to switchIf,
        // so the current layout and its unsaved flag remain.
        if (answer == 1)
            safe->exportPreset (switchIf);
        else
            switchIf (answer == 2);
    });
}

void BriselCustomMode::switchPreset (int index)
{
    // The new preset is created first, so an unknown index leaves the current layout, selection
    // and unsaved flag untouched.
    auto fresh = BriselDataAdapter::createPreset (index);
    if (fresh == nullptr)
        return;

    adapter = std::move (fresh);
    currentPreset = index;
    unsavedChanges = false;
    // The settings view was built on records of the adapter just replaced, so it has to go before
    // the user can edit through it again.
    deselect();
    refreshFromAdapter();
    repaint();
}

void BriselCustomMode::resetPreset()
{
    // Rewrites the same adapter object in place. The selection is dropped afterwards because the
    // selected pad may now hold a different type from the one its view was made for.
    adapter->initLayout();
    unsavedChanges = false;
    refreshFromAdapter();
    deselect();
    repaint();
}

void BriselCustomMode::exportPreset (std::function<void (bool)> then)
{
    const juce::Component::SafePointer<BriselCustomMode> safe (this);
    // Lets the paths below report an outcome without checking whether a callback was given, as
    // with the toolbar's Export button.
    const auto tell = [then] (bool written) { if (then != nullptr) then (written); };
    const auto title = "Export Brisel Preset";
    // No file once this page went while the chooser was open; then nothing more is done.
    const auto chosen = DialogLayer::get().chooseFileToSaveFor (*this, title,
                                                                 ChooserStart::inFolder (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)),
                                                                 "*.brisel");
    if (safe == nullptr)
        return;
    if (! chosen)
    {
        tell (false);
        return;
    }

    saveUnderExtension (*chosen, ".brisel", title, this, [safe, tell] (std::optional<juce::File> file)
    {
        // Without a file the && stops before any write, and the callback receives false.
        tell (file.has_value() && safe->exportPresetFile (*file));
    });
}

bool BriselCustomMode::importPreset()
{
    // No file (false) once this page went while the chooser was open.
    const auto file = DialogLayer::get().chooseFileToOpenFor (*this, "Import Brisel Preset",
                                                               ChooserStart::inFolder (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)),
                                                               "*.brisel");
    if (! file)
        return false;
    return importPresetFile (*file);
}

bool BriselCustomMode::exportPresetFile (const juce::File& file)
{
    if (adapter != nullptr && BriselPresetFile::write (*adapter, file))
    {
        // The flag is cleared just after a successful write. After a failure the layout still
        // counts as unsaved, so the next preset switch asks again.
        unsavedChanges = false;
        return true;
    }

    DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Export Failed",
                                            "Could not write " + file.getFullPathName() + ".");
    return false;
}

bool BriselCustomMode::importPresetFile (const juce::File& file)
{
    if (adapter == nullptr)
        adapter = std::make_unique<CustomMode>();

    // The file is read into the current layout, so the preset selector stays as it is.
    const auto result = BriselPresetFile::read (*adapter, file);
    if (result.failed())
    {
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Cannot Import Preset",
                                                file.getFileName() + " was not imported. " + result.getErrorMessage());
        return false;
    }

    unsavedChanges = false;
    // The import may have put another element on the selected pad, so the old settings view is
    // removed before the entries are reloaded and redrawn.
    deselect();
    refreshFromAdapter();
    repaint();
    return true;
}

juce::uint32 BriselCustomMode::colourFromCode (int code)
{
    return Brisel::BriselColorOptions::colourOfCode (code).getARGB();
}

void BriselCustomMode::openColourSelector()
{
    // The selector is a window of its own and may report a colour after this page is gone; the
    // guarded pointer turns that into a no-op.
    juce::Component::SafePointer<BriselCustomMode> safe (this);
    auto* dialog = new Brisel::BriselColorSelectorDialog ([safe] (int code)
    {
        if (safe != nullptr)
            safe->setAllPadsColourCode (code);
    }, 0);
    openModalWindow (*dialog, nullptr, true);
}

void BriselCustomMode::setAllPadsColourCode (int code)
{
    // The grid needs no repaint, since the entries draw each pad's colour field and this changes
    // onColour.
    const auto colour = colourFromCode (code);
    toolbar.colourButton.buttonColour = colour;
    toolbar.colourButton.repaint();
    if (adapter != nullptr)
        for (int i = 0; i < BriselDataAdapter::numPads; ++i)
            adapter->getPad (i).onColour = colour;
}

void BriselCustomMode::saveToDevice()
{
    // Slot and channel are item indexes counted from 0, or -1 when nothing is selected, read at
    // the moment of the click. The unsaved flag is left alone here: it follows preset files,
    // resets and switches, not uploads.
    customSync.start (adapter.get(), globalSettings.userModeSelector.getSelectedItemIndex(),
                      globalSettings.channelSelector.getSelectedItemIndex());
}

} // namespace Lumenstation
