#pragma once

/** The settings commands of the two sequencer families: builder name and command byte (also the
    parameter number).

    LUMEN_HALVO_SETTINGS (X) calls X (builderName, command) for the 41 settings both families have,
    in their sync order; LUMEN_HALVO_UNSYNCED (X) for the two settings the page keeps but a sync
    never reads. LUMEN_MERROW_SETTINGS (X) gives the Merrow's own settings in its sync order (after
    the USB detection and the 41 common ones), LUMEN_MERROW_UNSYNCED (X) its knob response mode. */
#define LUMEN_HALVO_SETTINGS(X) \
    X (buildOutputChannel, 0x16) X (buildMIDIChannelSettingsInChannel, 0x07) X (buildMIDIChannelSettingsThru, 0x08) \
    X (buildSustainPedalFunction, 0x10) X (buildSustainPedalMode, 0x09) X (buildSustainPedalUser, 0x0a) \
    X (buildHoldSwitchFunction, 0x0f) X (buildHoldSwitchMode, 0x0e) X (buildAfterTouchCurve, 0x1a) \
    X (buildModMIDICh, 0x13) X (buildModCCNum, 0x14) X (buildPitchPitch, 0x15) X (buildVelocityCurve, 0x19) \
    X (buildVelocityValue, 0x29) X (buildVelocityFixedValue, 0x2a) X (buildStatusSyncMode, 0x78) \
    X (buildStatusArmToStart, 0x25) X (buildClockMode, 0x20) X (buildClockStart, 0x23) X (buildTapTempoCount, 0x22) \
    X (buildPlayNextSeq, 0x24) X (buildTranspositionCenterPitch, 0x2b) X (buildTranspositionInputPort, 0x27) \
    X (buildTranspositionInputChannel, 0x21) X (buildTranspositionLatch, 0x26) X (buildGateOutput, 0x47) \
    X (buildPitchOutput, 0x46) X (buildGateOneVMidiNote, 0x4c) X (buildGateZeroVMidiNote, 0x4a) \
    X (buildGateNotePriority, 0x4d) X (buildGateRange, 0x50) X (buildGateMaxVoltage, 0x4f) X (buildGateSource, 0x4e) \
    X (buildModeMode, 0x60) X (buildPlayMIDICh, 0x63) X (buildPlayCCNum, 0x66) X (buildRecMIDICh, 0x62) \
    X (buildRecCCNum, 0x65) X (buildStopMIDICh, 0x61) X (buildStopCCNum, 0x64) X (buildLuminosity, 0x57)

#define LUMEN_HALVO_UNSYNCED(X) \
    X (buildSequencerRandomMode, 0x2c) X (buildModePlayPause, 0x67)

#define LUMEN_MERROW_SETTINGS(X) \
    X (buildProgrammableCCBANK, 0x7a) X (buildInternalSound, 0x5d) X (buildSequencePresetEffectsSaving, 0x7b) \
    X (buildSequencePresetSavingMode, 0x7c) X (buildSoundVolume, 0x5f) X (buildAudioEffectFilter, 0x2e) \
    X (buildAudioEffectResonance, 0x2f) X (buildAudioEffectReverb, 0x30) X (buildAudioEffectChorus, 0x31) \
    X (buildAudioEffectAttack, 0x32) X (buildAudioEffectRelease, 0x33) X (buildAudioEffectEQLow, 0x34) \
    X (buildAudioEffectEQHigh, 0x35)

#define LUMEN_MERROW_UNSYNCED(X) \
    X (buildProgrammableKnobResponseMode, 0x7e)

/** The Merrow's USB detection setting, first in its sync order. */
#define LUMEN_MERROW_USB_DETECTION 0x51
