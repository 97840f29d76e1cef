#pragma once

#include "FennickSequencerData.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <functional>
#include <memory>

namespace Lumenstation
{

/** One step of a song row: its pattern ("P3") and repeat count ("x2"), or "-" when empty. */
class FennickSongNodeCell : public juce::Component
{
public:
    std::function<void()> onClick;

    void setNode (const Fennick::SongStep* n)     { node = n; repaint(); }
    void setTrackColour (juce::Colour c)          { trackColour = c; repaint(); }
    void setSelected (bool s)                     { if (s != isSelected) { isSelected = s; repaint(); } }
    bool getSelected() const noexcept             { return isSelected; }
    const Fennick::SongStep* getNode() const noexcept { return node; }

    /** The big and the small text the cell shows: "P20" and "x5", or "-" and nothing. */
    static std::pair<juce::String, juce::String> textsOf (const Fennick::SongStep*);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    const Fennick::SongStep* node = nullptr;
    bool isSelected = false;
    juce::Colour trackColour { 0xffffb608 };
};

/** The song-mode view: the current song's five rows by 16 steps, with the song, pattern and
    repeat of the selected step chosen above them. */
class FennickSongArranger : public juce::Component,
                            private juce::ComboBox::Listener
{
public:
    FennickSongArranger();

    void setProject (Fennick::ProjectData*);
    void selectNode (int row, int step);
    Fennick::SongStep* getNode (int row, int step) const noexcept;
    int getCurrentSong() const noexcept;
    void bindCells();
    void refreshCombos();
    void updateSelection();

    juce::ComboBox& getSongBox() noexcept        { return songBox; }
    juce::ComboBox& getPatternBox() noexcept     { return patternBox; }
    juce::ComboBox& getRepeatBox() noexcept      { return repeatBox; }
    FennickSongNodeCell& getCell (int row, int step) { return *cells[(size_t) (row * Fennick::numSongSteps + step)]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;

    Fennick::ProjectData* project = nullptr;
    juce::Label songLabel { {}, "Song" }, patternLabel { {}, "Pattern" }, repeatLabel { {}, "Repeat" };
    juce::ComboBox songBox { "Song_Combo" }, patternBox { "SongPat_Combo" }, repeatBox { "SongRep_Combo" };
    std::array<juce::Label, Fennick::numSongRows> rowLabels;
    std::array<std::unique_ptr<FennickSongNodeCell>, Fennick::numSongRows * Fennick::numSongSteps> cells;
    std::array<juce::Label, Fennick::numSongSteps> columnLabels;
    int selectedRow = 0, selectedStep = 0;
};

} // namespace Lumenstation
