#pragma once

/** The Orvane commands with a control: builder name and command byte (also the parameter id).
    LUMEN_ORVANE_COMMANDS (X) calls X (builderName, command) for each, in the settings page's
    order: the sixteen step values, then quantized output A, sequencer output A, quantized output B
    and sequencer output B. */
#define LUMEN_ORVANE_COMMANDS(X) \
    X (buildStepsRowST1, 0x10) X (buildStepsRowST2, 0x11) X (buildStepsRowST3, 0x12) X (buildStepsRowST4, 0x13) \
    X (buildStepsRowST5, 0x14) X (buildStepsRowST6, 0x15) X (buildStepsRowST7, 0x16) X (buildStepsRowST8, 0x17) \
    X (buildStepsRowST9, 0x18) X (buildStepsRowST10, 0x19) X (buildStepsRowST11, 0x1a) X (buildStepsRowST12, 0x1b) \
    X (buildStepsRowST13, 0x1c) X (buildStepsRowST14, 0x1d) X (buildStepsRowST15, 0x1e) X (buildStepsRowST16, 0x1f) \
    X (buildVoutQaQAOut, 0x21) X (buildVoutUqaUQAOut, 0x22) X (buildVoutQbQBOut, 0x23) X (buildVoutUqbUQBOut, 0x24)
