#pragma once

#include "DalvesterDownloadAndInstallThread.h"
#include "OfferWindowHolder.h"

namespace Lumenstation
{

/** Answers Check New Version: looks up the latest program release on its own thread, tells the
    user the outcome, offers a newer release, downloads it into a folder the user picks and hands
    over to it. One instance per process. */
class DalvesterLatestVersionCheckerAndUpdater : public juce::DeletedAtShutdown, private juce::Thread
{
public:
    static DalvesterLatestVersionCheckerAndUpdater* getInstance();
    ~DalvesterLatestVersionCheckerAndUpdater() override;

    /** Does nothing while a check runs. With showAlerts false only a newer release is shown. */
    void checkForNewVersion (bool showAlerts);
    bool isChecking() const { return isThreadRunning(); }

    void offerNewVersion (const juce::String& version, const juce::String& notes, const LastResourceInfo& info);
    void chooseDownloadFolder (const LastResourceInfo& info);
    void startDownload (const LastResourceInfo& info, const juce::File& folder);

    juce::DialogWindow* getOfferWindow() const noexcept { return offerWindow.get(); }
    DalvesterDownloadAndInstallThread* getDownloadThread() const noexcept { return downloadThread.get(); }

private:
    DalvesterLatestVersionCheckerAndUpdater();
    void run() override;

    std::atomic<bool> showAlerts { false };
    std::unique_ptr<DalvesterDownloadAndInstallThread> downloadThread;
    OfferWindowHolder offerWindow;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DalvesterLatestVersionCheckerAndUpdater)
};

} // namespace Lumenstation
