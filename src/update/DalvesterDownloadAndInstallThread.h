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
