#pragma once

#include "platform/BoundedFile.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

namespace Lumenstation
{
class DialogLayer;
class Device;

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

/** The reader of a family whose transfer sends its firmware file as the SysEx messages the file
    holds, as they stand (the Castel's, the Fennick's): it reads the file into those messages, or
    refuses it with why (in words that follow "The file ... was not sent to the device: ") and
    gives none. Each such reader reads through loadSysExFirmwareFile. A family whose transfer
    packs the file's bytes into messages of its own has none: any bytes may go there. */
using FirmwareMessageReader = juce::Result (*) (const juce::File& file, std::vector<juce::MidiMessage>& messages,
                                                EmptyFirmwareFile empty);

/** The check of a firmware file chosen for an update, before anything is sent: one that is there
    must be a regular file of at most maxFirmwareFileBytes, not empty where the family refuses an
    empty one and, where the family sends the messages the file holds (reader), one that its
    reader takes. A missing file passes; the family's transfer reports it as a failed update, as it
    always has. */
juce::Result checkChosenFirmwareFile (const juce::File& file, EmptyFirmwareFile empty,
                                      FirmwareMessageReader reader = nullptr);

/** checkChosenFirmwareFile for a file the user picked (or the update service downloaded) to update
    the device with, as the device's family reads it (Device::getEmptyFirmwareFile,
    Device::getFirmwareMessageReader), before the device is asked anything. A refused file is no
    failed transfer, since nothing reached the device: the user is told in one box which file was
    refused and why, the log says the same under caller ("Class::method"), and the device status
    is left alone. Returns whether the update may go on with the file. */
bool acceptChosenFirmwareFile (const juce::File& file, Device& device, DialogLayer& dialogs,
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

/** The one reading of a firmware file that a family sends as the SysEx messages it holds, as they
    stand: loadFirmwareFile, then decode (where the family's file holds its messages scrambled;
    null where it holds them plain), then splitSysExFile, so a file without a message, or with a
    message that is not MIDI, is refused ("it holds no firmware messages", "message <n> in it is
    not MIDI (...)") and nothing of it is sent. On failure messages is empty and the result says
    why, in the words of loadFirmwareFile or splitSysExFile. */
juce::Result loadSysExFirmwareFile (const juce::File& file, std::vector<juce::MidiMessage>& messages,
                                    EmptyFirmwareFile empty, void (*decode) (juce::uint8*, size_t) noexcept = nullptr);

} // namespace Lumenstation
