/*
 * Takes a firmware update from lookup to downloaded file, switching between threads on the way.
 * checkForNewFirmware() stores the request and starts the lookup thread; run() posts either a
 * message or an offer to the message thread. An accepted offer starts a download, whose completion
 * calls onFinished with the path and the request it belongs to. The request is copied along the
 * whole chain, so a later check cannot change which device a download is reported for.
 */
#include "DalvesterLatestFirmwareDownloaderAndUpdater.h"
#include "FirmwareUpdateDialog.h"
#include "UpdateMessages.h"
#include "UpdateServiceClient.h"

namespace Lumenstation
{

namespace
{
    // Cleared by the destructor, so it does not dangle after the instance is deleted at shutdown.
    std::atomic<DalvesterLatestFirmwareDownloaderAndUpdater*> firmwareDownloader { nullptr };
}

DalvesterLatestFirmwareDownloaderAndUpdater* DalvesterLatestFirmwareDownloaderAndUpdater::getInstance()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (auto* existing = firmwareDownloader.load())
        return existing;

    // The message thread assertion above is what makes check-then-create sufficient here: two
    // threads calling at once could create two instances. DeletedAtShutdown takes care of the
    // deletion.
    auto* created = new DalvesterLatestFirmwareDownloaderAndUpdater();
    firmwareDownloader = created;
    return created;
}

DalvesterLatestFirmwareDownloaderAndUpdater::DalvesterLatestFirmwareDownloaderAndUpdater() : juce::Thread ("FirmwareDownloader")
{
    request.currentVersion = "0.0.0";
}

DalvesterLatestFirmwareDownloaderAndUpdater::~DalvesterLatestFirmwareDownloaderAndUpdater()
{
    // The lookup thread uses this object's members, so it is stopped before any of them is torn
    // down.
    stopThread (1000);

    auto* self = this;
    // Clears the pointer if it still names this instance and leaves a different one alone.
    firmwareDownloader.compare_exchange_strong (self, nullptr);

    // Dropped before the window and the download, so nothing that happens while they close can
    // reach the requester.
    onFinished = nullptr;
    offerWindow.reset();
    downloadThread.reset();
}

void DalvesterLatestFirmwareDownloaderAndUpdater::checkForNewFirmware (FinishedCallback callback, const juce::String& modelName,
                                                                       const juce::String& productName,
                                                                       const juce::String& currentVersion, bool alerts)
{
    // Besides refusing a second lookup, this keeps request from being overwritten while the worker
    // reads it.
    if (isThreadRunning())
        return;

    onFinished = std::move (callback);
    request = { modelName, productName, currentVersion };
    showAlerts = alerts;
    // The fields above have to be set before this, as run() reads them straight away.
    startThread (juce::Thread::Priority::highest);
}

void DalvesterLatestFirmwareDownloaderAndUpdater::run()
{
    // Works on copies from here on; asked also travels into the posted offer, which can run after
    // this thread has ended and a new check has replaced request.
    const bool alerts = showAlerts;
    const auto asked = request;
    const auto what = asked.modelName + " Firmware";

    if (UpdateServiceClient::serviceProblem().isNotEmpty())
    {
        if (alerts)
            UpdateMessages::postNoService();

        return;
    }

    // Blocks this worker until the lookup ends. The branches below go from no answer, to nothing
    // newer, to a newer release without a file, and each of these is silent when alerts is false;
    // an offer is posted either way.
    const auto release = UpdateServiceClient::getLatestFirmwareRelease (asked.modelName, asked.productName);

    if (release == nullptr)
    {
        if (alerts)
            UpdateMessages::postCommunicationError (what);
    }
    else if (! UpdateServiceClient::isNewerVersion (release->version, asked.currentVersion))
    {
        if (alerts)
            UpdateMessages::postUpToDate (what);
    }
    else if (release->info.filename.isEmpty())
    {
        if (alerts)
            UpdateMessages::postNoDownloads();
    }
    else
    {
        // The release is captured by value because the local one is gone when the message thread
        // gets here, and the weak reference covers this object being deleted in between.
        juce::MessageManager::callAsync ([weak = juce::WeakReference<DalvesterLatestFirmwareDownloaderAndUpdater> (this), asked, r = *release]
        {
            if (auto* self = weak.get())
                self->offerNewFirmware (asked, r.version, r.notes, r.info);
        });
    }
}

void DalvesterLatestFirmwareDownloaderAndUpdater::offerNewFirmware (const FirmwareRequest& asked, const juce::String& version,
                                                                    const juce::String& notes, const LastResourceInfo& info)
{
    // The result handler holds its own copies of asked and info, since it runs when the user
    // answers, after this method's references may have ended.
    offerWindow.open ([&] (auto onResult) { return FirmwareUpdateDialog::openWindow (asked.modelName, version, notes, std::move (onResult)); },
                      [this, asked, info] (int result)
                      {
                          if (result != 1)
                              return;

                          // The fresh name is reserved at once (an empty file), so a second download,
                          // here or in another process, can never pick the same one before this one lands.
                          const auto target = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                  .getNonexistentChildFile ("lumenstation_firmware", ".bin", false);
                          // If the download fails or is cancelled, the download thread deletes
                          // this reserved file again.
                          target.create();
                          startFirmwareDownload (asked, info, target);
                      });
}

void DalvesterLatestFirmwareDownloaderAndUpdater::startFirmwareDownload (const FirmwareRequest& asked, const LastResourceInfo& info,
                                                                         const juce::File& target)
{
    // Destroying an earlier download stops its worker, which can hold up the message thread for as
    // long as the cancel timeout. Without this line the new worker would start before the old one
    // was stopped.
    downloadThread.reset();
    downloadThread = std::make_unique<DalvesterDownloadFirmwareAndInstallThread> (info, target,
        [weak = juce::WeakReference<DalvesterLatestFirmwareDownloaderAndUpdater> (this), asked]
        {
            auto* self = weak.get();

            if (self == nullptr || self->downloadThread == nullptr)
                return;

            // Both results live in the thread object, so they are copied out before it is
            // destroyed. It goes before onFinished is called, which leaves the requester free to
            // start another download from inside the callback.
            const auto ok = self->downloadThread->succeeded;
            const auto path = self->downloadThread->downloadedFile;
            self->downloadThread.reset();

            // Only a completed download of an existing file reaches the requester.
            if (ok != 0 && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile() && self->onFinished)
                self->onFinished (1, path, asked);
        });
}

} // namespace Lumenstation
