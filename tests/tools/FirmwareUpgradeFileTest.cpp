/*
 * Checks the upgrade file from its parts up to the whole: checksum, version packing, key text and
 * cipher on their own, then complete builds read back from disk. A built file is a 16-byte header
 * of four little-endian words (payload size, payload CRC, firmware version, product version)
 * followed by the plain or enciphered payload. The build tests share a fixture that writes the
 * image and hands out valid settings, which each test then alters.
 */
#include "tools/Crc32.h"
#include "tools/FirmwareUpgradeFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace Lumenstation;

namespace
{
// Makes a repeatable pattern, so that lost or shifted bytes show up in a comparison. It begins 1,
// 14, 27 and wraps at 256: byte 20 is 261 - 256 = 5.
juce::MemoryBlock bytes (int size)
{
    juce::MemoryBlock b ((size_t) size);
    for (int i = 0; i < size; ++i)
        b[i] = (char) (i * 13 + 1);
    return b;
}

// Reads one header word whatever the machine's byte order: the bytes 03 02 01 00 give 0x00010203.
// The block must hold four bytes from offset on, so the tests assert its size first.
juce::uint32 le32 (const juce::MemoryBlock& b, int offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (b.getData()) + offset);
}

const char* const testKey = "00 01 02 03 08 09 0A 0B 10 11 12 13 18 19 1A 1B";

class UpgradeFileBuild : public ::testing::Test
{
protected:
    void SetUp() override { dir.createDirectory(); }
    void TearDown() override { dir.deleteRecursively(); }

    // Replaces the image on disk and returns settings that build as they stand. No destination is
    // set, so the output goes beside the image, and enciphering stays off until a test turns it
    // on.
    FirmwareBuildSettings settingsFor (const juce::MemoryBlock& image)
    {
        firmware.replaceWithData (image.getData(), image.getSize());
        // replaceWithData deletes the file when it is given no bytes, so it has to be made again;
        // an existing file is left as it is.
        firmware.create();   // an empty image still needs its (empty) file
        FirmwareBuildSettings s;
        s.firmwarePath = firmware.getFullPathName();
        s.firmwareVersion = "1.2.3";
        s.productVersion = "4.5.6";
        s.keyText = testKey;
        return s;
    }

    // A file that cannot be read comes back as an empty block, which the size checks then catch.
    juce::MemoryBlock read (const juce::File& f) { juce::MemoryBlock b; f.loadFileAsData (b); return b; }

    // Must stay above firmware, whose initialiser uses it.
    juce::File dir { juce::File::createTempFile ("builder") };
    juce::File firmware { dir.getChildFile ("image.bin") };
};
}

TEST (UpgradeFileChecksums, Crc32MatchesTheStandardAcrossBlocks)
{
    // This is the well-known check value of CRC-32 for these nine digits.
    EXPECT_EQ (Crc32::of ("123456789", 9), 0xCBF43926u);
    EXPECT_EQ (Crc32::of ("", 0), 0u);

    // 1000 is three full blocks and a last one of 232 bytes, so the short final read is covered
    // too.
    const auto data = bytes (1000);   // spans several 256-byte blocks
    juce::TemporaryFile file;
    file.getFile().replaceWithData (data.getData(), data.getSize());
    const auto sum = Crc32::ofFile (file.getFile());
    ASSERT_TRUE (sum.has_value());
    EXPECT_EQ (sum->size, 1000);
    // zlib computes the same sum independently and in one go.
    EXPECT_EQ (sum->crc, (juce::uint32) crc32 (0, static_cast<const Bytef*> (data.getData()), 1000));
    // A missing file gives no value, which keeps it apart from an empty one, whose CRC is 0.
    EXPECT_FALSE (Crc32::ofFile (file.getFile().getSiblingFile ("missing.bin")).has_value());
}

