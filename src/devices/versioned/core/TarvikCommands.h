#pragma once

/** The Tarvik settings commands in sync order: builder name and command byte (also the parameter
    id). LUMEN_TARVIK_COMMANDS (X) calls X (builderName, command) for each. */
#define LUMEN_TARVIK_COMMANDS(X) \
    X (buildTopRowTE1, 0x10) X (buildTopRowTE2, 0x11) X (buildTopRowTE3, 0x12) X (buildTopRowTE4, 0x13) \
    X (buildTopRowTE5, 0x14) X (buildTopRowTE6, 0x15) X (buildTopRowTE7, 0x16) X (buildTopRowTE8, 0x17) \
    X (buildLeftRowLE1, 0x18) X (buildLeftRowLE2, 0x19) X (buildLeftRowLE3, 0x1a) X (buildLeftRowLE4, 0x1b) \
    X (buildLeftRowLE5, 0x1c) \
    X (buildRightRowRE1, 0x1d) X (buildRightRowRE2, 0x1e) X (buildRightRowRE3, 0x1f) X (buildRightRowRE4, 0x20) \
    X (buildRightRowRE5, 0x21) \
    X (buildUpfadersUP1, 0x22) X (buildUpfadersUP2, 0x23) X (buildUpfadersUP3, 0x24) X (buildUpfadersUP4, 0x25) \
    X (buildUpfadersUP5, 0x26) X (buildUpfadersUP6, 0x27) X (buildUpfadersUP7, 0x28) X (buildUpfadersUP8, 0x29) \
    X (buildTouchSliderUP1, 0x2a)
