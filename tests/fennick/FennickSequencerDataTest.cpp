/*
 * Checks the byte images of a sequencer project, its fingerprint, the gate length table and the
 * JSON project file. freshProject() gives the defaults and randomProject() fills the images with
 * seeded random bytes, so a field lost on the way shows as a difference. contentOf() reduces a
 * project to a text hash and a fingerprint, which lets a test ask whether anything changed without
 * listing fields. The two halves differ in one point: the drum patterns' leading bytes count in
 * the fingerprint but are missing from the file, so file tests have to level them before comparing
 * both.
 */
#include <gtest/gtest.h>
#include "devices/fennick/FennickProjectFile.h"
#include <memory>
#include <vector>

using namespace Lumenstation;
using namespace Lumenstation::Fennick;

namespace
{
std::unique_ptr<ProjectData> freshProject (Byte index = 0)
{
    auto project = std::make_unique<ProjectData>();
    // The reset keeps the index and the drum patterns' two header bytes, so they need a known
    // value before it runs. That is why the memory is cleared and the index set first.
    std::memset (project.get(), 0, sizeof (ProjectData));
    project->index = index;
    resetProject (*project);
    return project;
}

/** A project whose every image byte is random. */
std::unique_ptr<ProjectData> randomProject (int seed)
{
    auto project = freshProject (7);
    // The same seed gives the same project again. The fingerprint test depends on this when it
    // builds a new twin of its base project for each edit.
    juce::Random random (seed);
    // One buffer, as long as the header image, is refilled for each item and also handed to the
    // track and pattern readers at its full length.
    std::vector<Byte> bytes (headerImageSize);
    const auto randomise = [&] { for (auto& b : bytes) b = (Byte) random.nextInt (256); };
    randomise();
    readHeaderImage (*project, bytes.data(), headerImageSize);
    for (int t = 0; t < numTrackBlocks; ++t)
    {
        randomise();
        readTrackHeaderImage (*project, t, bytes.data(), headerImageSize);
        for (int p = 0; p < numPatterns; ++p)
        {
            randomise();
            readPatternImageOf (*project, t, p, bytes.data(), headerImageSize);
        }
    }
    return project;
}

std::vector<Byte> patternImage (const ProjectData& project, int t, int p)
{
    std::vector<Byte> image (patternImageSize);
    // The writer returns the image length, which differs between drum and other patterns, or 0 for
    // an address outside the project, which leaves an empty vector.
    image.resize ((size_t) writePatternImageOf (project, t, p, image.data(), (int) image.size()));
    return image;
}

/** Every field of the project: a hash of its file text without the index, and its fingerprint. */
std::pair<juce::int64, juce::uint64> contentOf (ProjectData project)
{
    // The project arrives by value, so clearing the index does not touch the caller's copy.
    // Without this step, equal contents under different indexes would give different text hashes.
    project.index = 0;
    return { projectFileText (project).hashCode64(), computeFingerprint (project) };
}

juce::String withProject (const juce::String& projectMembers)
{
    // Supplies a valid envelope and closes both objects, so callers pass bare members without
    // braces.
    return R"({"format":"FennickSequencer","formatVersion":1,"device":"Fennick","project":{)" + projectMembers + "}}";
}
} // namespace

