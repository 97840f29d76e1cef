/*
 * Turns the outcomes of an update check into message boxes by handing fixed texts to
 * UpdateEnvironment::postMessageBox; only the communication error looks at the service settings,
 * for the download page it names.
 */
#include "UpdateMessages.h"
#include "UpdateServiceClient.h"

namespace Lumenstation::UpdateMessages
{

void postNoService()
{
    UpdateEnvironment::postMessageBox (DialogLayer::Icon::info, "No Update Service",
                                       "No update service is configured for Lumen Station.");
}

void postCommunicationError (const juce::String& what)
{
    // This may be the first use of the settings, in which case it loads them. The page is
    // optional: when it is empty the text falls back to "the maker's website", so the sentence
    // still has an ending.
    auto page = UpdateServiceClient::getSettings().downloadPage;

    UpdateEnvironment::postMessageBox (DialogLayer::Icon::warning, "Update Server Communication Error",
                                       "Failed to communicate with the Lumen Station update server.\nPlease try again in a few minutes.\n\n"
                                       "If this problem persists you can download the latest version of " + what + " from "
                                       + (page.isNotEmpty() ? page : juce::String ("the maker's website")));
}

void postUpToDate (const juce::String& what)
{
    UpdateEnvironment::postMessageBox (DialogLayer::Icon::info, "No New Version Available",
                                       "Your " + what + " version is up to date.");
}

void postNoDownloads()
{
    UpdateEnvironment::postMessageBox (DialogLayer::Icon::warning, "Failed to find any new downloads",
                                       "Please try again in a few minutes.");
}

} // namespace Lumenstation::UpdateMessages
