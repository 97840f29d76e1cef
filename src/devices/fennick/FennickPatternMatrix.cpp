/*
 * Shows a project as a matrix with one row per track and one cell per pattern, each cell painting
 * a small preview. Headers and cells hold pointers into the project instead of copies, so the
 * project must stay alive while it is shown. A click runs through selectCell, which stores the
 * row's current pattern in the project, updates the cell flags and then tells the owner through
 * onSelect. Menus open asynchronously and come back through handleCellMenu or handleHeaderMenu,
 * where clipboard edits are done directly and device transfers are passed to callbacks.
 */
#include "FennickPatternMatrix.h"
#include "FennickSequencerStyle.h"

namespace Lumenstation
{

using namespace Fennick;

juce::Colour Fennick::trackColour (int track)
{
    static const juce::uint32 colours[] { 0xff50c878, 0xffe0803a, 0xfff0d050, 0xffb060d0, 0xff4a90d9 };
    // A track number outside 0..4 takes the nearest colour, so 7 gets the same one as 4.
    return juce::Colour (colours[juce::jlimit (0, 4, track)]);
}

const juce::StringArray& Fennick::presetNames()
{
    // The order matters, because a stored preset number is the index into this list: 0 is "Piano
    // 1" and 127 is "Gunshot". Adding or removing a name would shift all those after it.
    static const juce::StringArray names = juce::StringArray::fromTokens (
        "Piano 1,Piano 2,Piano 3,Honky-Tonk,E.Piano 1,E.Piano 2,Harpsichord,Clavinet,Celesta,Glockenspiel,Music Box,"
        "Vibraphone,Marimba,Xylophone,Tubular Bells,Dulcimer,Organ 1,Organ 2,Organ 3,Church Organ,Reed Organ,Accordion,"
        "Harmonica,Bandoneon,Nylon Guitar,Steel Guitar,Jazz Guitar,Clean Guitar,Guitar Mutes,Overdriven Guitar,"
        "Distortion Guitar,Guitar Hoarmonics,Acoustic Bass,Fingered Bass,Picked Bass,Fretless Bass,Slap Bass 1,"
        "Slap Bass 2,Synth Bass 1,Synth Bass 2,Violin,Viola,Cello,Contrabass,Tremolo Strings,Pizzicato,Harp,Timpani,"
        "Strings,Slow Strings,Synth Strings 1,Synth Strings 2,Chori Aahs,Voice Oohs,Synth Vox,Orchestra Hit,Trumpet,"
        "Trombone,Tuba,Mute Trumpet,French Horn,Brass,Synth Brass 1,Synth Brass 2,Soprano Sax,Alto Sax,Tenor Sax,"
        "Baritone Sax,Oboe,English Horn,Bassoon,Clarinet,Piccolo,Flute,Recorder,Pan Flute,Blown Chiff,Shakuhachi,"
        "Whistle,Ocarina,Square Wave,Saw Wave,Synth Calliope,Chiff Lead,Charang,Solo Vox,5th Saw Wave,Bass & Lead,"
        "Fantasia,Warm Pad,Poly Synth,Space Voice,Bowed Glass,Metal Pad,Halo Pad,Sweep Pad,Ice Rain,Soundtrack,Crystal,"
        "Atmosphere,Brightness,Goblin,Echo Drops,Star Theme,Sitar,Banjo,Shamisen,Koto,Kakimba,Bagpipe,Fiddle,Shenai,"
        "Tinkle Bell,Agogo,Steel Drum,Wood Block,Taiko Drum,Melodic Tom,Synth Drum,Reverse Cymbal,Fret Noise,"
        "Breath Noise,Seashore,Bird,Telephone,Helicopter,Applause,Gunshot",
        ",", "");
    return names;
}

//==============================================================================
void FennickPatternCell::mouseDown (const juce::MouseEvent& e)
{
    // A right press opens the menu without selecting the cell, so menu actions can concern a cell
    // other than the selected one.
    const auto& callback = e.mods.isRightButtonDown() ? onMenu : onClick;
    if (callback)
        callback();
}

void FennickPatternCell::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}