TEST (UpgradeFileVersions, PackedVersionWords)
{
    struct Case { const char* text; std::optional<juce::uint32> packed; };
    const Case cases[] = {
        { "1.2.3", 0x00010203u }, { "4.5.6", 0x00040506u }, { "7", std::nullopt }, { "", std::nullopt },
        { "1.2", 0x00010200u },   { "1.2.3.4", 0x04010203u }, { "255.255.255", 0x00ffffffu }, { " 1.0.9 ", 0x00010009u },
        // texts that are not versions: nothing packs them
        { "2-beta.x.9", std::nullopt }, { "1.2.300", std::nullopt }, { "1.256.0", std::nullopt }, { "a.b", std::nullopt },
        { "1..2", std::nullopt }, { "1.2.", std::nullopt }, { "-1.2", std::nullopt }, { "1.2.3.4.5", std::nullopt },
        { "0001.2", std::nullopt }, { "\"1.2\".3", std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FirmwareUpgradeFile::parseVersion (c.text), c.packed) << c.text;
}

TEST (UpgradeFileKeys, KeyTextNeedsExactly32HexDigits)
{
    const auto key = FirmwareUpgradeFile::parseKey (testKey);
    ASSERT_TRUE (key.has_value());
    EXPECT_EQ ((*key)[0], 0x00);
    EXPECT_EQ ((*key)[15], 0x1B);

    // Dashes, spaces in odd places and lower case do not matter; only the digits count.
    EXPECT_EQ (FirmwareUpgradeFile::parseKey ("00-01-02-03-08-09-0a-0b-10-11-12-13-18-19-1a-1b"), key);
    EXPECT_EQ (FirmwareUpgradeFile::parseKey ("000102030809 0A0B1011121318191A1B"), key);

    // The last two have 31 and 34 digits: a key is neither padded nor cut to fit.
    for (auto bad : { "", "00 01 02", "00 01 02 03 08 09 0A 0B 10 11 12 13 18 19 1A 1", "00 01 02 03 08 09 0A 0B 10 11 12 13 18 19 1A 1B 1C" })
        EXPECT_FALSE (FirmwareUpgradeFile::parseKey (bad).has_value()) << bad;
}

TEST (UpgradeFileCipher, Speck64MatchesThePublishedVectorAndInverts)
{
    const Speck64 cipher (*FirmwareUpgradeFile::parseKey (testKey));
    const Speck64::Block plain { 0x2D, 0x43, 0x75, 0x74, 0x74, 0x65, 0x72, 0x3B };
    const Speck64::Block expected { 0x8B, 0x02, 0x4E, 0x45, 0x48, 0xA5, 0x6F, 0x8C };

    EXPECT_EQ (cipher.encrypt (plain), expected);
    EXPECT_EQ (cipher.decrypt (expected), plain);

    // The round changes x and y in place, and its inverse with the same round key must restore
    // both. This tests the single step apart from the key schedule.
    juce::uint32 x = 0x12345678, y = 0x9abcdef0;
    Speck64::round (x, y, 0x0badf00d);
    Speck64::inverseRound (x, y, 0x0badf00d);
    EXPECT_EQ (x, 0x12345678u);
    EXPECT_EQ (y, 0x9abcdef0u);
}

TEST_F (UpgradeFileBuild, PlainAndEncipheredUpgradeFiles)
{
    // 13 is not a multiple of the cipher's 8-byte block, so the enciphered build below has to pad.
    const auto image = bytes (13);

    // plain
    auto plain = FirmwareUpgradeFile::build (settingsFor (image));
    ASSERT_TRUE (plain.result.wasOk()) << plain.result.getErrorMessage();
    EXPECT_EQ (plain.output.getFullPathName(), firmware.getFullPathName() + ".out.bin");
    auto out = read (plain.output);
    ASSERT_EQ (out.getSize(), 16u + 13u);
    EXPECT_EQ (le32 (out, 0), 13u);
    EXPECT_EQ (le32 (out, 4), Crc32::of (image.getData(), 13));
    EXPECT_EQ (le32 (out, 8), 0x00010203u);
    EXPECT_EQ (le32 (out, 12), 0x00040506u);
    EXPECT_EQ (juce::MemoryBlock (out.begin() + 16, 13), image);

    // enciphered: 13 bytes become two blocks, the second padded with zeros
    auto s = settingsFor (image);
    s.useSpeck = true;
    auto enciphered = FirmwareUpgradeFile::build (s);
    ASSERT_TRUE (enciphered.result.wasOk()) << enciphered.result.getErrorMessage();
    EXPECT_TRUE (enciphered.enciphered);
    // The .speck file beside the image holds the enciphered payload alone. The header describes
    // that payload and not the image: its size word is 16, not 13, and its CRC is taken over the
    // enciphered bytes.
    const auto speck = read (FirmwareUpgradeFile::speckFileFor (firmware));
    ASSERT_EQ (speck.getSize(), 16u);
    out = read (enciphered.output);
    ASSERT_EQ (out.getSize(), 32u);
    EXPECT_EQ (le32 (out, 0), 16u);
    EXPECT_EQ (le32 (out, 4), Crc32::of (speck.getData(), 16));
    EXPECT_EQ (juce::MemoryBlock (out.begin() + 16, 16), speck);

    const Speck64 cipher (*FirmwareUpgradeFile::parseKey (testKey));
    juce::MemoryBlock deciphered;
    for (int b = 0; b < 2; ++b)
    {
        // Each block is deciphered by itself with the same key; nothing is carried over from the
        // block before.
        Speck64::Block block;
        std::memcpy (block.data(), speck.begin() + 8 * b, 8);
        const auto p = cipher.decrypt (block);
        deciphered.append (p.data(), 8);
    }
    juce::MemoryBlock padded (image);
    // The length is given because the zeros would end a plain C string at once: 13 + 3 = 16.
    padded.append ("\0\0\0", 3);
    EXPECT_EQ (deciphered, padded);

    // an empty image: size 0, CRC 0, an empty enciphered payload
    auto empty = FirmwareUpgradeFile::build ([&] { auto e = settingsFor ({}); e.useSpeck = true; return e; }());
    ASSERT_TRUE (empty.result.wasOk());
    EXPECT_EQ (empty.payloadSize, 0);
    EXPECT_EQ (empty.checksum, 0u);
    // Only the header is left, since no padding block is added for an empty image.
    EXPECT_EQ (read (empty.output).getSize(), 16u);
}

TEST_F (UpgradeFileBuild, RefusedBuildsWriteNothingAndKeepTheImage)
{
    const auto image = bytes (40);
    struct Case { const char* what; std::function<void (FirmwareBuildSettings&)> change; };
    // Each change is made to settings that are otherwise valid, so the named fault is the only
    // reason to refuse. The key cases also turn enciphering on.
    const Case cases[] = {
        { "missing firmware",       [&] (auto& s) { s.firmwarePath = dir.getChildFile ("none.bin").getFullPathName(); } },
        { "version without a dot",  [] (auto& s) { s.firmwareVersion = "7"; } },
        { "product version empty",  [] (auto& s) { s.productVersion = ""; } },
        { "version part over 255",  [] (auto& s) { s.firmwareVersion = "1.2.300"; } },
        { "version not a number",   [] (auto& s) { s.productVersion = "a.b"; } },
        { "short key",              [] (auto& s) { s.useSpeck = true; s.keyText = "00 01 02"; } },
        { "no key",                 [] (auto& s) { s.useSpeck = true; s.keyText = ""; } },
        { "destination = firmware", [&] (auto& s) { s.destinationPath = firmware.getFullPathName(); } },
        { "destination = .speck",   [&] (auto& s) { s.destinationPath = firmware.getFullPathName() + ".speck"; } },
    };

    for (const auto& c : cases)
    {
        // Writes the image afresh, so one case cannot affect the next.
        auto s = settingsFor (image);
        c.change (s);
        const auto outcome = FirmwareUpgradeFile::build (s);
        EXPECT_TRUE (outcome.result.failed()) << c.what;
        EXPECT_FALSE (outcome.result.getErrorMessage().isEmpty()) << c.what;
        // Matters most where the destination is the firmware itself: a build that went ahead would
        // overwrite its own input.
        EXPECT_EQ (read (firmware), image) << c.what;
        EXPECT_FALSE (firmware.getSiblingFile ("image.bin.out.bin").exists()) << c.what;
    }
}

TEST_F (UpgradeFileBuild, ALaterBuildReplacesTheEarlierOutput)
{
    auto s = settingsFor (bytes (100));
    s.useSpeck = true;
    ASSERT_TRUE (FirmwareUpgradeFile::build (s).result.wasOk());
    // 100 bytes need 13 blocks of 8, which makes 104.
    EXPECT_EQ (read (FirmwareUpgradeFile::outputFileFor (s)).getSize(), 16u + 104u);

    s.useSpeck = false;   // the toggle off again writes the plain image
    ASSERT_TRUE (FirmwareUpgradeFile::build (s).result.wasOk());
    // The new file is 4 bytes shorter than the old one, so leftovers of the earlier payload would
    // show in its size.
    EXPECT_EQ (read (FirmwareUpgradeFile::outputFileFor (s)).getSize(), 16u + 100u);
    // The .speck file of the first build stays after the plain one.
    EXPECT_EQ (dir.getNumberOfChildFiles (juce::File::findFiles), 3) << "image, .speck, .out.bin and no temporary leftovers";
}