TEST (FennickSequencerData, ResetImagesHoldTheDefaults)
{
    auto project = freshProject();

    std::vector<Byte> header (headerImageSize);
    ASSERT_EQ (writeHeaderImage (*project, header.data(), headerImageSize), headerImageSize);
    EXPECT_EQ (header[0], 0x01);
    EXPECT_EQ (header[1], 0x00);
    // The 5 * 16 * 16 = 1280 song steps take two bytes each after the two leading bytes. They fill
    // offsets 2 to 2561, and the tempo word follows at 2562.
    for (int step = 0; step < 5 * 16 * 16; ++step)
    {
        ASSERT_EQ (header[(size_t) (2 + 2 * step)], 0x00) << step;
        ASSERT_EQ (header[(size_t) (3 + 2 * step)], 0x01) << step;
    }
    EXPECT_EQ (std::vector<Byte> (header.end() - 4, header.end()), (std::vector<Byte> { 0x64, 0x00, 0x32, 0x00 }));

    const auto pattern = patternImage (*project, 2, 9);
    ASSERT_EQ ((int) pattern.size(), patternImageSize);
    const std::vector<Byte> start { 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x07, 0x00, 0x04 };
    EXPECT_EQ (std::vector<Byte> (pattern.begin(), pattern.begin() + 22), start);
    const std::vector<Byte> emptySlot { 0x00, 0x7F, 0xFF, 0x0B, 0x32, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00 };
    // Slots of 12 bytes follow the 22 bytes compared above, so slot 1 covers offsets 34 to 45.
    for (int slot = 0; slot < numNoteSlots; ++slot)
        ASSERT_EQ (std::vector<Byte> (pattern.begin() + 22 + 12 * slot, pattern.begin() + 34 + 12 * slot), emptySlot) << slot;

    const auto drum = patternImage (*project, drumTrackNumber, 15);
    ASSERT_EQ ((int) drum.size(), drumPatternImageSize);
    // Literal offsets pin the drum layout: a field added, moved or resized in front of them makes
    // these checks land on other bytes.
    EXPECT_EQ (drum[1346], 0x10);
    for (int v = 0; v < 10; ++v)
        EXPECT_EQ (drum[(size_t) (1347 + v)], 0x10);
    EXPECT_EQ (drum[1375], 0x00);
    EXPECT_EQ (drum[1376], 0x32);
    EXPECT_EQ (drum[1377], 0x64);
    EXPECT_EQ (drum[1380], 0x04);
    EXPECT_EQ (std::vector<Byte> (drum.begin() + 1382, drum.begin() + 1386), (std::vector<Byte> { 0xFF, 0xFF, 0xFF, 0xFF }));

    std::vector<Byte> track (trackHeaderImageSize);
    EXPECT_EQ (writeTrackHeaderImage (*project, 0, track.data(), trackHeaderImageSize), 14);
    EXPECT_EQ (track, (std::vector<Byte> { 0, 0, 0, 50, 0, 127, 0, 0, 0, 0, 0, 64, 64, 0 }));
    // The drum header is three bytes shorter than the buffer. The last three bytes still belong to
    // the write before it, so the comparison stops at 11.
    EXPECT_EQ (writeTrackHeaderImage (*project, drumTrackNumber, track.data(), trackHeaderImageSize), 11);
    EXPECT_EQ (std::vector<Byte> (track.begin(), track.begin() + 11), (std::vector<Byte> { 127, 0, 0, 0, 0, 0, 64, 64, 50, 0, 0 }));
}

TEST (FennickSequencerData, WordOrdersAndDrumHeaderBytes)
{
    auto project = freshProject();
    project->bpm = 120;
    // A step page holds 16 steps and is written high byte first, while the tempo is written low
    // byte first. Step 49 is bit 49 - 48 = 1 of page 3, which is set in 0x8002; step 64 lies past
    // the four pages and counts as off.
    project->tracks[0].patterns[0].stepPages[0] = 1;
    project->tracks[0].patterns[0].stepPages[3] = 0x8002;

    std::vector<Byte> header (headerImageSize);
    writeHeaderImage (*project, header.data(), headerImageSize);
    EXPECT_EQ (header[2562], 0x78);
    EXPECT_EQ (header[2563], 0x00);

    const auto pattern = patternImage (*project, 0, 0);
    EXPECT_EQ (std::vector<Byte> (pattern.begin(), pattern.begin() + 8), (std::vector<Byte> { 0, 1, 0, 0, 0, 0, 0x80, 0x02 }));
    EXPECT_TRUE (project->tracks[0].patterns[0].isStepOn (0));
    EXPECT_TRUE (project->tracks[0].patterns[0].isStepOn (49));
    EXPECT_FALSE (project->tracks[0].patterns[0].isStepOn (64));

    // The drum pattern's two leading bytes travel unchanged and survive a reset.
    auto& drum = project->drumTrack.patterns[3];
    drum.header[0] = 0x12;
    drum.header[1] = 0x34;
    // The length is changed so that its return to 16 shows the reset has run; the header bytes can
    // then be seen to have been spared by it.
    drum.length = 40;
    resetDrumPattern (drum);
    EXPECT_EQ (drum.length, 16);
    EXPECT_EQ (patternImage (*project, drumTrackNumber, 3)[0], 0x12);
    EXPECT_EQ (patternImage (*project, drumTrackNumber, 3)[1], 0x34);
}

