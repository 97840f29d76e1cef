/*
 * Vets firmware files before an update and reads the accepted ones for sending. A chosen file is
 * first checked by path; loading or sending it opens it anew through openFirmwareFile, which
 * applies the bound and the emptiness rule again to the stream that is read. From there
 * readFirmwareBlock supplies the bytes, block by block or, through loadFirmwareFile, in one piece
 * that loadSysExFirmwareFile splits into MIDI messages. Reasons for a refusal travel up as short
 * phrases that acceptChosenFirmwareFile builds into a sentence.
 */
#include "BoundedFile.h"
#include "Device.h"
#include "platform/DialogLayer.h"
#include "sysex/SysExSplit.h"

namespace Lumenstation
{

namespace
{
    /** The one rule on a firmware file's length beyond its bound: empty is refused where the
        family refuses it. */
    juce::Result checkFirmwareLength (juce::int64 length, EmptyFirmwareFile empty)
    {
        return empty == EmptyFirmwareFile::refused && length <= 0 ? juce::Result::fail ("it is empty")
                                                                    : juce::Result::ok();
    }
}

juce::Result checkChosenFirmwareFile (const juce::File& file, EmptyFirmwareFile empty, FirmwareMessageReader reader)
{
    if (! file.exists())
        return juce::Result::ok();

    if (auto checked = checkBoundedFile (file, maxFirmwareFileBytes); checked.failed())
        return checked;

    // Without a reader the length verdict is final, so a good result is returned here as well as a
    // failed one.
    if (auto checked = checkFirmwareLength (file.getSize(), empty); checked.failed() || reader == nullptr)
        return checked;

    std::vector<juce::MidiMessage> messages;
    return reader (file, messages, empty);
}

bool acceptChosenFirmwareFile (const juce::File& file, Device& device, DialogLayer& dialogs, const juce::String& caller)
{
    const auto checked = checkChosenFirmwareFile (file, device.getEmptyFirmwareFile(), device.getFirmwareMessageReader());
    if (checked.wasOk())
        return true;

    const auto text = "The file \"" + file.getFullPathName() + "\" was not sent to the device: "
                    + checked.getErrorMessage() + ".";
    juce::Logger::writeToLog (caller + " : " + text);
    dialogs.showMessageBoxAsync (DialogLayer::Icon::warning, TRANS ("Firmware Upgrade"), text, TRANS ("OK"));
    return false;
}

std::unique_ptr<BoundedFileStream> openFirmwareFile (const juce::File& file, juce::String& failure, EmptyFirmwareFile empty)
{
    // One result serves both checks: openBoundedFile reports through it, and once there is a
    // stream the length check overwrites it.
    auto opened = juce::Result::ok();
    auto stream = openBoundedFile (file, maxFirmwareFileBytes, opened);

    if (stream == nullptr)
        failure = opened.getErrorMessage();
    else if (opened = checkFirmwareLength (stream->getTotalLength(), empty); opened.failed())
        failure = opened.getErrorMessage();
    else
        return stream;

    return nullptr;
}

int readFirmwareBlock (BoundedFileStream& stream, void* block, int blockSize, juce::String& failure)
{
    // Clamping to the bytes left makes the last block short: with 100 left and a blockSize of 64,
    // successive calls ask for 64, 36 and then 0. A negative blockSize counts as 0.
    const auto wanted = (int) juce::jlimit ((juce::int64) 0, (juce::int64) juce::jmax (0, blockSize), stream.getNumBytesRemaining());
    const auto got = wanted > 0 ? stream.read (block, wanted) : 0;

    // A short read is a failure even if the stream reports no error, because wanted never exceeds
    // the bytes remaining.
    if (const auto result = stream.readResult(); result.failed() || got != wanted)
    {
        failure = result.failed() ? result.getErrorMessage() : juce::String ("it can't be read");
        return -1;
    }

    return got;
}

juce::Result loadFirmwareFile (const juce::File& file, juce::MemoryBlock& bytes, EmptyFirmwareFile empty)
{
    bytes.reset();
    juce::String failure;
    auto stream = openFirmwareFile (file, failure, empty);

    if (stream != nullptr)
    {
        bytes.setSize ((size_t) stream->getTotalLength());
        if (readFirmwareBlock (*stream, bytes.getData(), (int) bytes.getSize(), failure) >= 0)
            return juce::Result::ok();
    }

    // The block already has its full size when a read fails, so it is emptied rather than left
    // partly filled.
    bytes.reset();
    return juce::Result::fail (failure);
}

juce::Result loadSysExFirmwareFile (const juce::File& file, std::vector<juce::MidiMessage>& messages,
                                    EmptyFirmwareFile empty, void (*decode) (juce::uint8*, size_t) noexcept)
{
    messages.clear();
    juce::MemoryBlock data;
    if (auto loaded = loadFirmwareFile (file, data, empty); loaded.failed())
        return loaded;

    auto* bytes = static_cast<juce::uint8*> (data.getData());
    if (decode != nullptr)
        decode (bytes, data.getSize());

    std::vector<std::vector<juce::uint8>> split;
    if (auto checked = splitSysExFile (bytes, data.getSize(), "firmware messages", split); checked.failed())
        return checked;

    // Filled only after the whole split succeeded, so a bad last message leaves none of the
    // earlier ones behind.
    for (const auto& m : split)
        messages.emplace_back (m.data(), (int) m.size(), 0.0);
    return juce::Result::ok();
}

} // namespace Lumenstation
