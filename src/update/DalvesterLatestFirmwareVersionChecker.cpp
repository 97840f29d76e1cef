/*
 * Performs one firmware lookup and posts a yes or no to the message thread. The posted call holds
 * copies of the callback and of a shared flag, so it never needs the checker itself, which may be
 * gone by then.
 */
#include "DalvesterLatestFirmwareVersionChecker.h"
#include "UpdateServiceClient.h"

#include <juce_events/juce_events.h>

namespace Lumenstation
{

DalvesterLatestFirmwareVersionChecker::DalvesterLatestFirmwareVersionChecker (const juce::String& model, const juce::String& product,
                                                                              int reported, std::function<void (bool)> callback)
    : juce::Thread ("FirmwareVersionChecker"), modelName (model), productName (product),
      reportedVersion (reported), onResult (std::move (callback))
{
}

DalvesterLatestFirmwareVersionChecker::~DalvesterLatestFirmwareVersionChecker()
{
    // The worker is stopped first; clearing the flag then silences a result already waiting in the
    // message queue.
    stopThread (1000);
    *alive = false;
}

juce::String DalvesterLatestFirmwareVersionChecker::versionText (int version)
{
    // Bits above 23 are masked away, so 0x7F020105 gives "2.1.5".
    return juce::String ((version >> 16) & 0xff) + "." + juce::String ((version >> 8) & 0xff) + "." + juce::String (version & 0xff);
}

void DalvesterLatestFirmwareVersionChecker::run()
{
    if (UpdateServiceClient::serviceProblem().isNotEmpty())
        return;

    const auto release = UpdateServiceClient::getLatestFirmwareRelease (modelName, productName);

    // The lookup can take a while, so a stop requested meanwhile is honoured before anything is
    // posted.
    if (release == nullptr || threadShouldExit())
        return;

    const bool newer = UpdateServiceClient::isNewerVersion (release->version, versionText (reportedVersion));

    juce::MessageManager::callAsync ([flag = alive, callback = onResult, newer]
    {
        if (*flag && callback)
            callback (newer);
    });
}

} // namespace Lumenstation
