/*
 * Downloads a program release on a worker thread, puts an unpacked archive in place, and starts
 * the result later. run() carries one Result through its steps, so the first failure skips the
 * rest and ends in a single message box, while success posts the completion action.
 * unpackArchive() checks entry names and sizes before it writes anything, then moves the first
 * entry into the target folder. The path left in installedProgram is what launchAfterExit() is
 * meant to receive, once the worker has done its part.
 */
#include "DalvesterDownloadAndInstallThread.h"
#include "UpdateEnvironment.h"
#include "UpdateServiceClient.h"
#include "platform/ProgramHandOver.h"

namespace Lumenstation
{

DalvesterDownloadAndInstallThread::DalvesterDownloadAndInstallThread (const LastResourceInfo& r, const juce::File& folder,
                                                                      std::function<void()> done)
    : DalvesterDownloadThreadBase ("Downloading New Version"), release (r), targetFolder (folder), onComplete (std::move (done))
{
    // Comes last because run() may start at once on the worker and reads release, targetFolder and
    // onComplete.
    launch();
}

DalvesterDownloadAndInstallThread::~DalvesterDownloadAndInstallThread()
{
    // run() is this class's override and uses its members, so the worker has to end before they
    // are destroyed.
    stopWorker();
}

void DalvesterDownloadAndInstallThread::run()
{
    setProgress (-1.0);

    // release is const, and the download call takes its destination from the filename field, so a
    // copy carries the full path.
    auto copy = release;
    juce::Result result = juce::Result::ok();

    // The service's file name must be a plain name, so the download stays inside the chosen folder.
    if (! UpdateServiceClient::isPlainFileName (release.filename))
        result = juce::Result::fail ("The update service sent an unsafe file name: " + release.filename);

    // Building the path touches nothing on disk, so doing it for a refused name is harmless; the
    // result check below keeps that name from being downloaded.
    const auto downloadFile = targetFolder.getChildFile (release.filename);
    copy.filename = downloadFile.getFullPathName();

    if (result.wasOk())
        result = UpdateServiceClient::downloadReleaseBinary (copy, this);

    // A cancel after the last byte still counts as a cancel: nothing is installed.
    if (result.wasOk() && shouldStop())
        result = juce::Result::fail ("Cancelled");

    if (result.wasOk())
    {
        // The last dot decides: "Station.1.2.zip" yields ".zip" and is unpacked, while another
        // ending makes the download itself the program to start.
        if (downloadFile.getFileName().fromLastOccurrenceOf (".", true, false) == ".zip")
            result = unpackArchive (downloadFile);
        else
            installedProgram = downloadFile.getFullPathName();
    }

    if (result.failed())
        return postFailure (result);

    // installedProgram is complete by now, so the message thread can read it when the action runs.
    juce::MessageManager::callAsync (onComplete);
}

// Splits the path at "/" and tests the parts one by one. For "App/data/" the trailing slash, which
// marks a folder entry, is trimmed first, so the parts are "App" and "data" with no empty one at
// the end.
bool DalvesterDownloadAndInstallThread::isSafeEntryPath (const juce::String& entryPath)
{
    if (entryPath.isEmpty() || entryPath.startsWithChar ('/') || entryPath.containsChar ('\\'))
        return false;

    for (const auto& part : juce::StringArray::fromTokens (entryPath.trimCharactersAtEnd ("/"), "/", {}))
        if (! UpdateServiceClient::isPlainFileName (part))
            return false;

    return true;
}

juce::Result DalvesterDownloadAndInstallThread::checkUnpackedSize (juce::ZipFile& zip)
{
    // Negative declared sizes count as 0, so they cannot lower the sum and hide large entries.
    juce::int64 declared = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        declared += juce::jmax ((juce::int64) 0, zip.getEntry (i)->uncompressedSize);

    if (declared > maxUnpackedBytes)
        return juce::Result::fail ("The downloaded file is too large: it unpacks to " + juce::String (declared)
                                   + " bytes, at most " + juce::String (maxUnpackedBytes));

    // The declared sizes are just claims in the archive, so the entries are now read through a 64
    // KiB buffer and counted. An entry declared as 100 bytes fails as soon as the count passes
    // 100, without reading the rest.
    juce::HeapBlock<char> buffer (1 << 16);
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
        if (in == nullptr)
            continue;   // the unpacking reports it

        juce::int64 unpacked = 0;
        for (int n; (n = in->read (buffer.get(), 1 << 16)) > 0;)
            if ((unpacked += n) > entry->uncompressedSize)
                return juce::Result::fail ("The downloaded file holds an entry larger than it declares: " + entry->filename);
    }

