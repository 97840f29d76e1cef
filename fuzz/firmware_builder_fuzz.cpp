// The firmware-file builder's inputs: four text lines (firmware version, product version, key,
// "1" to encipher) followed by the firmware image.

#include "FuzzSupport.h"
#include "tools/FirmwareUpgradeFile.h"

using namespace Lumenstation;

// Peels up to four newline-ended lines off the front of the input, writes the rest to a scratch
// file, and runs the builder on both, aborting if a build that reports success returns output of
// the wrong size.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    juce::StringArray lines;
    size_t at = 0;

    while (lines.size() < 4 && at < size)
    {
        const auto* end = static_cast<const uint8_t*> (memchr (data + at, '\n', size - at));
        const auto length = end != nullptr ? (size_t) (end - (data + at)) : size - at;
        const auto line = fuzz::text (data + at, length);

        if (! line.has_value())
            return 0;

        lines.add (*line);
        // The extra one skips the newline; a last line without one leaves at past the end: "1\n2"
        // (size 3) ends at 4, so the clamps below yield an empty image.
        at += length + 1;
    }

    const auto folder = fuzz::scratchFolder();
    const auto image = folder.getChildFile ("image.bin");
    image.replaceWithData (data + juce::jmin (at, size), size - juce::jmin (at, size));

    FirmwareBuildSettings settings;
    settings.firmwarePath = image.getFullPathName();
    settings.destinationPath = folder.getChildFile ("out.bin").getFullPathName();
    // Indexing a StringArray out of range gives an empty string, so short inputs still reach the
    // builder.
    settings.firmwareVersion = lines[0];
    settings.productVersion = lines[1];
    settings.keyText = lines[2];
    settings.useSpeck = lines[3] == "1";

    const auto outcome = FirmwareUpgradeFile::build (settings);

    if (outcome.result.wasOk() && outcome.output.getSize() != FirmwareUpgradeFile::headerSize + outcome.payloadSize)
        abort();   // the file holds the header and the whole payload

    // The folder path is shared by each run in this process, so it is emptied and recreated for
    // the next input.
    folder.deleteRecursively();
    folder.createDirectory();
    return 0;
}
