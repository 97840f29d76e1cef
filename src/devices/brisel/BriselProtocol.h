#pragma once

#include "devices/core/FamilyDescriptor.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>
#include <array>
#include <cstdint>

namespace Lumenstation
{

/** The pad controller's messages: F0 00 20 32 00 01 6D 7F <command> <payload> F7. Replies are
    matched on the first six header bytes only; the seventh is written 7F and never compared.

    Every builder keeps each data byte below 0x80 (a value that is not is clamped or masked), so
    no caller can break a frame. */
namespace BriselCommand
{
    enum : juce::uint8
    {
        productInfo = 0x00,
        firmwareStart = 0x01, firmwareData = 0x02, firmwareEnd = 0x03,
        padNote = 0x11, padColour = 0x12, padFunction = 0x13, padOnColour = 0x16,
        layoutStart = 0x17, layoutHeader = 0x1A, layoutEnd = 0x1D,
        firstLayoutReply = 0x10, lastLayoutReply = 0x20,
        ignoredReport = 0x25,
        programMode = 0x66, erase = 0x68, fillAll = 0x6C, scrollingText = 0x6F, ledRecords = 0x70,
        brightness = 0x72, saveProgram = 0x73, bootloaderRequest = 0x77
    };
}

/** Identity, frame (lowest-first packing) and firmware block size of the family. */
const FamilyDescriptor& briselDescriptor();

/** Largest payload after the command byte, and the most bytes packed into it. */
constexpr int briselMaxPayload = 1016;
constexpr int briselMaxPackedInput = 889;

juce::MidiMessage makeBriselSysex (juce::uint8 command, juce::uint8 value, bool noValue);
/** The payload goes out as it is, each byte masked to 7 bits; at most briselMaxPayload bytes. */
juce::MidiMessage makeBriselSysexWithData (juce::uint8 command, const juce::uint8* payload, int length);
/** The data 7-bit packed (lowest-first); at most briselMaxPackedInput bytes are taken. */
juce::MidiMessage makeBriselSysexPacked (juce::uint8 command, const juce::uint8* data, int length);

/** Packs length bytes in groups of seven, the top bit of byte i in bit i of the group's lead
    byte; out holds length + ceil (length / 7) bytes. Returns the bytes written. */
int briselPack7Bit (const juce::uint8* in, juce::uint8* out, int length);

juce::MidiMessage briselProductInfoRequest();
juce::MidiMessage briselBootloaderModeRequest();

/** Product and firmware version of a product-info answer (data bytes without F0 and F7); false
    when the bytes are not one (header, exactly 14 bytes, command 0). */
bool readBriselProductInfo (const juce::uint8* data, int size, int& productVersion, int& firmwareVersion);

//==============================================================================
/** The 18 pad colours; a pad's colour index is its position here. */
extern const std::array<juce::uint32, 18> briselPadColours;
/** Position of the colour in briselPadColours, 0 when it is not there. */
int briselPadColourIndex (juce::uint32 argb);
/** The top seven bits of each 8-bit component: red, green, blue. */
std::array<juce::uint8, 3> briselPadColourBytes (juce::uint32 argb);
/** round (c * 127 / 255) of each component: red, green, blue. */
std::array<juce::uint8, 3> briselStaticLedBytes (juce::uint32 argb);

//==============================================================================
/** The device's 128 palette colours, 6 bits per component (red, green, blue). */
extern const std::array<std::array<juce::uint8, 3>, 128> briselPalette;
/** A palette entry as an opaque colour, the index clamped to 0-127. */
juce::Colour briselPaletteColour (int index);

/** One LED record: type, LED, a, b, c. */
struct BriselLedRecord
{
    juce::uint8 type = 0, led = 0, a = 0, b = 0, c = 0;
};

/** The record of one LED for an effect: 0 static (type 3, RGB), 1 flash (type 1, palette
    index), 2 pulse (type 2, palette index). */
BriselLedRecord makeBriselLedRecord (int led, int effect, juce::uint32 argb, int paletteIndex);

/** Most records the light engine puts into one LED message. */
constexpr int briselMaxLedRecords = 38;
/** Command 0x70 with the records' bytes: type, LED, a; then b for type 1; b and c for type 3.
    The records may fill up to briselMaxPayload bytes (203 records of type 3). More is refused
    as a whole: the result is an empty message (no data bytes) and a log line is written. */
juce::MidiMessage makeBriselLedSysex (const BriselLedRecord* records, int count);

//==============================================================================
/** The key of a pad or button message from the device: note 10t + u (t 1-8, u 1-9) gives
    10 (9 - t) + u, controllers 104-111 give 1-8. */
struct BriselPadInput
{
    int key = 0;
    bool pressed = false;
    int value = 0;
};

/** False for a message that is not a pad or button of the device. */
bool briselPadInputFromMidi (const juce::MidiMessage& message, BriselPadInput& input);

//==============================================================================
/** The header check shared by the family's JSON files. */
juce::Result validateImportedFile (const juce::var& document, const char* expectedFormat);

} // namespace Lumenstation