void FennickPatternCell::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (isCurrent ? trackColour.withAlpha (0.22f) : juce::Colour (0xff2a2828));
    g.fillRoundedRectangle (r, 3.0f);

    const auto preview = getLocalBounds().reduced (4).toFloat();
    if (trackPattern != nullptr)
    {
        const int steps = usableSteps (trackPattern->length);
        // Starting values outside the pitch range 0..127 let the first note found set both limits.
        // If no note counts, highest stays -1 and nothing is drawn.
        int lowest = 128, highest = -1;
        // This pass does not look at the step, so notes beyond the pattern's length also shape the
        // pitch range. Shortening a pattern therefore leaves the vertical scale of its preview
        // unchanged.
        for (auto& n : trackPattern->notes)
            if (n.velocity > 0 && n.inUse())
            {
                lowest = juce::jmin (lowest, (int) n.pitch);
                highest = juce::jmax (highest, (int) n.pitch);
            }
        if (highest >= 0)
        {
            // A single pitch would fill the whole height as one row, so a neighbour is added on
            // each side: 60 becomes 59..61, with the note in the middle of three rows. At the
            // edge, 127 becomes 126..127 and gives two rows.
            if (lowest == highest)
            {
                lowest = juce::jmax (0, lowest - 1);
                highest = juce::jmin (127, highest + 1);
            }
            // The division relies on usableSteps giving at least 1. For pitches 60..71 in a 48 px
            // preview there are 12 rows of 4 px, with 71 at the top.
            const float colW = preview.getWidth() / (float) steps;
            const float rowH = preview.getHeight() / (float) (highest - lowest + 1);
            for (auto& n : trackPattern->notes)
                if (n.velocity > 0 && n.inUse() && n.step < steps)
                {
                    const auto base = n.type != noteNote ? trackColour.darker (0.6f) : trackColour;
                    // Velocity sets the opacity with a floor of 0.2, so that quiet notes stay
                    // visible: 127 gives 1.0, while 10 would give 0.08 and is raised to 0.2.
                    g.setColour (base.withAlpha (juce::jlimit (0.2f, 1.0f, n.velocity / 127.0f)));
                    // Marks keep a minimum size of 1.5 px. With 64 steps in 64 px a column is 1 px
                    // wide, and taking off the gap would leave nothing to see.
                    g.fillRect (preview.getX() + n.step * colW + 0.5f, preview.getY() + (highest - n.pitch) * rowH,
                                juce::jmax (colW - 1.0f, 1.5f), juce::jmax (rowH - 0.5f, 1.5f));
                }
        }
    }
    else if (drumPattern != nullptr)
    {
        const int steps = usableSteps (drumPattern->length);
        const float stepW = preview.getWidth() / (float) steps;
        const float rowH = preview.getHeight() / (float) numDrumVoices;
        g.setColour (trackColour);
        // Voice 0 is the top row. Drum steps are either on or off here, so every mark has the same
        // colour.
        for (int v = 0; v < numDrumVoices; ++v)
            for (int s = 0; s < steps; ++s)
                if (drumPattern->active[v][s] != 0)
                    g.fillRect (preview.getX() + s * stepW + 0.5f, preview.getY() + v * rowH + 0.5f,
                                juce::jmax (stepW - 1.0f, 1.5f), juce::jmax (rowH - 1.0f, 1.5f));
    }

    if (isCurrent)
    {
        g.setColour (trackColour);
        g.drawRoundedRectangle (r, 3.0f, 1.6f);
    }
    else
    {
        g.setColour (juce::Colour (0xff4a4848));
        g.drawRoundedRectangle (r, 3.0f, 1.0f);
    }

    // Drawn last and inset by 1.5 px, so the white outline stays visible inside the border. A cell
    // can be current without being selected, as each row has its own current pattern.
    if (isSelected)
    {
        g.setColour (juce::Colours::white.withAlpha (0.85f));
        g.drawRoundedRectangle (r.reduced (1.5f).withWidth (juce::jmax (0.0f, r.getWidth() - 3.0f))
                                               .withHeight (juce::jmax (0.0f, r.getHeight() - 3.0f)), 2.5f, 1.4f);
    }
}

