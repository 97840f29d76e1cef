#pragma once

#include <juce_core/juce_core.h>
#include <functional>
#include <memory>

namespace Lumenstation
{

/** A silent check on its own thread: asks the update service for the latest firmware of one
    device model and reports on the message thread whether it is newer than the version the
    device reported. Shows nothing and logs nothing; a failed lookup reports nothing. */
class DalvesterLatestFirmwareVersionChecker : public juce::Thread
{
public:
    /** reportedVersion: major in bits 16-23, minor in 8-15, patch in 0-7. onResult runs on the
        message thread, never after this checker has been destroyed. */
    DalvesterLatestFirmwareVersionChecker (const juce::String& modelName, const juce::String& productName,
                                           int reportedVersion, std::function<void (bool newerAvailable)> onResult);
    ~DalvesterLatestFirmwareVersionChecker() override;

    void run() override;

    /** "major.minor.patch" of a reported version: 0x010A03 gives "1.10.3". */
    static juce::String versionText (int version);

private:
    const juce::String modelName, productName;
    const int reportedVersion;
    const std::function<void (bool)> onResult;
    const std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
};

} // namespace Lumenstation
