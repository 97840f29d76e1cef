#include "BoundedFile.h"
#include "platform/DialogLayer.h"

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

juce::Result checkChosenFirmwareFile (const juce::File& file, EmptyFirmwareFile empty)
{
    if (! file.exists())
        return juce::Result::ok();

    if (auto checked = checkBoundedFile (file, maxFirmwareFileBytes); checked.failed())
        return checked;

    return checkFirmwareLength (file.getSize(), empty);
}

bool acceptChosenFirmwareFile (const juce::File& file, EmptyFirmwareFile empty, DialogLayer& dialogs,
                               const juce::String& caller)
{
    const auto checked = checkChosenFirmwareFile (file, empty);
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
    const auto wanted = (int) juce::jlimit ((juce::int64) 0, (juce::int64) juce::jmax (0, blockSize), stream.getNumBytesRemaining());
    const auto got = wanted > 0 ? stream.read (block, wanted) : 0;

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

    bytes.reset();
    return juce::Result::fail (failure);
}

} // namespace Lumenstation
