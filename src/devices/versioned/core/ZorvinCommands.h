#pragma once

/** The Zorvin commands: builder name and command byte (also the parameter id).

    LUMEN_ZORVIN_SETTINGS (X) calls X (builderName, command) for the 57 settings of the settings
    frame, in the settings page's order; LUMEN_ZORVIN_FAVOURITES (X) for the 65 settings of the
    favourites frame: the selected favourite, then the notes, control-change numbers,
    program-change numbers and modes of pads 1 to 16. */
#define LUMEN_ZORVIN_KNOB(X, k, offset) \
    X (buildKnob##k##knob##k##CcNum, 0x30 + offset) X (buildKnob##k##knob##k##CcLow, 0x3c + offset) \
    X (buildKnob##k##knob##k##CcHigh, 0x48 + offset)

#define LUMEN_ZORVIN_SETTINGS(X) \
    X (buildNoteplayTranspose, 0x19) X (buildNoteplayOctave, 0x1a) X (buildMidiconfKeybedMidiCh, 0x1b) \
    X (buildMidiconfPadMidiCh, 0x1c) X (buildCvconfcvMode, 0x1d) X (buildArpTempoonOff, 0x10) \
    X (buildArpTempoSyncMode, 0x14) X (buildArpTempoBPM, 0x16) X (buildArpTempotimeDiv, 0x11) \
    X (buildArpPlaymode, 0x15) X (buildArpPlayoctave, 0x12) X (buildArpPlayTempoTaps, 0x13) \
    X (buildArpPlaylatch, 0x17) X (buildArpPlayswing, 0x18) X (buildPbRangePBRange, 0x24) \
    X (buildJoystickXjsXMode, 0x1e) X (buildJoystickXjsXCc1Num, 0x20) X (buildJoystickXjsXCc2Num, 0x21) \
    X (buildJoystickYjsYMode, 0x1f) X (buildJoystickYjsYCc1Num, 0x22) X (buildJoystickYjsYCc2Num, 0x23) \
    LUMEN_ZORVIN_KNOB (X, 1, 0) LUMEN_ZORVIN_KNOB (X, 2, 1) LUMEN_ZORVIN_KNOB (X, 3, 2) \
    LUMEN_ZORVIN_KNOB (X, 4, 3) LUMEN_ZORVIN_KNOB (X, 5, 4) LUMEN_ZORVIN_KNOB (X, 6, 5) \
    LUMEN_ZORVIN_KNOB (X, 7, 6) LUMEN_ZORVIN_KNOB (X, 8, 7) LUMEN_ZORVIN_KNOB (X, 9, 8) \
    LUMEN_ZORVIN_KNOB (X, 10, 9) LUMEN_ZORVIN_KNOB (X, 11, 10) LUMEN_ZORVIN_KNOB (X, 12, 11)

/** LUMEN_ZORVIN_PADS (X, kind, suffix, first) calls X for pads 1 to 16 of one pad setting:
    buildFav<kind>pad<p><suffix>, command first + p - 1. */
#define LUMEN_ZORVIN_PADS(X, kind, suffix, first) \
    X (buildFav##kind##pad1##suffix, first + 0) X (buildFav##kind##pad2##suffix, first + 1) X (buildFav##kind##pad3##suffix, first + 2) \
    X (buildFav##kind##pad4##suffix, first + 3) X (buildFav##kind##pad5##suffix, first + 4) X (buildFav##kind##pad6##suffix, first + 5) \
    X (buildFav##kind##pad7##suffix, first + 6) X (buildFav##kind##pad8##suffix, first + 7) X (buildFav##kind##pad9##suffix, first + 8) \
    X (buildFav##kind##pad10##suffix, first + 9) X (buildFav##kind##pad11##suffix, first + 10) X (buildFav##kind##pad12##suffix, first + 11) \
    X (buildFav##kind##pad13##suffix, first + 12) X (buildFav##kind##pad14##suffix, first + 13) X (buildFav##kind##pad15##suffix, first + 14) \
    X (buildFav##kind##pad16##suffix, first + 15)

#define LUMEN_ZORVIN_FAVOURITES(X) \
    X (buildFavSelFavouritefavSelect, 0x5f) \
    LUMEN_ZORVIN_PADS (X, Note, Note, 0x00) LUMEN_ZORVIN_PADS (X, Cc, Cc, 0x10) \
    LUMEN_ZORVIN_PADS (X, Pc, Pc, 0x20) LUMEN_ZORVIN_PADS (X, Pmode, Mode, 0x30)
