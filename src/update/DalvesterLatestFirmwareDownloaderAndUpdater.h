#pragma once

#include "DalvesterDownloadFirmwareAndInstallThread.h"
#include "FirmwareRequest.h"
#include "OfferWindowHolder.h"

namespace Lumenstation
{

/** The interactive firmware path: looks up the latest firmware of a device's model, tells the
    user the outcome, offers a newer release, downloads the accepted one into a fresh temporary
    ".bin" file and hands its path to the requester. One instance per process. */
class DalvesterLatestFirmwareDownloaderAndUpdater : public juce::DeletedAtShutdown, private juce::Thread
{
public:
    /** Called on the message thread after a completed download only: ok is 1 and path names
        the downloaded file, which exists; request names the device it was looked up for. */
    using FinishedCallback = std::function<void (int ok, const juce::String& path, const FirmwareRequest& request)>;

    static DalvesterLatestFirmwareDownloaderAndUpdater* getInstance();
    ~DalvesterLatestFirmwareDownloaderAndUpdater() override;

    /** While a lookup runs the request is ignored and its callback dropped. */
    void checkForNewFirmware (FinishedCallback onFinished, const juce::String& modelName, const juce::String& productName,
                              const juce::String& currentVersion, bool showAlerts);
    bool isChecking() const { return isThreadRunning(); }

    void offerNewFirmware (const FirmwareRequest& request, const juce::String& version, const juce::String& notes,
                           const LastResourceInfo& info);
    void startFirmwareDownload (const FirmwareRequest& request, const LastResourceInfo& info, const juce::File& target);

    juce::DialogWindow* getOfferWindow() const noexcept { return offerWindow.get(); }
    DalvesterDownloadFirmwareAndInstallThread* getDownloadThread() const noexcept { return downloadThread.get(); }

private:
    DalvesterLatestFirmwareDownloaderAndUpdater();
    void run() override;

    std::atomic<bool> showAlerts { false };
    FirmwareRequest request;   // written before the thread starts, read by it
    std::unique_ptr<DalvesterDownloadFirmwareAndInstallThread> downloadThread;
    OfferWindowHolder offerWindow;
    FinishedCallback onFinished;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DalvesterLatestFirmwareDownloaderAndUpdater)
};

} // namespace Lumenstation