TEST (FennickSequencerData, ImagesNeedTheWholeBlockAndAValidAddress)
{
    auto project = freshProject();
    const auto before = contentOf (*project);

    // The 0xAA filling shows whether a refused write has touched the start of the buffer. The same
    // buffer is too short for the project header, whose image is longer than a pattern's.
    std::vector<Byte> buffer (patternImageSize, 0xAA);
    EXPECT_EQ (writePatternImageOf (*project, 0, 0, buffer.data(), patternImageSize - 1), 0);
    EXPECT_EQ (buffer[0], 0xAA);
    EXPECT_EQ (writePatternImageOf (*project, 0, 0, nullptr, patternImageSize), 0);
    EXPECT_EQ (writeHeaderImage (*project, buffer.data(), (int) buffer.size()), 0);

    // A refused read must change nothing, not even the fields that the short input would have
    // covered, so the whole content is compared with the earlier one.
    EXPECT_FALSE (readPatternImageOf (*project, 0, 0, buffer.data(), patternImageSize - 1));
    EXPECT_FALSE (readPatternImageOf (*project, 0, 0, nullptr, patternImageSize));
    EXPECT_FALSE (readTrackHeaderImage (*project, 1, buffer.data(), trackHeaderImageSize - 1));
    EXPECT_FALSE (readTrackHeaderImage (*project, drumTrackNumber, buffer.data(), drumTrackHeaderImageSize - 1));
    EXPECT_EQ (contentOf (*project), before);

    for (auto [t, p] : { std::pair { 5, 0 }, { -1, 0 }, { 0, 16 }, { drumTrackNumber, -1 } })
    {
        EXPECT_EQ (writePatternImageOf (*project, t, p, buffer.data(), (int) buffer.size()), 0) << t << " " << p;
        EXPECT_FALSE (readPatternImageOf (*project, t, p, buffer.data(), (int) buffer.size()));
    }
    EXPECT_EQ (writeTrackHeaderImage (*project, 5, buffer.data(), (int) buffer.size()), 0);
    // The drum track is not an element of tracks, so trackOf() gives null for number 4 and a
    // caller has to handle that track separately.
    EXPECT_EQ (trackOf (*project, 4), nullptr);
    EXPECT_EQ (trackOf (*project, 3), &project->tracks[3]);
    EXPECT_EQ (contentOf (*project), before);

    // An image read back gives the record it was written from.
    auto source = randomProject (3);
    std::vector<Byte> image (patternImageSize);
    writePatternImageOf (*source, 1, 4, image.data(), patternImageSize);
    // The target is a different track and pattern from the source, so the image must not depend on
    // where it was written from.
    readPatternImageOf (*project, 2, 7, image.data(), patternImageSize);
    EXPECT_EQ (patternImage (*project, 2, 7), image);
}

TEST (FennickSequencerData, FingerprintCoversEveryImageButNotTheIndex)
{
    auto a = randomProject (1);
    const auto base = computeFingerprint (*a);
    a->index = 12;
    EXPECT_EQ (computeFingerprint (*a), base);

    // Flipping a bit changes a field whatever random value it holds. Several edits pick the last
    // element of an array or a reserved field, which a loop that ends too early or a skipped
    // member would miss.
    const std::vector<std::function<void (ProjectData&)>> edits {
        [] (ProjectData& p) { p.songs[4][15][15].repeat ^= 1; },
        [] (ProjectData& p) { p.tracks[3].cvRouteVoice ^= 1; },
        [] (ProjectData& p) { p.drumTrack.curPattern ^= 1; },
        [] (ProjectData& p) { p.tracks[2].patterns[15].notes[127].reserved[1] ^= 1; },
        [] (ProjectData& p) { p.drumTrack.patterns[15].reserved[4] ^= 1; },
        [] (ProjectData& p) { p.drumTrack.patterns[0].header[0] ^= 1; },
    };
    for (size_t i = 0; i < edits.size(); ++i)
    {
        auto b = randomProject (1);
        edits[i] (*b);
        EXPECT_NE (computeFingerprint (*b), base) << "edit " << i;
    }
    EXPECT_NE (computeFingerprint (*freshProject()), base);
}

