#include "DalvesterDownloadFirmwareAndInstallThread.h"
#include "UpdateServiceClient.h"

namespace Lumenstation
{

DalvesterDownloadFirmwareAndInstallThread::DalvesterDownloadFirmwareAndInstallThread (const LastResourceInfo& r, const juce::File& target,
                                                                                      std::function<void()> done)
    : DalvesterDownloadThreadBase ("Downloading New Firmware"), release (r), targetFile (target), onComplete (std::move (done))
{
    launch();
}

DalvesterDownloadFirmwareAndInstallThread::~DalvesterDownloadFirmwareAndInstallThread()
{
    stopWorker();
}

void DalvesterDownloadFirmwareAndInstallThread::run()
{
    setProgress (-1.0);

    auto copy = release;
    copy.filename = targetFile.getFullPathName();
    auto result = UpdateServiceClient::downloadReleaseBinary (copy, this);

    // A cancel after the last byte still counts as a cancel: no firmware goes to the device.
    if (result.wasOk() && shouldStop())
        result = juce::Result::fail ("Cancelled");

    if (result.failed())
    {
        targetFile.deleteFile();   // the reserved name or a cancelled download: nothing to keep
        return postFailure (result);
    }

    downloadedFile = targetFile.getFullPathName();
    succeeded = 1;
    juce::MessageManager::callAsync (onComplete);
}

} // namespace Lumenstation
