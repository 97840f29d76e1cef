#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** Where the update service is and how the program identifies itself to it.
    These belong to the deployment: they come from the environment or from a
    configuration file, never from the source. The secret is never logged. */
struct UpdateServiceSettings
{
    juce::String baseAddress;   // ends in "/api/v2", no trailing "/"
    juce::String clientId;      // UUID text
    juce::String clientSecret;  // hexadecimal text
    juce::String downloadPage;  // the maker's web address, named in the communication-error boxes
    /** Plain http to 127.0.0.1 / localhost; only ever set by the loopback tests. */
    bool allowPlainHttpLoopback = false;

    bool isConfigured() const;
    /** Empty when the address may be used; otherwise why it may not. */
    juce::String addressProblem() const;
    /** HTTPS, or plain http to the loopback host when that is allowed. */
    bool allowsAddress (const juce::URL& address) const;

    /** Reads LUMEN_UPDATE_URL, LUMEN_UPDATE_CLIENT_ID and LUMEN_UPDATE_CLIENT_SECRET (and LUMEN_UPDATE_PAGE) from the
        environment; whatever is missing comes from the file whose absolute path LUMEN_UPDATE_CONFIG
        holds (a relative path is ignored), or else from "update-service.conf" in the user's application-data folder "Lumenstation"
        (lines "url=...", "client=...", "secret=...", "page=...";
        '#' starts a comment). The file is read through loadBoundedFile: one that is not a regular
        file or is larger than maxConfigFileBytes is not read (logged). */
    static UpdateServiceSettings load();
    /** The largest configuration file that is read. */
    static constexpr juce::int64 maxConfigFileBytes = 65535;

    /** Parses the configuration-file form; unknown keys are ignored. */
    static UpdateServiceSettings parse (const juce::String& text);
};

} // namespace Lumenstation
