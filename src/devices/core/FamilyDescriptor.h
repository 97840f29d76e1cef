#pragma once

#include "sysex/SysExFrame.h"
#include <optional>
#include <vector>

namespace Lumenstation
{

/** Everything that tells one device family apart, written once: its identity as the registry and
    the device manager use it, its SysEx frame, its firmware block size and its commands in sync
    order. The product's implementation, its registry entry and its emulated device all read it.

    A family with a second frame (its own header for a second set of commands, such as a
    favourites page) gives that frame and its commands as well. */
struct FamilyDescriptor
{
    const char* modelName;        // "Tarvik": registry, window titles, JSON export
    const char* className;        // "TarvikDeviceImpV010000": log lines
    const char* portNamePattern;  // text a port name must contain
    const char* usbIdPattern;     // text a port identifier must contain ("": any)
    const char* fileExtension;    // project file extension, ".tarvik"
    SysExFrame frame;
    int blockSize;                // firmware bytes per block
    std::vector<juce::uint8> commands;          // settings commands in sync order
    std::optional<SysExFrame> secondFrame {};
    std::vector<juce::uint8> secondCommands {}; // commands of the second frame in sync order
};

} // namespace Lumenstation
