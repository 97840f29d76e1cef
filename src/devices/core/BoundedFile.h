#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** Loads a whole file of at most maxSize bytes. The size is checked before anything is read, so
    a file larger than its reader may take is never loaded; exactly the checked number of bytes is
    read. On failure the result says why: "it can't be opened", "it is too large (N bytes, at most
    M)" or "it can't be read"; bytes is then empty. */
juce::Result loadBoundedFile (const juce::File& file, juce::int64 maxSize, juce::MemoryBlock& bytes);

/** The largest firmware file that a device's firmware reader loads whole (the keyboards and
    controllers whose bootloader takes the file as its SysEx messages, or takes its length up
    front). Their bootloaders take the image message by message or block by block and state no
    capacity of their own; their program memory is that of a single microcontroller, a few
    megabytes at the very most. 16 MiB is several times that, so no real image is refused, while a
    wrong pick (a recording, a disk image) is refused before it is read into memory. */
inline constexpr juce::int64 maxFirmwareFileBytes = (juce::int64) 16 << 20;

} // namespace Lumenstation