//==============================================================================
FennickTrackHeader::FennickTrackHeader()
{
    for (auto* label : { &nameLabel, &presetLabel })
    {
        label->setJustificationType (juce::Justification::centredLeft);
        // The labels let clicks through to the header, so a right click on the name or preset
        // still opens its menu.
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }
    nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xffe8e6e6));
    presetLabel.setFont (juce::Font (11.0f));
    presetLabel.setColour (juce::Label::textColourId, juce::Colour (0xff9a9898));

    muteButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffffa500));
    soloButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffffff00));
    for (auto* b : { &muteButton, &soloButton })
    {
        // The button flips its own state before buttonClicked runs, which is why that method can
        // read the new state from the button.
        b->setClickingTogglesState (true);
        b->setColour (juce::TextButton::textColourOnId, juce::Colours::black);
        b->addListener (this);
        addAndMakeVisible (*b);
    }
}

void FennickTrackHeader::setup (const juce::String& name, Byte* ms, juce::Colour colour)
{
    nameLabel.setText (name, juce::dontSendNotification);
    trackColour = colour;
    // The byte belongs to the project and is written on each click. Null is allowed: it disables
    // both buttons and shows them as off.
    muteSolo = ms;
    muteButton.setEnabled (ms != nullptr);
    soloButton.setEnabled (ms != nullptr);
    updateButtons();
    repaint();
}

void FennickTrackHeader::updateButtons()
{
    const int bits = muteSolo != nullptr ? *muteSolo : 0;
    // Set without notification, so refreshing the display does not come back as a click and change
    // the byte.
    muteButton.setToggleState ((bits & muteBit) != 0, juce::dontSendNotification);
    soloButton.setToggleState ((bits & soloBit) != 0, juce::dontSendNotification);
}

void FennickTrackHeader::buttonClicked (juce::Button* b)
{
    if (muteSolo == nullptr)
        return;
    // Only the clicked button's bit changes; the other bits of the byte are kept. Mute and solo
    // can thus both be on.
    const Byte bit = b == &muteButton ? muteBit : soloBit;
    *muteSolo = (Byte) (b->getToggleState() ? (*muteSolo | bit) : (*muteSolo & ~bit));
    updateButtons();
}

void FennickTrackHeader::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && onMenu)
        onMenu();
}

void FennickTrackHeader::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2a2828));
    g.setColour (trackColour);
    g.fillRect (0, 0, 4, getHeight());
    g.setColour (juce::Colour (0xff3d3b3c));
    g.drawRect (getLocalBounds(), 1);
}

void FennickTrackHeader::resized()
{
    auto area = getLocalBounds();
    area.removeFromLeft (4);
    // Past the 4 px colour stripe and the 6 px margin the content starts at x = 10. The three
    // lines take 18 + 20 + 16 = 54 px, so with the margins a row needs 64 px to show them in full.
    area = area.withTrimmedLeft (6).withTrimmedRight (6).withTrimmedTop (5).withTrimmedBottom (5);
    nameLabel.setBounds (area.removeFromTop (18));
    auto row = area.removeFromTop (20);
    muteButton.setBounds (row.getX(), row.getCentreY() - 9, 24, 18);
    soloButton.setBounds (row.getX() + 28, row.getCentreY() - 9, 24, 18);
    presetLabel.setBounds (area.removeFromTop (16));
}

