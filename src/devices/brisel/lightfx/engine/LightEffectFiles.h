#pragma once

#include "LightEffectJson.h"

#include <functional>

namespace Lumenstation
{
namespace Brisel
{

/** The four light-effect file kinds. */
enum class LightFileKind { effect, track, chain, device };

struct LightFileKindInfo
{
    const char* extension;
    const char* formatName;
    const char* exportTitle;
    const char* importTitle;
    const char* kindText;
};

const LightFileKindInfo& lightFileKindInfo (LightFileKind kind);

/** Adds "format", "formatVersion" 1 and "device" "Brisel" to an object (nothing for other values). */
void writeFileHeader (juce::var& object, const char* formatName);

/** The file content of a light effect, track, chain or device, header included. */
juce::var lightEffectFileContent (const Project& p);
juce::var trackFileContent (const Track& t);
juce::var chainFileContent (const Chain& c);
juce::var deviceFileContent (const Device& d);

/** Multi-line JSON, at most 15 decimals, CR LF line ends, UTF-8 without byte-order mark. */
juce::String lightFileText (const juce::var& content);

/** Writes the text to a temporary sibling and moves it over the file, so an existing file is
    replaced only by a complete one. False when any of it failed. */
bool writeLightFile (const juce::File& file, const juce::var& content);

/** Parses and checks file bytes as the kind: a failure carries the message for the user. Texts
    that the JSON reader cannot take safely (too large, too deeply nested) are refused. */
juce::Result readLightFileBytes (const void* data, size_t size, LightFileKind kind, juce::var& document);
/** The same for a file; an unreadable file reads as empty text. */
juce::Result readLightFile (const juce::File& file, LightFileKind kind, juce::var& document);

/** Export commands: a save chooser, the kind's extension applied to the chosen name (asking
    before replacing a different existing file), and a warning when the write fails. */
void exportEffect (const Project& p);
void exportTrack (const Track* t);
void exportChain (const Chain* c);
void exportDevice (const Device* d);

/** Import commands: an open chooser, then the checked document, or a warning "Cannot Import ..."
    and nothing. The chooser runs the message loop; a caller whose effect may go meanwhile gives
    it through projectAfterwards, asked once the chooser has closed (null: nothing is loaded). */
bool importLightEffect (Project& p);
bool importLightEffect (const std::function<Project*()>& projectAfterwards);
juce::var importTrack();
juce::var importChain();
std::unique_ptr<Device> importDevice();

} // namespace Brisel
} // namespace Lumenstation
