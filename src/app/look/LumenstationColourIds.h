#pragma once

namespace Lumenstation
{

/** The program's own colour ids; LumenstationLookAndFeel::setUpColours sets
    their values and the widget library reads them. */
enum LumenstationColourIds
{
    pianoBlackKeyRowColourId = 0x99002001, // piano-grid rows of the black keys
    unusedGridColourId       = 0x99002002, // drawn by nothing; the MIDI grid writes black here
    pianoWhiteKeyRowColourId = 0x99002003, // piano-grid rows of the white keys
    unusedLightColourId      = 0x99002004, // drawn by nothing
    gridLineColourId         = 0x99002005, // grid lines, with a darker and a brighter shade
    gridHeaderColourId       = 0x99002006, // background of the grid's step header
    indicatorColourId        = 0x99002007, // the play-position indicator
    noteColourId             = 0x99002008, // note fill
    noteAlternativeColourId  = 0x99002009, // note fill, state 2
    noteChainColourId        = 0x9900200A, // note fill, states 4 to 6
    noteSecondColourId       = 0x9900200B, // the note's second colour
    stepNumberColourId       = 0x9900200C  // bar and step numbers drawn on the grid
};

} // namespace Lumenstation
