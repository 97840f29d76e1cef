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

/** Whether a family's firmware transfer sends an empty firmware file (as start and end blocks
    without data) or refuses it. Each family states it once (Device::getEmptyFirmwareFile): its
    transfer opens the file with it, and a file chosen for the family is checked with it before
    anything is sent. */
enum class EmptyFirmwareFile { refused, sent };

/** The check of a firmware file chosen for an update, before anything is sent: one that is there
    must be a regular file of at most maxFirmwareFileBytes, and not empty where the family refuses
    an empty one. A missing file passes; the family's transfer reports it as a failed update, as it
    always has. */
juce::Result checkChosenFirmwareFile (const juce::File& file, EmptyFirmwareFile empty);

/** checkChosenFirmwareFile for a file the user picked (or the update service downloaded) for an
    update, before the device is asked anything. A refused file is no failed transfer, since
    nothing reached the device: the user is told in one box which file was refused and why, the
    log says the same under caller ("Class::method"), and the device status is left alone.
    Returns whether the update may go on with the file. */
bool acceptChosenFirmwareFile (const juce::File& file, EmptyFirmwareFile empty, DialogLayer& dialogs,
                               const juce::String& caller);

/** The one opener of every firmware file a transfer sends or loads. It refuses a missing file,
    one that is not a regular file (without waiting on a named pipe), one over
    maxFirmwareFileBytes and, where the family refuses one, an empty one; failure then says why in
    loadBoundedFile's words ("it can't be opened", "it is not a regular file", "it is too large (N
    bytes, at most M)") or "it is empty". The stream holds the length the file had when it was
    checked and reads no further, whatever the file grows to while it is sent; it is read through
    readFirmwareBlock. */
std::unique_ptr<BoundedFileStream> openFirmwareFile (const juce::File& file, juce::String& failure,
                                                     EmptyFirmwareFile empty);

/** The next bytes of a firmware file opened by openFirmwareFile, the one read of every transfer:
    reads as many of the bytes left (up to its checked length) as fit in blockSize into block and
    returns how many, 0 once the whole file was read. A file that cannot be read that far (cut
    short since it was checked, rewritten meanwhile, or a failing disk) returns -1 with why in
    failure: the transfer then ends as failed, sending nothing more, since the bytes it would send
    are no longer the file that was checked. */
int readFirmwareBlock (BoundedFileStream& stream, void* block, int blockSize, juce::String& failure);

/** The whole of a firmware file, read through openFirmwareFile and readFirmwareBlock, for the
    families that send it message by message (an empty file, where the family sends one, gives no
    bytes). On failure (a file refused, or one that cannot be read to the length it was checked
    at) bytes is empty and the result says why. */
juce::Result loadFirmwareFile (const juce::File& file, juce::MemoryBlock& bytes, EmptyFirmwareFile empty);

} // namespace Lumenstation
