/*
 * Lets the user paint the controller's lights on a drawn copy of its grid. The page keeps its own
 * state for each light and reads nothing back, so a click is handled twice: applyToolAt changes
 * the drawn cells and applyTool sends the matching message. The operation panel's callbacks either
 * store the tool, effect and colour for the next click or send a command at once. While a lit cell
 * has an effect, a clock repaints the grid, and displayColour works out each frame from the
 * running animation time. The cell bounds set in resized serve both drawing and hit testing.
 */
#include "BriselProgramPage.h"
#include "BriselProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include "lightfx/engine/LightSignal.h"
#include <cmath>
#include <vector>

namespace Lumenstation
{

namespace
{
    const juce::Colour accent (0xFFFFB608);
}

// The page takes over the clock it is given and makes a JuceLightClock when it gets null. A null
// sender turns every send into nothing, and a null device only suppresses the message that enters
// program mode.
BriselProgramPage::BriselProgramPage (AppEnvironment* s, Device* d, std::unique_ptr<Brisel::LightClock> c)
    : sender (s), device (d), clock (c != nullptr ? std::move (c) : std::make_unique<Brisel::JuceLightClock>())
{
    // The numbering never changes, so the cells know their row and column before any layout
    // (a row of -1 would make Fill Row match every light).
    for (int i = 0; i < numLeds; ++i)
    {
        leds[(size_t) i].row = BriselControllerLayout::rowOf (i);
        leds[(size_t) i].column = BriselControllerLayout::columnOf (i);
    }

    operationPanel.onToolChanged   = [this] (BriselFillTool t)   { currentTool = t; };
    operationPanel.onEffectChanged = [this] (BriselFillEffect e) { currentEffect = e; };
    operationPanel.onColourChanged = [this] (juce::Colour c)     { currentColour = c; };
    operationPanel.onBrightnessChanged = [this] (int value)
    {
        send (makeBriselSysex (BriselCommand::brightness, (juce::uint8) value, false), "Global Brightness");
    };
    operationPanel.onScrollingText = [this] (const juce::String& text, bool loop) { sendScrollingText (text, loop); };
    operationPanel.onScrollingTextStop = [this]
    {
        // Same layout as in sendScrollingText: the palette index, play mode 0, and no text bytes
        // after them.
        const juce::uint8 payload[] = { (juce::uint8) Brisel::nearestPaletteIndex (currentColour), 0 };
        send (makeBriselSysexWithData (BriselCommand::scrollingText, payload, 2), "Scrolling Text Stop");
    };
    operationPanel.onSaveProgram = [this] (int slot)
    {
        // Slots count from 1 here and from 0 in the message, so slot 1 is sent as 0. A slot of 0
        // would wrap to 255 in the byte.
        send (makeBriselSysex (BriselCommand::saveProgram, (juce::uint8) (slot - 1), false), "Save Program");
    };

    resetButton.setColour (juce::TextButton::textColourOffId, accent);
    resetButton.setColour (juce::TextButton::textColourOnId, accent);
    resetButton.onClick = [this] { programReset(); };

    clock->onTick = [this] { timerCallback(); };

    addAndMakeVisible (operationPanel);
    addAndMakeVisible (resetButton);
}

BriselProgramPage::~BriselProgramPage()
{
    // Stops the ticks and drops the callback before the members go, because the callback holds a
    // plain pointer to this page.
    clock->stopTimer();
    clock->onTick = nullptr;
}

void BriselProgramPage::send (const juce::MidiMessage& message, const juce::String& description)
{
    if (sender != nullptr)
        sender->sendToMidiOutputs (message, description);
}

//==============================================================================
int BriselProgramPage::getLedIndexAt (juce::Point<int> point) const
{
    // Tests the full cell, not the smaller rectangle that paint fills, so a click on the dark rim
    // still counts. Returns -1 outside all cells.
    for (int i = 0; i < numLeds; ++i)
        if (leds[(size_t) i].bounds.contains (point))
            return i;
    return -1;
}

// Keeps the rule that an unlit cell has offColour and effect 0, whatever the caller passes for
// them. An index out of range is ignored.
void BriselProgramPage::setPad (int led, juce::Colour colour, int effect, bool on)
{
    if (! juce::isPositiveAndBelow (led, numLeds))
        return;

    auto& cell = leds[(size_t) led];
    cell.on = on;
    cell.colour = on ? colour : juce::Colour (offColour);
    cell.effect = on ? effect : 0;
}

// The on-screen half of a click; it sends nothing. Callers repaint the grid themselves.
void BriselProgramPage::applyToolAt (int led)
{
    if (! juce::isPositiveAndBelow (led, numLeds))
        return;

    const auto& target = leds[(size_t) led];
    const int effect = (int) currentEffect;

    switch (currentTool)
    {
        case BriselFillTool::paint:
            setPad (led, currentColour, effect, true);
            break;
        case BriselFillTool::fillRow:
        case BriselFillTool::fillColumn:
        case BriselFillTool::fillAll:
        {
            const int row = target.row, column = target.column;
            for (int j = 0; j < numLeds; ++j)
            {
                const auto& cell = leds[(size_t) j];
                if (currentTool == BriselFillTool::fillAll
                    || (currentTool == BriselFillTool::fillRow && cell.row == row)
                    || (currentTool == BriselFillTool::fillColumn && cell.column == column))
                    setPad (j, currentColour, effect, true);
            }
            break;
        }
        case BriselFillTool::pick:
            // Takes the stored colour, not the dimmed one an effect may be showing at that moment.
            // An unlit cell leaves the current colour alone.
            if (target.on)
            {
                currentColour = target.colour;
                operationPanel.setColour (currentColour);
            }
            break;
        case BriselFillTool::erase:
            setPad (led, juce::Colour(), 0, false);
            break;
    }

    // The tool may have added the first animated cell or removed the last one, so the clock is
    // checked after each use.
    updateEffectTimer();
}

// The controller's half of a click. Fill All and Erase have commands of their own, Pick has
// nothing to send, and the other three tools share one message with a record for each light they
// touch.
void BriselProgramPage::applyTool (int led)
{
    if (! juce::isPositiveAndBelow (led, numLeds))
        return;

    const int paletteIndex = Brisel::nearestPaletteIndex (currentColour);

    switch (currentTool)
    {
        case BriselFillTool::fillAll:
            send (makeBriselSysex (BriselCommand::fillAll, (juce::uint8) paletteIndex, false), "Program Fill All");
            return;
        case BriselFillTool::erase:
        {
            const juce::uint8 payload[] = { (juce::uint8) led, 0 };
            send (makeBriselSysexWithData (BriselCommand::erase, payload, 2), "Program Erase");
            return;
        }
        case BriselFillTool::pick:
            return;
        case BriselFillTool::paint:
        case BriselFillTool::fillRow:
        case BriselFillTool::fillColumn:
            break;
    }

    std::vector<BriselLedRecord> records;
    const auto& target = leds[(size_t) led];
    for (int j = 0; j < numLeds; ++j)
    {
        const auto& cell = leds[(size_t) j];
        // The last branch can only mean Fill Column, as the remaining tools have returned above.
        // The clicked light matches in all three cases, so the list of records is never empty.
        const bool touched = currentTool == BriselFillTool::paint ? j == led
                           : currentTool == BriselFillTool::fillRow ? cell.row == target.row
                                                                    : cell.column == target.column;
        if (touched)
            records.push_back (makeBriselLedRecord (j, (int) currentEffect, currentColour.getARGB(), paletteIndex));
    }

    send (makeBriselLedSysex (records.data(), (int) records.size()), "Program Colour");
}

// Clears the drawn grid only; a caller that wants the controller's lights changed must send its
// own message. With no lit cell left, the clock stops too.
void BriselProgramPage::resetPads()
{
    for (int i = 0; i < numLeds; ++i)
        setPad (i, {}, 0, false);

    updateEffectTimer();
    repaint (gridArea);
}

void BriselProgramPage::programReset()
{
    resetPads();
    // The byte after the command is a palette index, as in applyTool, so this fills the controller
    // with palette entry 0.
    send (makeBriselSysex (BriselCommand::fillAll, 0, false), "Program Reset");
}

void BriselProgramPage::sendScrollingText (const juce::String& text, bool loop)
{
    resetPads();

    // Palette index, play mode (1 loop, 0 once), then at most 30 bytes of the text.
    juce::uint8 payload[32];
    payload[0] = (juce::uint8) Brisel::nearestPaletteIndex (currentColour);
    payload[1] = loop ? 1 : 0;
    const auto utf8 = text.toRawUTF8();
    // The limit counts bytes, not characters: 16 letters of two bytes each make 32 bytes, of which
    // 30 are sent. With the two leading bytes this fills the 32-byte buffer exactly, so a higher
    // limit needs a larger buffer.
    const int length = juce::jmin (30, (int) text.getNumBytesAsUTF8());
    for (int i = 0; i < length; ++i)
        payload[2 + i] = (juce::uint8) utf8[i];

    send (makeBriselSysexWithData (BriselCommand::scrollingText, payload, 2 + length), "Scrolling Text");
}

//==============================================================================
void BriselProgramPage::updateEffectTimer()
{
    bool animated = false;
    for (const auto& cell : leds)
        animated = animated || (cell.on && cell.effect != 0);

    // Starts the clock only when it is idle, so repeated clicks do not restart a running interval,
    // and stops it when nothing is left to animate.
    if (animated && ! isEffectTimerRunning())
        clock->startTimer (effectTimerMs);
    else if (! animated && isEffectTimerRunning())
        clock->stopTimer();
}

void BriselProgramPage::timerCallback()
{
    // Time advances by a fixed step per tick and is not measured, so late ticks slow the effects
    // down. Starting again from zero past 1.0e9 keeps the number from growing without end.
    animationTime += effectTickMs;
    if (animationTime > 1.0e9)
        animationTime = 0.0;
    repaint (gridArea);
}

juce::Colour BriselProgramPage::displayColour (const LedCell& cell) const
{
    const auto c = cell.colour;
    // Black counts as unlit here: a cell painted black stays on in the data but is drawn in
    // offColour.
    if (! cell.on || (c.getRed() == 0 && c.getGreen() == 0 && c.getBlue() == 0))
        return juce::Colour (offColour);

    switch (cell.effect)
    {
        case 1:
            // Full colour for the first half of each 700 ms period, then 12 % brightness: time
            // 1000 falls at 300 and is bright, time 1100 at 400 and is dim.
            return std::fmod (animationTime, 700.0) < 350.0 ? c : c.withMultipliedBrightness (0.12f);
        case 2:
        {
            const double wave = std::sin (2.0 * juce::MathConstants<double>::pi * animationTime / 1600.0);
            // Maps the sine from -1..1 to a brightness of 0.2 to 1.0, so the light never goes
            // fully dark. Within the 1600 ms period it is 0.6 at 0, 1.0 at 400 and 0.2 at 1200.
            return c.withMultipliedBrightness ((float) ((wave * 0.5 + 0.5) * 0.8 + 0.2));
        }
        default:
            return c;
    }
}

//==============================================================================
void BriselProgramPage::parentHierarchyChanged()
{
    // JUCE calls this on removal as well as on adding, and also when a component further up is
    // moved, so the parent is checked before sending. The drawn grid is cleared in each of these
    // cases, even when the device is not ready and no message goes out.
    if (getParentComponent() != nullptr && device != nullptr && device->getStatus() == DeviceStatus::DEVICE_READY)
        send (makeBriselSysex (BriselCommand::programMode, 1, false), "Enter Program Mode");

    resetPads();
}

void BriselProgramPage::updateHoverPad (juce::Point<int> point)
{
    const int index = getLedIndexAt (point);
    // Mouse moves arrive far more often than the hovered cell changes; repainting only on a change
    // avoids needless drawing.
    if (index != hoverIndex)
    {
        hoverIndex = index;
        repaint();
    }
}

void BriselProgramPage::mouseEnter (const juce::MouseEvent& e) { updateHoverPad (e.getPosition()); }
void BriselProgramPage::mouseMove (const juce::MouseEvent& e)  { updateHoverPad (e.getPosition()); }

void BriselProgramPage::mouseExit (const juce::MouseEvent&)
{
    if (hoverIndex != -1)
    {
        hoverIndex = -1;
        repaint();
    }
}

void BriselProgramPage::mouseDown (const juce::MouseEvent& e)
{
    const int led = getLedIndexAt (e.getPosition());
    if (led < 0)
        return;

    // Screen first, then controller. applyTool reads only cell positions and the current settings;
    // Pick is the one tool that changes those settings here, and applyTool sends nothing for it.
    applyToolAt (led);
    applyTool (led);
    repaint (gridArea);
}

//==============================================================================
void BriselProgramPage::paint (juce::Graphics& g)
{
    BriselControllerLayout::paintPageAndBody (g, getLocalBounds(), gridArea);

    for (int i = 0; i < numLeds; ++i)
    {
        const auto& cell = leds[(size_t) i];
        g.setColour (displayColour (cell));
        g.fillRoundedRectangle (cell.bounds.reduced (3).toFloat(), 3.0f);

        if (i == hoverIndex)
        {
            g.setColour (juce::Colour (0xFFFFEB3B));
            g.drawRoundedRectangle (cell.bounds.reduced (1).toFloat(), 4.0f, 2.0f);
        }
    }
}

void BriselProgramPage::resized()
{
    auto inner = getLocalBounds().reduced (10);
    const int innerHeight = inner.getHeight();

    // The panel is cut off first at full height, so the button strip lies under the grid alone. A
    // page of 1000 by 600 leaves 980 by 580 inside the margin; after the panel, the gap and the
    // strip, 630 by 536 remain for the grid.
    operationPanel.setBounds (inner.removeFromRight (juce::jmin (inner.getWidth(), 340)));
    inner.removeFromRight (juce::jmin (inner.getWidth(), 10));

    const auto strip = inner.removeFromBottom (juce::jmin (innerHeight, 44));
    resetButton.setBounds (strip.withSizeKeepingCentre (100, 28));

    gridArea = BriselControllerLayout::fitArea (inner);
    const auto cells = BriselControllerLayout::lightBounds (gridArea);
    for (int i = 0; i < numLeds; ++i)
        leds[(size_t) i].bounds = cells[(size_t) i];
}

} // namespace Lumenstation
