/*
 * Checks how embedded resources are looked up by name, and that the embedded pictures decode to
 * the expected sizes. The program's own name list drives the first test, so a new entry is covered
 * without a new row here, while near misses, empty and null names come from a table. Two lookups
 * are held apart: the one for bytes goes by hash, the one for file names by exact comparison. The
 * hash has a test of its own, as a change in its arithmetic would change which names collide.
 */
#include <gtest/gtest.h>
#include "app/look/NamedResources.h"
#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace R = Lumenstation::Resources;

TEST (NamedResources, EveryListedNameFindsItsBytes)
{
    for (int i = 0; i < R::namedResourceListSize; ++i)
    {
        SCOPED_TRACE (R::namedResourceList[i]);
        // Starts below zero so that a lookup that leaves the size untouched fails the check for a
        // size above 0.
        int size = -1;
        EXPECT_NE (R::getNamedResource (R::namedResourceList[i], size), nullptr);
        EXPECT_GT (size, 0);
        // The two lists run in parallel: entry i of one belongs to entry i of the other, so both
        // must keep the same order.
        EXPECT_STREQ (R::getNamedResourceFileName (R::namedResourceList[i]), R::resourceFileNames[i]);
    }
}

TEST (NamedResources, LookupRules)
{
    // Lookup is by hash, so it is case-sensitive; a name with the same hash finds the
    // same bytes ("av" -> "bW" keeps 31 * 'a' + 'v'), as the name itself is not compared.
    struct Case { const char* name; bool found; };
    const Case cases[] = {
        { "cello_wav", true },
        { "CELLO_WAV", false },
        { "Cello_wav", false },
        { "cello_wbW", true },
        { "cello.wav", false },
        { "", false },
        { nullptr, false },
    };

    int celloSize = 0;
    // The pointer found here is the reference for the table: a colliding name must give this very
    // address, not a copy of the bytes.
    const auto* cello = R::getNamedResource ("cello_wav", celloSize);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name == nullptr ? "null" : c.name);
        // A start value that must not survive the call: a miss has to write 0, a hit the real
        // size.
        int size = 12345;
        const auto* data = R::getNamedResource (c.name, size);
        EXPECT_EQ (data, c.found ? cello : nullptr);
        EXPECT_EQ (size, c.found ? celloSize : 0);
    }

    // The file-name lookup compares exactly, and takes only resource names.
    EXPECT_STREQ (R::getNamedResourceFileName ("Myriad_Pro_Light_otf"), "Myriad Pro Light.otf");
    EXPECT_EQ (R::getNamedResourceFileName ("Myriad Pro Light.otf"), nullptr);
    // This name finds the cello's bytes in the table above, yet it has no file name, since a
    // matching hash isn't enough here.
    EXPECT_EQ (R::getNamedResourceFileName ("cello_wbW"), nullptr);
    EXPECT_EQ (R::getNamedResourceFileName (""), nullptr);
    EXPECT_EQ (R::getNamedResourceFileName (nullptr), nullptr);
}

// The hash multiplies by 31 and adds the next char in unsigned arithmetic, which wraps modulo
// 2^32. The bytes C3 A9 count as -61 and -87, so the result is -1978 wrapped, 4294965318; taken as
// unsigned bytes they would give 31 * 195 + 169 = 6214.
TEST (NamedResources, HashOfSignedBytes)
{
    EXPECT_EQ (R::hashResourceName (""), 0u);
    // Comes to 31 * 97 + 98 = 3105. The order of the characters counts, as "ba" would give 3135.
    EXPECT_EQ (R::hashResourceName ("ab"), 31u * 'a' + 'b');
    // a byte above 0x7F counts as negative
    EXPECT_EQ (R::hashResourceName ("\xC3\xA9"), 31u * (unsigned int) -61 + (unsigned int) -87);
}

TEST (NamedResources, PicturesHaveTheirSizes)
{
    struct Case { const char* data; int size; int width, height; };
    const Case cases[] = {
        { BinaryData::defaultknob_png,   BinaryData::defaultknob_pngSize,   128, 125 },
        { BinaryData::logo_one_16_png,   BinaryData::logo_one_16_pngSize,   16, 16 },
        { BinaryData::logo_one_64_png,   BinaryData::logo_one_64_pngSize,   64, 64 },
        { BinaryData::logo_one_256_png,  BinaryData::logo_one_256_pngSize,  256, 256 },
        { BinaryData::brisel_0_png,      BinaryData::brisel_0_pngSize,      1162, 256 },
        { BinaryData::brisel_2_png,      BinaryData::brisel_2_pngSize,      1000, 521 },
        { BinaryData::quenta_0_png,      BinaryData::quenta_0_pngSize,      1050, 376 },
        { BinaryData::quenta_2_png,      BinaryData::quenta_2_pngSize,      1080, 848 },
        { BinaryData::fennick_0_png,     BinaryData::fennick_0_pngSize,     1748, 141 },
        { BinaryData::fennick_2_png,     BinaryData::fennick_2_pngSize,     861, 303 },
        { BinaryData::halvo_0_png,       BinaryData::halvo_0_pngSize,       525, 188 },
        { BinaryData::halvo_2_png,       BinaryData::halvo_2_pngSize,       918, 288 },
        { BinaryData::merrow_0_png,      BinaryData::merrow_0_pngSize,      1050, 376 },
        { BinaryData::merrow_2_png,      BinaryData::merrow_2_pngSize,      1836, 576 },
        { BinaryData::castel_0_png,      BinaryData::castel_0_pngSize,      720, 224 },
        { BinaryData::castel_2_png,      BinaryData::castel_2_pngSize,      1920, 607 },
        { BinaryData::ystrel_0_png,      BinaryData::ystrel_0_pngSize,      640, 360 },
        { BinaryData::ystrel_2_png,      BinaryData::ystrel_2_pngSize,      904, 424 },
    };

    for (const auto& c : cases)
    {
        // Data that can't be decoded gives a null image, whose width and height are 0, so a broken
        // picture fails its row instead of stopping the test.
        const auto image = juce::ImageFileFormat::loadFrom (c.data, (size_t) c.size);
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
    }
}
