#pragma once

#include "ServiceRequest.h"
#include "UpdateServiceSettings.h"

namespace Lumenstation
{

/** The program's link to the maker's update service: the token exchange, the latest-release
    lookups and the binary downloads. Every call blocks and runs on a worker thread; nothing
    here touches the user interface or writes to the log. */
namespace UpdateServiceClient
{
    /** The program's own version. */
    inline const char* const programVersion = "1.11.2";

    /** Sets where the service is; forgets the cached token. Without a call, the settings are
        loaded from the environment or the configuration file on first use. */
    void configure (const UpdateServiceSettings& settings);
    /** Forgets the settings given or loaded and the cached token: the next use loads them again
        from the environment or the configuration file, as the first use does. */
    void forgetSettings();
    UpdateServiceSettings getSettings();
    /** Empty when the service can be used; otherwise why not ("no update service is configured"). */
    juce::String serviceProblem();

    std::unique_ptr<LatestRelease> getLatestProgramRelease();
    std::unique_ptr<LatestRelease> getLatestFirmwareRelease (const juce::String& modelName, const juce::String& productName);
    std::unique_ptr<LatestRelease> getLatestRelease (const juce::String& vendor, const juce::String& product, const juce::String& platform);

    /** The two-step exchange; the token, or empty on any failure. Does not cache. */
    juce::String requestAccessToken();

    /** Fills the release fields of an info whose vendor, product and platform are set. */
    juce::Result fetchLastResourceInfo (LastResourceInfo& info);

    /** Downloads the release binary into the file named by info.filename (a full path). The
        file is replaced only when the answer was complete and matched the checksum. */
    juce::Result downloadReleaseBinary (const LastResourceInfo& info, DownloadProgress* progress);

    /** The older document requests, which no checker uses. A document needs a version and an
        asset array; malformed answers give nothing. */
    std::unique_ptr<ReleaseDocument> fetchReleaseDocument (const juce::String& path);
    std::unique_ptr<ReleaseDocument> fetchProgramReleaseDocument();
    std::unique_ptr<ReleaseDocument> fetchFirmwareDocument (const juce::String& modelName);
    /** Opens an asset's address (HTTPS only) for reading; the status code goes to statusCode when
        given. Redirects are followed as ServiceRequest follows them. */
    std::unique_ptr<juce::InputStream> openAssetStream (const ReleaseAsset& asset, int* statusCode);

    /** Reads a latest-release answer into info (version, checksum, notes, filename, bytes); a
        field of the wrong type, an over-long text, an unsafe file name or a negative size fail
        and leave info as it was. */
    juce::Result readReleaseDescription (const juce::var& body, LastResourceInfo& info);
    /** A release document from an older document answer, or none when it is malformed. */
    std::unique_ptr<ReleaseDocument> readReleaseDocument (const juce::var& body);

    bool isNewerVersion (const juce::String& candidate, const juce::String& current);
    bool isNewerThanProgramVersion (const juce::String& candidate);

    /** floor(length / 2) bytes, each from a pair of hexadecimal digits. */
    juce::MemoryBlock hexToBytes (const juce::String& text);
    /** SHA-256 of hexToBytes (secret + salt), as 64 lower-case hexadecimal digits. */
    juce::String saltedDigest (const juce::String& secretHex, const juce::String& salt);

    /** A single path component: no separators, no "." or "..", no '~' first, no drive, no control
        or reserved characters, and the folder lookup gives back this very name inside the folder. */
    bool isPlainFileName (const juce::String& name);
}

} // namespace Lumenstation