TEST (FennickSequencerData, GateLengthTable)
{
    // The floats are compared exactly, so rounded values such as 0.19 and 0.31 are part of the
    // table. An index past the end is held at the last entry: 200 gives the same 64 as 127.
    const std::vector<std::pair<int, float>> cases {
        { 0, 0.06f }, { 1, 0.12f }, { 2, 0.19f }, { 4, 0.31f }, { 5, 0.38f }, { 7, 0.5f }, { 8, 0.62f },
        { 11, 1.0f }, { 12, 1.12f }, { 27, 3.0f }, { 28, 3.25f }, { 47, 8.0f }, { 48, 8.5f },
        { 95, 32.0f }, { 96, 33.0f }, { 127, 64.0f }, { 200, 64.0f },
    };
    for (auto [index, length] : cases)
        EXPECT_EQ (GateLengthTable::lengthOf (index), length) << index;
    // 0.3 is 0.01 away from entry 4 (0.31) but 0.11 from entry 2 (0.19). A length beyond the table
    // gives its last index.
    EXPECT_EQ (GateLengthTable::nearestIndex (0.3f), 4);
    EXPECT_EQ (GateLengthTable::nearestIndex (100.0f), 127);
}

//==============================================================================
TEST (FennickProjectFile, OneLineEnvelopeAndRoundTripExceptTheIndex)
{
    auto project = randomProject (5);
    project->index = 3;
    const auto text = projectFileText (*project);
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    // Spaces are removed before comparing, so the test fixes the names and order of the members
    // but not the spacing of the JSON writer.
    EXPECT_TRUE (text.removeCharacters (" ").startsWith (R"({"format":"FennickSequencer","formatVersion":1,"device":"Fennick","project":{"index":3,"version":)"));
    EXPECT_TRUE (text.removeCharacters (" ").contains (R"("timeDivision":)" + juce::String (project->tracks[0].patterns[0].timeDivision) + R"(,"notes":[[)"));

    juce::TemporaryFile temporary (".fenseq");
    ASSERT_TRUE (writeProjectFile (*project, temporary.getFile()));
    EXPECT_EQ (temporary.getFile().loadFileAsString(), text);

    // The file says index 3, but the target must keep its own 9: a project is read into the slot
    // that is open, not the one it was saved from.
    auto other = freshProject (9);
    ASSERT_TRUE (readProjectFile (*other, temporary.getFile()));
    EXPECT_EQ (other->index, 9);
    EXPECT_EQ (contentOf (*other).first, contentOf (*project).first);
    // The drum patterns' two device bytes are not in the file.
    for (auto& drum : project->drumTrack.patterns)
        drum.header[0] = drum.header[1] = 0;
    EXPECT_EQ (contentOf (*other), contentOf (*project));
}

