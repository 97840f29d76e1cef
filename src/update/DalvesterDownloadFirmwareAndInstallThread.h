#pragma once

#include "DalvesterDownloadThreadBase.h"

namespace Lumenstation
{

/** Downloads a device firmware into a file (a temporary ".bin"); on success it sets
    `succeeded` and `downloadedFile` and posts its completion action. */
class DalvesterDownloadFirmwareAndInstallThread : public DalvesterDownloadThreadBase
{
public:
    DalvesterDownloadFirmwareAndInstallThread (const LastResourceInfo& release, const juce::File& targetFile,
                                               std::function<void()> onComplete);
    ~DalvesterDownloadFirmwareAndInstallThread() override;

    /** Written by the thread before it posts completion. */
    juce::String downloadedFile;
    int succeeded = 0;

private:
    void run() override;

    const LastResourceInfo release;
    const juce::File targetFile;
    const std::function<void()> onComplete;
};

} // namespace Lumenstation