    return juce::Result::ok();
}

// A folder "Music" gives "Music_download" inside it, then "Music_download(2)" if that exists.
// Picking a name not in use matters because the caller later deletes the folder with all its
// content.
juce::File DalvesterDownloadAndInstallThread::extractionFolderFor (const juce::File& folder)
{
    const auto name = folder.getFileNameWithoutExtension() + "_download";
    auto candidate = folder.getChildFile (name);

    for (int n = 2; candidate.exists(); ++n)
        candidate = folder.getChildFile (name + "(" + juce::String (n) + ")");

    return candidate;
}

juce::Result DalvesterDownloadAndInstallThread::unpackArchive (const juce::File& archive)
{
    setStatusMessage ("Installing...");

    juce::ZipFile zip (archive);

    // A file that cannot be read as a zip also shows up as having no entries.
    if (zip.getNumEntries() == 0)
        return juce::Result::fail ("The downloaded file was not a valid Lumen Station file!");

    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (! isSafeEntryPath (zip.getEntry (i)->filename))
            return juce::Result::fail ("The downloaded file holds an entry outside its folder: " + zip.getEntry (i)->filename);

    if (auto r = checkUnpackedSize (zip); r.failed())
        return r;

    const auto extraction = extractionFolderFor (targetFolder);

    // Whatever happens from here on, the extraction folder goes with everything left in it.
    struct Cleanup { juce::File f; ~Cleanup() { f.deleteRecursively(); } } cleanup { extraction };

    // The unpacking is one call that does not look at shouldStop(), so a cancel made meanwhile is
    // noticed just after it, before anything reaches the target.
    if (auto r = zip.uncompressTo (extraction, true); r.failed())
        return r;

    if (shouldStop())
        return juce::Result::fail ("Cancelled");

    // A folder entry "App/" becomes "App", so the whole unpacked folder is moved in one step.
    const auto firstName = zip.getEntry (0)->filename.trimCharactersAtEnd ("/");
    const auto extracted = extraction.getChildFile (firstName);
    const auto target = targetFolder.getChildFile (firstName);

    // The move replaces a file or an empty folder at the target; a folder with content, or a
    // file in use, makes it fail.
    if (! target.getParentDirectory().createDirectory() || ! extracted.moveFileTo (target))
        return juce::Result::fail ("Could not overwrite the existing folder!\n\nThis may happen if you are trying to download into a directory that requires administrator privileges to modify.\nPlease select a folder that is writable by the current user.");

    // Set after the move has succeeded, so a failed installation leaves the path empty.
    installedProgram = target.getFullPathName();
    return juce::Result::ok();
}

void launchAfterExit (const juce::File& program)
{
    if (! UpdateEnvironment::handsOverPrograms())
    {
        // A program for another system is not started here, and this program keeps running.
        if (program.exists())
            UpdateEnvironment::postMessageBox (DialogLayer::Icon::info, "New Version Available",
                                               "The new version of Lumen Station is in\n" + program.getFullPathName()
                                               + "\n\nIt is installed by hand on this system.");
        return;
    }

    if (! program.existsAsFile())
        return;

    // The quit request below depends on this succeeding; if the hand-over cannot be set up, the
    // user keeps the running program.
    if (! ProgramHandOver::get().launchAfterExit (program))
    {
        juce::Logger::writeToLog ("DalvesterDownloadAndInstallThread::launchAfterExit : could not start the hand-over for " + program.getFullPathName());
        return;
    }

    UpdateEnvironment::requestQuit();
}

} // namespace Lumenstation
