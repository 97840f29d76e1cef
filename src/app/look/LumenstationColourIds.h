#pragma once

#include "widgets/MidiGrid.h"
#include "widgets/PianoGrid.h"
#include "widgets/PianoGridHeader.h"
#include "widgets/PianoGridIndicator.h"
#include "widgets/PianoGridNote.h"

namespace Lumenstation
{

/** The colour ids whose values LumenstationLookAndFeel::setUpColours sets. The
    widgets declare their own ids; this list names them for the application and
    adds the ids that the look-and-feel draws itself and the one id no widget draws. */
enum LumenstationColourIds
{
    pianoBlackKeyRowColourId = finchwork::widgets::PianoGrid::blackKeyRowColourId,
    unusedGridColourId       = finchwork::widgets::MidiGrid::backgroundMarkColourId,
    pianoWhiteKeyRowColourId = finchwork::widgets::PianoGrid::whiteKeyRowColourId,
    unusedLightColourId      = 0x99002004, // drawn by nothing
    gridLineColourId         = finchwork::widgets::MidiGrid::gridLineColourId,
    gridHeaderColourId       = finchwork::widgets::PianoGridHeader::backgroundColourId,
    indicatorColourId        = finchwork::widgets::PianoGridIndicator::indicatorColourId,
    noteColourId             = finchwork::widgets::PianoGridNote::noteColourId,
    noteAlternativeColourId  = finchwork::widgets::PianoGridNote::noteAlternativeColourId,
    noteChainColourId        = finchwork::widgets::PianoGridNote::noteChainColourId,
    noteSecondColourId       = finchwork::widgets::PianoGridNote::noteSecondColourId,
    stepNumberColourId       = finchwork::widgets::MidiGrid::stepNumberColourId,
    fileDetailsTextColourId  = 0x9900200D  // a file list's size and date columns (drawFileBrowserRow)
};

} // namespace Lumenstation