//==============================================================================
FennickPatternMatrix::FennickPatternMatrix()
{
    for (int i = 0; i < numPatterns; ++i)
    {
        SequencerStyle::columnLabel (columnLabels[(size_t) i], i);
        addAndMakeVisible (columnLabels[(size_t) i]);
    }
    for (int r = 0; r < numTrackBlocks; ++r)
    {
        headers[(size_t) r] = std::make_unique<FennickTrackHeader>();
        headers[(size_t) r]->onMenu = [this, r] { showHeaderMenu (r); };
        addAndMakeVisible (*headers[(size_t) r]);
    }
    for (int r = 0; r < numTrackBlocks; ++r)
        for (int p = 0; p < numPatterns; ++p)
        {
            // The callbacks capture this, which holds because the matrix owns the cells. They are
            // stored row by row, at r * numPatterns + p.
            auto cell = std::make_unique<FennickPatternCell>();
            cell->onClick = [this, r, p] { selectCell (r, p); };
            cell->onDoubleClick = [this, r, p]
            {
                // Selecting first means the project and the owner already point at this pattern
                // when the window is asked for.
                selectCell (r, p);
                if (onOpenInWindow)
                    onOpenInWindow (r, p);
            };
            cell->onMenu = [this, r, p] { showCellMenu (r, p); };
            addAndMakeVisible (*cell);
            cells[(size_t) (r * numPatterns + p)] = std::move (cell);
        }
}

void FennickPatternMatrix::setProject (ProjectData* p)
{
    project = p;
    if (project != nullptr)
    {
        for (int r = 0; r < numTrackBlocks; ++r)
        {
            const auto colour = trackColour (r);
            auto& header = *headers[(size_t) r];
            // trackOf yields null for the drum row, which is how the two kinds of row are told
            // apart here and in the methods below.
            if (auto* track = trackOf (*project, r))
            {
                header.setup ("Track " + juce::String (r + 1), &track->muteSolo, colour);
                header.setPresetText (presetNames()[juce::jlimit (0, 127, (int) track->preset)]);
                for (int i = 0; i < numPatterns; ++i)
                    getCell (r, i).setTrackPattern (&track->patterns[i]);
            }
            else
            {
                header.setup ("Drum", &project->drumTrack.muteSolo, colour);
                header.setPresetText ("10 voices");
                for (int i = 0; i < numPatterns; ++i)
                    getCell (r, i).setDrumPattern (&project->drumTrack.patterns[i]);
            }
            for (int i = 0; i < numPatterns; ++i)
                getCell (r, i).setTrackColour (colour);
        }
    }
    // Selection restarts at the first track, on the pattern the project holds as current. onSelect
    // is not called, so the owner has to update its own editor after setting a project.
    selectedTrack = 0;
    selectedPattern = getCurrentPattern (0);
    updateCellFlags();
}

int FennickPatternMatrix::getCurrentPattern (int track) const noexcept
{
    if (project == nullptr)
        return 0;
    const auto* t = trackOf (*project, track);
    // The stored byte may lie beyond the last pattern, so it is limited before it is used as a
    // cell index.
    return juce::jlimit (0, numPatterns - 1, (int) (t != nullptr ? t->curPattern : project->drumTrack.curPattern));
}

void FennickPatternMatrix::selectCell (int track, int pattern)
{
    // Checked before anything is stored, so a bad position changes neither the selection nor the
    // project.
    if (! juce::isPositiveAndBelow (track, numTrackBlocks) || ! juce::isPositiveAndBelow (pattern, numPatterns))
        return;
    selectedTrack = track;
    selectedPattern = pattern;
    if (project != nullptr)
    {
        auto* t = trackOf (*project, track);
        (t != nullptr ? t->curPattern : project->drumTrack.curPattern) = (Byte) pattern;
    }
    updateCellFlags();
    // Called last, so that the receiver finds the project and the cell flags already up to date.
    if (onSelect)
        onSelect (track, pattern);
}

