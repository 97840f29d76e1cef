/*
 * Packs a firmware image into an upgrade file, enciphering it first when asked. build() checks the
 * settings before it writes anything; encipherFile() may then put a padded copy beside the image,
 * and that copy or the image itself becomes the payload. Size and checksum are taken from the
 * payload, so enciphering has to come before them, and both go into the header ahead of the copied
 * bytes. Both files are written through writeReplacing(), and no state is kept between calls.
 */
#include "FirmwareUpgradeFile.h"
#include "Crc32.h"

#include <tuple>

namespace Lumenstation
{

namespace
{
    /** Writes into a temporary sibling of the target and moves it into place when done. */
    juce::Result writeReplacing (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write)
    {
        // Removes the temporary file when it goes out of scope, so the early returns below leave
        // the target as it was.
        juce::TemporaryFile temp (target);
        {
            // The inner scope closes this stream before the move, since an open handle can block
            // the replacement on Windows.
            juce::FileOutputStream out (temp.getFile(), 16384);

            if (out.failedToOpen())
                return juce::Result::fail ("Could not write " + target.getFullPathName());

            if (! write (out))
                return juce::Result::fail ("Could not read the firmware file while writing " + target.getFullPathName());

            // Buffered bytes may fail only on reaching the disk, so the status is read after the
            // flush.
            out.flush();

            if (out.getStatus().failed())
                return out.getStatus();
        }

        if (! temp.overwriteTargetFileWithTemporary())
            return juce::Result::fail ("Could not replace " + target.getFullPathName());

        return juce::Result::ok();
    }

    bool copyAll (const juce::File& from, juce::OutputStream& to)
    {
        juce::FileInputStream in (from);
        // -1 copies to the end of the input; comparing the count with the length turns a short
        // copy into a failure.
        return ! in.failedToOpen() && to.writeFromInputStream (in, -1) == in.getTotalLength();
    }
}

std::optional<juce::uint32> FirmwareUpgradeFile::parseVersion (const juce::String& text)
{
    juce::StringArray parts;
    parts.addTokens (text.trim(), ".", {});

    if (parts.size() < 2 || parts.size() > maxVersionParts)
        return std::nullopt;

    juce::uint32 packed = 0;

    for (int i = 0; i < parts.size(); ++i)
    {
        // each part is a decimal number that fits its byte of the packed word
        const auto& part = parts[i];

        // The length limit comes before the conversion, so getIntValue() sees at most 999 and
        // cannot overflow.
        if (part.isEmpty() || part.length() > 3 || ! part.containsOnly ("0123456789") || part.getIntValue() > 255)
            return std::nullopt;

        packed |= (juce::uint32) part.getIntValue() << ((((2 - i) * 8) % 32 + 32) % 32);
    }

    return packed;
}

std::optional<Speck64::Key> FirmwareUpgradeFile::parseKey (const juce::String& text)
{
    Speck64::Key key {};
    int digits = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto v = juce::CharacterFunctions::getHexDigitValue (*p);

        if (v < 0)
            continue;

        // A 33rd digit fails instead of being dropped. The 0 of a "0x" prefix counts as a digit
        // too, so a full key written that way is refused.
        if (digits >= 32)
            return std::nullopt;

        // Even digits fill the high half of a byte and odd ones the low half, so "A5" becomes
        // 0xA5.
        key[(size_t) digits / 2] = (juce::uint8) (key[(size_t) digits / 2] | (digits % 2 == 0 ? v << 4 : v));
        ++digits;
    }

    if (digits != 32)
        return std::nullopt;

    return key;
}

