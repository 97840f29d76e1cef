#include "BoundedFile.h"
#include "platform/DialogLayer.h"

namespace Lumenstation
{

bool acceptChosenFirmwareFile (const juce::File& file, DialogLayer& dialogs, const juce::String& caller)
{
    const auto checked = checkChosenFirmwareFile (file);
    if (checked.wasOk())
        return true;

    const auto text = "The file \"" + file.getFullPathName() + "\" was not sent to the device: "
                    + checked.getErrorMessage() + ".";
    juce::Logger::writeToLog (caller + " : " + text);
    dialogs.showMessageBoxAsync (DialogLayer::Icon::warning, TRANS ("Firmware Upgrade"), text, TRANS ("OK"));
    return false;
}

std::unique_ptr<juce::InputStream> openFirmwareFile (const juce::File& file, juce::String& failure, EmptyFirmwareFile empty)
{
    auto opened = juce::Result::ok();
    auto stream = openBoundedFile (file, maxFirmwareFileBytes, opened);

    if (stream == nullptr)
        failure = opened.getErrorMessage();
    else if (empty == EmptyFirmwareFile::refused && stream->getTotalLength() <= 0)
        failure = "it is empty";
    else
        return stream;

    return nullptr;
}

juce::Result loadFirmwareFile (const juce::File& file, juce::MemoryBlock& bytes)
{
    bytes.reset();
    juce::String failure;
    auto stream = openFirmwareFile (file, failure, EmptyFirmwareFile::sent);

    if (stream == nullptr)
        return juce::Result::fail (failure);

    const auto length = (size_t) stream->getTotalLength();
    bytes.setSize (length);
    bytes.setSize ((size_t) juce::jmax (0, stream->read (bytes.getData(), (int) length)));
    return juce::Result::ok();
}

} // namespace Lumenstation
