#pragma once

#include "platform/BoundedFile.h"

namespace Lumenstation
{
class DialogLayer;

/** The largest firmware file of any family: a chosen file is checked against it before the
    device is asked into its bootloader or sent a block, and no firmware file is read past it.
    The bootloaders take the image message by message or block by block and state no capacity of
    their own; their program memory is that of a single microcontroller, a few megabytes at the
    very most. 16 MiB is several times that, so no real image is refused, while a wrong pick (a
    recording, a disk image) is refused at once rather than streamed for hours or read into
    memory. */
inline constexpr juce::int64 maxFirmwareFileBytes = (juce::int64) 16 << 20;

/** The check of a firmware file chosen for an update, before anything is sent: one that is there
    must be a regular file of at most maxFirmwareFileBytes. A missing file passes; the family's
    transfer reports it as a failed update, as it always has. */
inline juce::Result checkChosenFirmwareFile (const juce::File& file)
{
    return file.exists() ? checkBoundedFile (file, maxFirmwareFileBytes) : juce::Result::ok();
}

/** checkChosenFirmwareFile for a file the user picked (or the update service downloaded) for an
    update, before the device is asked anything. A refused file is no failed transfer, since
    nothing reached the device: the user is told in one box which file was refused and why, the
    log says the same under caller ("Class::method"), and the device status is left alone.
    Returns whether the update may go on with the file. */
bool acceptChosenFirmwareFile (const juce::File& file, DialogLayer& dialogs, const juce::String& caller);

/** Whether a transfer sends an empty firmware file (as start and end blocks without data) or
    refuses it. */
enum class EmptyFirmwareFile { refused, sent };

/** The one opener of every firmware file a transfer sends or loads. It refuses a missing file,
    one that is not a regular file (without waiting on a named pipe), one over
    maxFirmwareFileBytes and, unless the family sends one, an empty one; failure then says why in
    loadBoundedFile's words ("it can't be opened", "it is not a regular file", "it is too large (N
    bytes, at most M)") or "it is empty". The stream holds the length the file had when it was
    checked and reads no further, whatever the file grows to while it is sent. */
std::unique_ptr<juce::InputStream> openFirmwareFile (const juce::File& file, juce::String& failure,
                                                     EmptyFirmwareFile empty = EmptyFirmwareFile::refused);

/** The whole of a firmware file, read through openFirmwareFile, for the families that send it
    message by message (an empty file gives no bytes); on failure bytes is empty and the result
    says why. */
juce::Result loadFirmwareFile (const juce::File& file, juce::MemoryBlock& bytes);

} // namespace Lumenstation
