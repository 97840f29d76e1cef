/*
 * Takes a program update from lookup to hand-over. run() does the lookup on its own thread and
 * posts a message or an offer; from there the steps run on the message thread, from the offer
 * window through the folder choice to the download. The download's completion passes the installed
 * path to launchAfterExit(), which may end the program. Callbacks posted from worker threads hold
 * a weak reference, so they do nothing once this object is deleted.
 */
#include "DalvesterLatestVersionCheckerAndUpdater.h"
#include "UpdateDialog.h"
#include "UpdateEnvironment.h"
#include "UpdateMessages.h"
#include "UpdateServiceClient.h"

namespace Lumenstation
{

namespace
{
    std::atomic<DalvesterLatestVersionCheckerAndUpdater*> programChecker { nullptr };
}

DalvesterLatestVersionCheckerAndUpdater* DalvesterLatestVersionCheckerAndUpdater::getInstance()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (auto* existing = programChecker.load())
        return existing;

    // The unguarded check-then-create relies on the message thread assertion above;
    // DeletedAtShutdown deletes the instance.
    auto* created = new DalvesterLatestVersionCheckerAndUpdater();
    programChecker = created;
    return created;
}

DalvesterLatestVersionCheckerAndUpdater::DalvesterLatestVersionCheckerAndUpdater() : juce::Thread ("VersionChecker")
{
}

DalvesterLatestVersionCheckerAndUpdater::~DalvesterLatestVersionCheckerAndUpdater()
{
    // Stopping the lookup comes first because run() reads members. The instance pointer is then
    // cleared, and the window and any download are closed last.
    stopThread (1000);

    auto* self = this;
    programChecker.compare_exchange_strong (self, nullptr);

    offerWindow.reset();
    downloadThread.reset();
}

void DalvesterLatestVersionCheckerAndUpdater::checkForNewVersion (bool alerts)
{
    if (isThreadRunning())
        return;

    // Set before the start, since run() takes its copy as its first step.
    showAlerts = alerts;
    startThread (juce::Thread::Priority::highest);
}

void DalvesterLatestVersionCheckerAndUpdater::run()
{
    const bool alerts = showAlerts;

    if (UpdateServiceClient::serviceProblem().isNotEmpty())
    {
        if (alerts)
            UpdateMessages::postNoService();

        return;
    }

    // A missing release, one that is not newer and one without a file name end here with at most a
    // message. The order matters: the version is read after the null test, and a release without a
    // file is mentioned just when it is newer.
    const auto release = UpdateServiceClient::getLatestProgramRelease();

    if (release == nullptr)
    {
        if (alerts)
            UpdateMessages::postCommunicationError ("Lumen Station");
    }
    else if (! UpdateServiceClient::isNewerThanProgramVersion (release->version))
    {
        if (alerts)
            UpdateMessages::postUpToDate ("Lumen Station");
    }
    else if (release->info.filename.isEmpty())
    {
        if (alerts)
            UpdateMessages::postNoDownloads();
    }
    else
    {
        // Windows belong to the message thread, so the offer is posted there with its own copy of
        // the release.
        juce::MessageManager::callAsync ([weak = juce::WeakReference<DalvesterLatestVersionCheckerAndUpdater> (this), r = *release]
        {
            if (auto* self = weak.get())
                self->offerNewVersion (r.version, r.notes, r.info);
        });
    }
}

void DalvesterLatestVersionCheckerAndUpdater::offerNewVersion (const juce::String& version, const juce::String& notes,
                                                               const LastResourceInfo& info)
{
    // info is copied into the handler because the user may answer long after this call's arguments
    // are gone.
    offerWindow.open ([&] (auto onResult) { return UpdateDialog::openWindow (version, notes, std::move (onResult)); },
                      [this, info] (int result)
                      {
                          if (result == 1)
                              chooseDownloadFolder (info);
                      });
}

void DalvesterLatestVersionCheckerAndUpdater::chooseDownloadFolder (const LastResourceInfo& info)
{
    // An empty result means no folder was chosen, and the update ends here without a message.
    if (const auto folder = DialogLayer::get().chooseDirectory ("Please select the location into which you would like to download the new version",
                                                      juce::File::getCurrentWorkingDirectory()))
        startDownload (info, *folder);
}

void DalvesterLatestVersionCheckerAndUpdater::startDownload (const LastResourceInfo& info, const juce::File& folder)
{
    // Ends an earlier download and waits for its worker before the new one starts, so two never
    // run side by side.
    downloadThread.reset();
    downloadThread = std::make_unique<DalvesterDownloadAndInstallThread> (info, folder,
        [weak = juce::WeakReference<DalvesterLatestVersionCheckerAndUpdater> (this)]
        {
            auto* self = weak.get();

            if (self == nullptr || self->downloadThread == nullptr)
                return;

            // The path is copied out before the thread object that holds it is destroyed, and the
            // thread is gone before launchAfterExit() can ask the program to quit.
            const juce::File program (self->downloadThread->installedProgram);
            self->downloadThread.reset();
            launchAfterExit (program);
        });
}

} // namespace Lumenstation