juce::Result FirmwareUpgradeFile::encipherFile (const juce::File& input, const Speck64::Key& key, const juce::File& target)
{
    if (! input.existsAsFile())
        return juce::Result::fail ("The firmware file does not exist: " + input.getFullPathName());

    const Speck64 cipher (key);

    return writeReplacing (target, [&] (juce::OutputStream& out)
    {
        juce::FileInputStream in (input);

        if (in.failedToOpen())
            return false;

        for (;;)
        {
            // A fresh zeroed block each time supplies the padding: 13 input bytes leave 5 in the
            // second block, followed by three zeros, and 16 bytes are written.
            Speck64::Block block {};
            const auto n = in.read (block.data(), (int) block.size());

            if (n <= 0)
                return n == 0 || in.isExhausted();

            const auto enciphered = cipher.encrypt (block);

            if (! out.write (enciphered.data(), enciphered.size()))
                return false;
        }
    });
}

juce::File FirmwareUpgradeFile::outputFileFor (const FirmwareBuildSettings& s)
{
    const auto path = s.destinationPath.trim().isNotEmpty() ? s.destinationPath.trim() : s.firmwarePath + ".out.bin";
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

juce::File FirmwareUpgradeFile::speckFileFor (const juce::File& firmware)
{
    return firmware.getSiblingFile (firmware.getFileName() + ".speck");
}

FirmwareBuildOutcome FirmwareUpgradeFile::build (const FirmwareBuildSettings& s)
{
    FirmwareBuildOutcome outcome;
    const auto fail = [&outcome] (const juce::String& why) { outcome.result = juce::Result::fail (why); return outcome; };

    if (s.firmwarePath.trim().isEmpty() || ! juce::File::isAbsolutePath (s.firmwarePath))
        return fail ("Choose the firmware file first.");

    const juce::File firmware (s.firmwarePath);
    const auto speck = speckFileFor (firmware);
    const auto firmwareVersion = parseVersion (s.firmwareVersion);
    const auto productVersion = parseVersion (s.productVersion);
    // Parsed in any case but checked only when enciphering, so unusable key text does not stop a
    // plain build.
    const auto key = parseKey (s.keyText);

    if (! firmware.existsAsFile())
        return fail ("The firmware file cannot be read: " + firmware.getFullPathName());

    for (const auto& [version, text, what] : { std::tuple (firmwareVersion, s.firmwareVersion, "firmware"),
                                               std::tuple (productVersion, s.productVersion, "product") })
        if (! version)
            return fail (juce::String ("The ") + what + " version \"" + text + "\" is not usable: give it as major.minor.patch, "
                         "each part a number from 0 to 255.");

    if (s.useSpeck && ! key)
        return fail ("The cipher key must be exactly 32 hexadecimal digits (16 bytes).");

    outcome.output = outputFileFor (s);

    // Writing to either path would overwrite the source image or the payload that is still to be
    // copied.
    if (outcome.output == firmware || outcome.output == speck)
        return fail ("The destination must not be the firmware file or its enciphered copy.");

    if (s.useSpeck)
    {
        if (auto r = encipherFile (firmware, *key, speck); r.failed())
            return fail ("Enciphering failed: " + r.getErrorMessage());

        outcome.enciphered = true;
    }

    // With enciphering, size and checksum cover the padded copy, so a 13-byte image is recorded as
    // 16 bytes.
    const auto payload = outcome.enciphered ? speck : firmware;
    const auto sum = Crc32::ofFile (payload);

    if (! sum)
        return fail ("The firmware file cannot be read: " + payload.getFullPathName());

    // The header holds the size as a signed 32-bit number, so the limit is 2147483647 bytes.
    if (sum->size > std::numeric_limits<juce::int32>::max())
        return fail ("The firmware file is too large.");

    outcome.checksum = sum->crc;
    outcome.payloadSize = (juce::int32) sum->size;

    outcome.result = writeReplacing (outcome.output, [&] (juce::OutputStream& out)
    {
        // The && chain runs left to right and so fixes the header order; it stops at the first
        // failed write, which keeps the old output file.
        return out.writeInt (outcome.payloadSize) && out.writeInt ((int) outcome.checksum)
            && out.writeInt ((int) *firmwareVersion) && out.writeInt ((int) *productVersion)
            && copyAll (payload, out);
    });

    return outcome;
}

} // namespace Lumenstation
