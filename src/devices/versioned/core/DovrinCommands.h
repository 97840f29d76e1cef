#pragma once

/** The Dovrin settings commands: builder name and command byte (also the parameter id).
    LUMEN_DOVRIN_COMMANDS (X) calls X (builderName, command) for each, in the settings page's order:
    the eight steps of channels A, B and C, the three voltage outputs, the row C mode and CC
    number, the MIDI channel settings, the trigger level mode and the scale. */
#define LUMEN_DOVRIN_COMMANDS(X) \
    X (buildCHARowCHA1, 0x10) X (buildCHARowCHA2, 0x11) X (buildCHARowCHA3, 0x12) X (buildCHARowCHA4, 0x13) \
    X (buildCHARowCHA5, 0x14) X (buildCHARowCHA6, 0x15) X (buildCHARowCHA7, 0x16) X (buildCHARowCHA8, 0x17) \
    X (buildCHBRowCHB1, 0x20) X (buildCHBRowCHB2, 0x21) X (buildCHBRowCHB3, 0x22) X (buildCHBRowCHB4, 0x23) \
    X (buildCHBRowCHB5, 0x24) X (buildCHBRowCHB6, 0x25) X (buildCHBRowCHB7, 0x26) X (buildCHBRowCHB8, 0x27) \
    X (buildCHCRowCHC1, 0x30) X (buildCHCRowCHC2, 0x31) X (buildCHCRowCHC3, 0x32) X (buildCHCRowCHC4, 0x33) \
    X (buildCHCRowCHC5, 0x34) X (buildCHCRowCHC6, 0x35) X (buildCHCRowCHC7, 0x36) X (buildCHCRowCHC8, 0x37) \
    X (buildCHAOutAOut, 0x41) X (buildCHBOutBOut, 0x42) X (buildCHCOutCOut, 0x43) \
    X (buildRowcSettingsModeRowCMode, 0x45) X (buildRowcSettingsCcNumCCNum, 0x46) \
    X (buildMidiSettingschAMidiChannel, 0x47) X (buildMidiSettingschCMidiChannel, 0x48) \
    X (buildMidiSettingschAMidiChannelSource, 0x49) \
    X (buildOtherSettingsTrigLevelMode, 0x50) X (buildOtherSettingsScale, 0x51)