TEST (FennickProjectFile, ImportRules)
{
    struct Case { const char* members; std::function<void (ProjectData&)> expected; };
    // Numbers are cut to the width of their field: swing is one byte, so 300 becomes 300 - 256 =
    // 44, and -1 in the 16-bit bpm becomes 65535. Numeric strings are converted, and version 0 is
    // raised to 1. Array entries keep their positions: a note with 11 values is skipped, one with
    // 13 loses its last, and the bare 5 in active leaves row 1 at its defaults while [0,0,7] still
    // lands in row 2.
    const std::vector<Case> cases {
        { R"("bpm":300,"swing":300)", [] (ProjectData& p) { p.bpm = 300; p.swing = 44; } },
        { R"("version":0,"curSong":"12")", [] (ProjectData& p) { p.version = 1; p.curSong = 12; } },
        { R"("version":513,"bpm":-1)", [] (ProjectData& p) { p.version = 513; p.bpm = 65535; } },
        // Numbers far outside the integer range keep their low bits; non-numbers count as 0.
        { R"("bpm":1e300,"swing":65793.0,"curSong":"abc")", [] (ProjectData& p) { p.bpm = 0; p.swing = 1; p.curSong = 0; } },
        { R"("tracks":[{"swing":7},{"preset":9,"presetConfig":[1,2]}])",
          [] (ProjectData& p) { p.tracks[0].swing = 7; p.tracks[1].preset = 9; p.tracks[1].presetConfig[0] = 1; p.tracks[1].presetConfig[1] = 2; } },
        { R"("tracks":[{"patterns":[{},{"notes":[[1,2,3,4,5,6,7,8,9,10,11],[60,100,255,11,50,0,100,1,3,0,0,0,99]]}]}])",
          [] (ProjectData& p) { p.tracks[0].patterns[1].notes[1] = { 60, 100, 255, 11, 50, 0, 100, 1, 3, 0, { 0, 0 } }; } },
        { R"("songs":[[[[3,2],[4]],"x"],[],[],[],[[[5,5]]]])", [] (ProjectData& p) { p.songs[0][0][0] = { 3, 2 }; p.songs[4][0][0] = { 5, 5 }; } },
        { R"("drumTrack":{"curPattern":2,"patterns":[{"active":[[1,3],5,[0,0,7]],"stepPages":[1]}]})",
          [] (ProjectData& p) { p.drumTrack.curPattern = 2; p.drumTrack.patterns[0].active[0][0] = 1; p.drumTrack.patterns[0].active[0][1] = 3;
                                p.drumTrack.patterns[0].active[2][2] = 7; } },
        { R"("index":5,"tracks":"none","songs":7)", [] (ProjectData&) {} },
    };
    for (const auto& c : cases)
    {
        auto project = randomProject (8);   // an import replaces everything, whatever was there
        project->index = 2;
        // An empty string means success; a refused text returns a non-empty one.
        EXPECT_EQ (applyProjectFileText (*project, withProject (c.members)), juce::String()) << c.members;

        // The expectation starts from the defaults because members missing from the text are
        // reset, not kept from the random project.
        auto expected = freshProject (2);
        c.expected (*expected);
        // The drum patterns' device bytes are not in the file and stay as they were.
        for (int p = 0; p < numPatterns; ++p)
            std::memcpy (expected->drumTrack.patterns[p].header, project->drumTrack.patterns[p].header, 2);
        EXPECT_EQ (project->index, 2);
        EXPECT_EQ (contentOf (*project), contentOf (*expected)) << c.members;
    }

    // Without a format version the file is still taken.
    auto project = freshProject();
    EXPECT_EQ (applyProjectFileText (*project, R"({"format":"FennickSequencer","device":"Fennick","project":{"bpm":90}})"), juce::String());
    EXPECT_EQ (project->bpm, 90);
}

TEST (FennickProjectFile, RefusedFilesLeaveTheProjectAlone)
{
    // The envelope is matched strictly: a device name in lower case is refused, and so are format
    // versions 2 and 1.5, a missing format and a project that is not an object.
    const std::vector<juce::String> texts {
        "", "not json", "[1,2]", "{\"format\":\"FennickSequencer\"",
        R"({"format":"FennickSequencer","formatVersion":2,"device":"Fennick","project":{}})",
        R"({"format":"FennickSequencer","formatVersion":1.5,"device":"Fennick","project":{}})",
        R"({"format":"FennickSequencer","formatVersion":1,"device":"fennick","project":{}})",
        R"({"format":"FennickSeq","formatVersion":1,"device":"Fennick","project":{}})",
        R"({"formatVersion":1,"device":"Fennick","project":{}})",
        R"({"format":"FennickSequencer","formatVersion":1,"device":"Fennick","project":[1]})",
        R"({"format":"FennickSequencer","formatVersion":1,"device":"Fennick"})",
        // A number literal too long for the JSON reader's integers.
        R"({"format":"FennickSequencer","formatVersion":1,"device":"Fennick","project":{"bpm":99999999999999999999}})",
    };
    // Random content makes a partial import visible, since a text applied in part before its
    // refusal would change the hash or the fingerprint.
    auto project = randomProject (4);
    const auto before = contentOf (*project);
    for (const auto& text : texts)
    {
        EXPECT_NE (applyProjectFileText (*project, text), juce::String()) << text;
        EXPECT_EQ (contentOf (*project), before) << text;
    }

    juce::TemporaryFile temporary (".fenseq");
    EXPECT_FALSE (readProjectFile (*project, temporary.getFile()));   // not there
    // texts[4] is well-formed JSON with format version 2, so the file can be opened but its
    // contents are refused. The write below fails because its target is a directory.
    temporary.getFile().replaceWithText (texts[4]);
    EXPECT_FALSE (readProjectFile (*project, temporary.getFile()));
    EXPECT_FALSE (writeProjectFile (*project, temporary.getFile().getParentDirectory()));
    EXPECT_EQ (contentOf (*project), before);
}
