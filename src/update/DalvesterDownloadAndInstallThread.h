#pragma once

#include "DalvesterDownloadThreadBase.h"

namespace Lumenstation
{

/** Downloads a new program version into the folder the user chose; a ".zip" archive is
    unpacked there and its first entry installed. On success it posts its completion action;
    `installedProgram` then names what the hand-over starts. */
class DalvesterDownloadAndInstallThread : public DalvesterDownloadThreadBase
{
public:
    DalvesterDownloadAndInstallThread (const LastResourceInfo& release, const juce::File& targetFolder,
                                       std::function<void()> onComplete);
    ~DalvesterDownloadAndInstallThread() override;

    /** The full path that the hand-over starts; written by the thread before it posts completion. */
    juce::String installedProgram;

    juce::Result unpackArchive (const juce::File& archive);

    /** The folder an archive is unpacked into: targetFolder's child "<name>_download", or the
        first free "<name>_download(2)", "(3)", ... */
    static juce::File extractionFolderFor (const juce::File& targetFolder);
    /** A relative entry path whose every component is a plain file name. */
    static bool isSafeEntryPath (const juce::String& entryPath);

    /** The most a program archive may unpack to. A release is the program with its resources,
        some tens of megabytes; 512 MiB leaves room for many times that while an archive that
        would fill the disk is refused before anything is unpacked. */
    static constexpr juce::int64 maxUnpackedBytes = (juce::int64) 512 << 20;
    /** Checks, before anything is unpacked, that the sizes the archive's entries declare add up
        to at most maxUnpackedBytes and that no entry unpacks to more than it declares (each entry
        is unpacked once into nothing and counted), so the unpacking stays within the bound. */
    static juce::Result checkUnpackedSize (juce::ZipFile& zip);

private:
    void run() override;

    const LastResourceInfo release;
    const juce::File targetFolder;
    const std::function<void()> onComplete;
};

/** Starts the downloaded program once this one has quit, then asks the program to quit. A path
    that is not an existing file does nothing. Where programs are not handed over
    (UpdateEnvironment::handsOverPrograms), an existing path is shown in a box instead, to be
    installed by hand, and nothing quits. Message thread. */
void launchAfterExit (const juce::File& program);

} // namespace Lumenstation