void FennickPatternMatrix::refresh()
{
    if (project == nullptr)
        return;
    // For changes made to the project from elsewhere: the selected track stays, and the selection
    // moves to whichever pattern that track now has as current.
    selectedPattern = getCurrentPattern (selectedTrack);
    repaintCells();
    refreshHeaders();
    updateCellFlags();
}

void FennickPatternMatrix::refreshHeaders()
{
    if (project == nullptr)
        return;
    // Only melodic rows have a preset to show; the drum header keeps its fixed text. The mute and
    // solo buttons are updated on all rows.
    for (int r = 0; r < numMelodicTracks; ++r)
        headers[(size_t) r]->setPresetText (presetNames()[juce::jlimit (0, 127, (int) project->tracks[r].preset)]);
    for (auto& h : headers)
        h->updateButtons();
}

void FennickPatternMatrix::updateCellFlags()
{
    for (int r = 0; r < numTrackBlocks; ++r)
        for (int p = 0; p < numPatterns; ++p)
        {
            // Each row has one current cell, while the whole matrix has one selected cell.
            getCell (r, p).setCurrent (p == getCurrentPattern (r));
            getCell (r, p).setSelected (r == selectedTrack && p == selectedPattern);
        }
}

void FennickPatternMatrix::repaintCells()
{
    for (auto& c : cells)
        c->repaint();
}

void FennickPatternMatrix::repaintSelectedCell()
{
    getCell (selectedTrack, selectedPattern).repaint();
}

juce::PopupMenu FennickPatternMatrix::buildCellMenu (int track, int) const
{
    juce::PopupMenu menu;
    menu.addItem (cut, "Cut");
    menu.addItem (copy, "Copy");
    // Melodic and drum patterns are different types with separate clipboards, so Paste is enabled
    // only if the clipboard for this kind of row has been filled.
    menu.addItem (paste, "Paste", track == drumTrackNumber ? drumClipboardFilled : trackClipboardFilled);
    menu.addItem (duplicate, "Duplicate");
    menu.addSeparator();
    menu.addItem (sendPattern, "Send to device", onSendPattern != nullptr);
    menu.addItem (loadPattern, "Load from device", onLoadPattern != nullptr);
    return menu;
}

void FennickPatternMatrix::showCellMenu (int track, int pattern)
{
    if (! juce::isPositiveAndBelow (track, numTrackBlocks) || ! juce::isPositiveAndBelow (pattern, numPatterns))
        return;
    // The menu returns at once and answers later, when the matrix may already be gone. The
    // SafePointer becomes null in that case and the result is dropped.
    juce::Component::SafePointer<FennickPatternMatrix> safe (this);
    buildCellMenu (track, pattern).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&getCell (track, pattern)),
                                                  [safe, track, pattern] (int result)
                                                  {
                                                      if (safe != nullptr)
                                                          safe->handleCellMenu (track, pattern, result);
                                                  });
}

namespace
{
/** Cut, copy, paste and duplicate on one row's patterns; returns the pattern that changed, or -1. */
template <typename Pattern, typename Reset>
int editPatterns (Pattern* row, int pattern, int id, Pattern& clipboard, bool& filled, Reset reset)
{
    auto& p = row[pattern];
    switch (id)
    {
        case FennickPatternMatrix::cut:       clipboard = p; filled = true; reset (p); return pattern;
        case FennickPatternMatrix::copy:      clipboard = p; filled = true; return -1;
        // Checks the clipboard again, because a result can also reach this code without passing
        // through the menu that greys out Paste.
        case FennickPatternMatrix::paste:     if (! filled) return -1; p = clipboard; return pattern;
        // Overwrites the following pattern in the row. The last pattern has no successor, so
        // nothing happens there.
        case FennickPatternMatrix::duplicate: if (pattern >= numPatterns - 1) return -1; row[pattern + 1] = p; return pattern + 1;
        default:                              return -1;
    }
}
} // namespace

