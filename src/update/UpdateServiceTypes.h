#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace Lumenstation
{

/** One release at the update service. */
struct LastResourceInfo
{
    juce::String vendor;    // lower case
    juce::String product;   // lower case
    juce::String platform;  // lower case: the program's platform word or a device's model name
    juce::String version;   // dotted version text
    juce::String checksum;  // MD5 of the binary, 32 lower-case hexadecimal digits
    juce::String notes;
    juce::String filename;  // the service's plain file name; before a download the full target path
    juce::int64 bytes = -1; // size of the binary; -1 when the service gives none
};

/** The result of a latest-release lookup. */
struct LatestRelease
{
    juce::String version;
    juce::String notes;
    LastResourceInfo info;
};

/** One downloadable file of a release document. */
struct ReleaseAsset
{
    juce::String name, url;
};

/** The older release documents: a program's ("lumenstation.json") or a model's ("<model>/firmware.json"). */
struct ReleaseDocument
{
    juce::String version, releaseNote;
    std::vector<ReleaseAsset> assets;
};

/** Progress and cancellation as a download loop sees them. */
class DownloadProgress
{
public:
    virtual ~DownloadProgress() = default;
    virtual bool shouldStop() = 0;
    /** 0..1, or -1 for "not known yet". */
    virtual void setProgress (double proportion) = 0;
    virtual void setStatusMessage (const juce::String& text) = 0;
};

} // namespace Lumenstation
