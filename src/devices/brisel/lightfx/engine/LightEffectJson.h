#pragma once

#include "LightProject.h"
#include "ShapeOperations.h"

namespace Lumenstation
{
namespace Brisel
{

/** The JSON forms of a light effect: device objects, chain arrays, track objects and the whole
    effect. Writers insert keys in a fixed order; readers are lenient: a missing key reads as 0,
    false or empty text, an unknown operation is skipped, and out-of-range numbers are clamped or
    replaced by a default. Containers nested deeper than maxNesting levels are skipped, so a file
    cannot exhaust the stack. */
juce::var writeDuration (const Duration& d);
Duration readDuration (const juce::var& v);
juce::var writeCopyOffset (const CopyOffset& o);
CopyOffset readCopyOffset (const juce::var& v);

juce::var writeDevice (const Device& d);
std::unique_ptr<Device> readDevice (const juce::var& v, int depth = 0);
juce::var writeChain (const Chain* c);
std::unique_ptr<Chain> readChain (const juce::var& v, int depth = 0);
juce::var writeTrack (const Track& t);
void readTrack (const juce::var& v, Track* t);
juce::var writeLightEffect (const Project& p);

/** Replaces the project's tempo, macros (where the document holds valid ones) and tracks with the
    document's; running timed work ends first. A document without tracks gets one "New Track". */
void loadLightEffect (Project& p, const juce::var& document);

/** Containers may nest this deep in a document; deeper ones are left out. */
constexpr int maxNesting = 32;

/** A colour as one int r * 65536 + g * 256 + b; reading keeps six bits of each channel. */
int colourToInt (Color c) noexcept;
Color colourFromInt (int v) noexcept;

} // namespace Brisel
} // namespace Lumenstation