void FennickPatternMatrix::handleCellMenu (int track, int pattern, int result)
{
    // A result of 0 means the menu was dismissed. The project is tested here because it may have
    // changed while the menu was open.
    if (result == 0 || project == nullptr || ! juce::isPositiveAndBelow (track, numTrackBlocks)
        || ! juce::isPositiveAndBelow (pattern, numPatterns))
        return;

    // Transfers are left to the owner and return early, since they are not clipboard edits and
    // change no pattern here.
    if (result == sendPattern || result == loadPattern)
    {
        const auto& callback = result == sendPattern ? onSendPattern : onLoadPattern;
        if (callback)
            callback (track, pattern);
        return;
    }

    const int changed = track == drumTrackNumber
        ? editPatterns (project->drumTrack.patterns, pattern, result, *drumClipboard, drumClipboardFilled,
                        [] (DrumPatternData& d) { resetDrumPattern (d); })
        : editPatterns (project->tracks[track].patterns, pattern, result, *trackClipboard, trackClipboardFilled,
                        [] (PatternData& d) { resetPattern (d); });

    repaintCells();
    // If the edit hit the selected pattern, the owner is told again so that it can reload it.
    // Duplicating pattern 2 while pattern 3 of the same track is selected does this, as 3 is the
    // one that changed.
    if (changed >= 0 && track == selectedTrack && changed == selectedPattern && onSelect)
        onSelect (selectedTrack, selectedPattern);
}

void FennickPatternMatrix::showHeaderMenu (int track)
{
    if (! juce::isPositiveAndBelow (track, numTrackBlocks))
        return;
    juce::PopupMenu menu;
    menu.addItem (sendTrack, "Send to device");
    menu.addItem (loadTrack, "Load from device");
    juce::Component::SafePointer<FennickPatternMatrix> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (headers[(size_t) track].get()),
                        [safe, track] (int result)
                        {
                            if (safe != nullptr)
                                safe->handleHeaderMenu (track, result);
                        });
}

void FennickPatternMatrix::handleHeaderMenu (int track, int result)
{
    // A dismissed menu gives 0, which matches neither item, so nothing is called.
    if (result == sendTrack && onSendTrack)
        onSendTrack (track);
    else if (result == loadTrack && onLoadTrack)
        onLoadTrack (track);
}

void FennickPatternMatrix::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff222020));
}

void FennickPatternMatrix::resized()
{
    const int headerRow = juce::jmin (20, getHeight());
    // Stays a float so that widths which do not divide evenly are spread over the columns. The
    // lower limit of 16 px applies to all columns together.
    const float cw = (float) juce::jmax (16, getWidth() - 132) / (float) numPatterns;
    // Each edge is rounded from its exact position and widths are taken between edges, so rounding
    // errors do not add up. With cw = 10.4 the edges are 132, 142, 153 and 163, giving widths of
    // 10, 11 and 10.
    const auto colX = [cw] (int i) { return 132 + juce::roundToInt (i * cw); };
    for (int i = 0; i < numPatterns; ++i)
        columnLabels[(size_t) i].setBounds (colX (i), 0, colX (i + 1) - colX (i), headerRow);

    const float rh = juce::jmax (1.0f, (float) (getHeight() - 20) / (float) numTrackBlocks);
    const auto rowY = [rh, headerRow] (int r) { return headerRow + juce::roundToInt (r * rh); };
    for (int r = 0; r < numTrackBlocks; ++r)
    {
        const int top = rowY (r), span = rowY (r + 1) - top;
        headers[(size_t) r]->setBounds (0, top, 132, span);
        // Cells are inset by 1 px on every side, which leaves a 2 px gap between neighbours, and
        // jmax keeps sizes from going negative in a very small window.
        for (int p = 0; p < numPatterns; ++p)
            getCell (r, p).setBounds (133 + juce::roundToInt (p * cw), top + 1,
                                      juce::jmax (0, colX (p + 1) - colX (p) - 2), juce::jmax (0, span - 2));
    }
}

} // namespace Lumenstation
