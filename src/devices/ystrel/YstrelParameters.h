#pragma once

#include "devices/core/params/ParameterState.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

namespace Lumenstation::Ystrel
{

/** The keyboard's 142 parameters (a flat table, addressed by index) and how they travel: the
    command map lists the 100 parameter commands in sync order; each carries a constant prefix
    (which pad, knob, axis or effect) and the values of one or more parameters. */

constexpr int numParameters = 142;
constexpr int numProjectParameters = 141;   // the last row (Reserve) is neither saved nor sent

enum Index
{
    pitchBendRange = 0, gate = 1, din2Usb = 2, luminance = 7, favouriteIndex = 8,
    arpSwitch = 16, arpTempo = 22, internalSounds = 26, knobBank = 27, padBank = 28,
    effectEQLow = 29, joystickXMode = 37, joystickYMode = 41,
    firstPad = 45, firstKnob = 93, reserve = 141
};

/** One parameter command: command byte, constant prefix bytes, then the parameters whose values
    follow (one byte each, or a wide row's single 16-bit value packed into three bytes). */
struct SysExMapping
{
    juce::uint8 command = 0;
    std::vector<juce::uint8> prefix;
    std::vector<int> parameters;
    bool wide = false;

    bool isEmpty() const noexcept { return parameters.empty(); }

    /** Same command and the payload starts with the prefix. */
    bool matches (int command, const juce::uint8* payload, int length) const noexcept;
};

/** Names, defaults and ranges, in index order. */
const ParameterTable& parameterTable();

/** The 100 parameter commands in sync order. */
const std::vector<SysExMapping>& commandMap();

/** The command carrying a parameter; an empty mapping for FavouriteIndex, Reserve and indexes
    outside the table. */
const SysExMapping& sysExMappingFor (int index);

/** The Set (or, with requestOnly, the Get) message of a parameter's command, values read from the
    state; an empty message for a parameter without a command. */
juce::MidiMessage makeParameterMessage (int index, const ParameterState& state, bool requestOnly);

/** Stores the values of a reply in the state (listeners hear only changes). False when no command
    of the map matches, or a wide reply does not carry exactly one packed value. */
bool decodeParameterMessage (int command, const juce::uint8* payload, int length, ParameterState& state);

/** The first parameter of every command, in map order: what a sync asks for or sends. */
std::vector<int> buildSyncList();

} // namespace Lumenstation::Ystrel
