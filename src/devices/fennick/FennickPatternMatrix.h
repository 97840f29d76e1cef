/*
 * Shows a sequencer project as a grid of patterns and offers callbacks through which an owner can
 * react to the user. The matrix owns its headers and cells, while the project, its pattern records
 * and its mute and solo bytes are reached through raw pointers into data that lives elsewhere.
 * Those records must therefore outlive the widgets or be replaced by newer pointers first. Cells
 * hold no copy of a pattern, so an edit made in place needs a repaint to become visible.
 */
#pragma once

#include "FennickSequencerData.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <functional>
#include <memory>

namespace Lumenstation
{

namespace Fennick
{
/** Colour of a sequencer row: tracks 1..4, then the drum track; other numbers are clamped. */
juce::Colour trackColour (int track);
/** The 128 sound preset names, index = preset number. */
const juce::StringArray& presetNames();
} // namespace Fennick

/** One pattern of the matrix: a miniature of its notes or drum steps. */
class FennickPatternCell : public juce::Component
{
public:
    // Empty until an owner assigns them; calling an empty std::function throws
    // std::bad_function_call, so test before calling.
    std::function<void()> onClick, onDoubleClick, onMenu;

    // Setting one kind of pattern clears the other, so at most one of the two pointers is
    // non-null. The repaint is unconditional because the same pointer may be passed again after
    // its contents changed.
    void setTrackPattern (const Fennick::PatternData* p)     { trackPattern = p; drumPattern = nullptr; repaint(); }
    void setDrumPattern (const Fennick::DrumPatternData* p)  { drumPattern = p; trackPattern = nullptr; repaint(); }
    void setTrackColour (juce::Colour c)                     { trackColour = c; repaint(); }
    // Repaints only on a real change, so setting the flag on a whole grid redraws just the cells
    // that differ.
    void setCurrent (bool c)                                 { if (c != isCurrent) { isCurrent = c; repaint(); } }
    void setSelected (bool s)                                { if (s != isSelected) { isSelected = s; repaint(); } }
    bool getCurrent() const noexcept                         { return isCurrent; }
    bool getSelected() const noexcept                        { return isSelected; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    const Fennick::PatternData* trackPattern = nullptr;
    const Fennick::DrumPatternData* drumPattern = nullptr;
    bool isCurrent = false, isSelected = false;
    juce::Colour trackColour { 0xffffb608 };
};

/** The head of a matrix row: name, preset, mute and solo. */
class FennickTrackHeader : public juce::Component,
                           private juce::Button::Listener
{
public:
    FennickTrackHeader();

    std::function<void()> onMenu;

    void setup (const juce::String& name, Fennick::Byte* muteSolo, juce::Colour colour);
    // Sent without notification, so a change made by code does not reach the label's listeners as
    // if the user had typed it.
    void setPresetText (const juce::String& text)   { presetLabel.setText (text, juce::dontSendNotification); }
    juce::String getPresetText() const              { return presetLabel.getText(); }
    void updateButtons();

    juce::TextButton& getMuteButton() noexcept      { return muteButton; }
    juce::TextButton& getSoloButton() noexcept      { return soloButton; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    juce::Label nameLabel, presetLabel;
    juce::TextButton muteButton { "M" }, soloButton { "S" };
    // Not owned, and null until a byte is supplied; one byte serves both buttons.
    Fennick::Byte* muteSolo = nullptr;
    juce::Colour trackColour { 0xffffb608 };
};

/** The pattern-mode overview: five rows (tracks 1..4, drum) by 16 patterns, working directly on
    the page's project. */
class FennickPatternMatrix : public juce::Component
{
public:
    FennickPatternMatrix();

    std::function<void (int, int)> onSelect, onOpenInWindow, onSendPattern, onLoadPattern;
    std::function<void (int)> onSendTrack, onLoadTrack;

    // Ids start at 1 because a JUCE popup menu returns 0 when it is dismissed without a choice.
    enum CellMenu { cut = 1, copy = 2, paste = 3, duplicate = 4, sendPattern = 6, loadPattern = 7 };
    enum HeaderMenu { sendTrack = 1, loadTrack = 2 };

    void setProject (Fennick::ProjectData*);
    void selectCell (int track, int pattern);
    int getCurrentPattern (int track) const noexcept;
    int getSelectedTrack() const noexcept      { return selectedTrack; }
    int getSelectedPattern() const noexcept    { return selectedPattern; }
    void refresh();
    void refreshHeaders();
    void updateCellFlags();
    void repaintCells();
    void repaintSelectedCell();

    /** The cell menu's items with their enabled state, and what a chosen item does. */
    juce::PopupMenu buildCellMenu (int track, int pattern) const;
    void showCellMenu (int track, int pattern);
    void handleCellMenu (int track, int pattern, int result);
    void showHeaderMenu (int track);
    void handleHeaderMenu (int track, int result);

    // Cells lie row by row: with 16 patterns, track 2 and pattern 3 give 2 * 16 + 3 = 35. Both
    // numbers count from 0 and are not range checked, and the cell must already have been created.
    FennickPatternCell& getCell (int track, int pattern)    { return *cells[(size_t) (track * Fennick::numPatterns + pattern)]; }
    FennickTrackHeader& getHeader (int track)                { return *headers[(size_t) track]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    Fennick::ProjectData* project = nullptr;
    std::array<std::unique_ptr<FennickTrackHeader>, Fennick::numTrackBlocks> headers;
    std::array<std::unique_ptr<FennickPatternCell>, Fennick::numTrackBlocks * Fennick::numPatterns> cells;
    std::array<juce::Label, Fennick::numPatterns> columnLabels;
    int selectedTrack = 0, selectedPattern = 0;
    // Two clipboards, since melodic and drum patterns are different types. Both are allocated from
    // the start, so a null test cannot tell whether one is empty; the flags below begin as false
    // for that.
    std::unique_ptr<Fennick::PatternData> trackClipboard { std::make_unique<Fennick::PatternData>() };
    std::unique_ptr<Fennick::DrumPatternData> drumClipboard { std::make_unique<Fennick::DrumPatternData>() };
    bool trackClipboardFilled = false, drumClipboardFilled = false;
};

} // namespace Lumenstation
