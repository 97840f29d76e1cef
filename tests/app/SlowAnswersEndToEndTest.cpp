#include "FamilyFirmwareFiles.h"
#include "ProgramWithDevice.h"
#include "app/CommandIDs.h"
#include "diagnostics/MidiMonitorWindow.h"

#include <gtest/gtest.h>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

namespace
{
using namespace Lumenstation::test::FamilyFirmwareFiles;

/** A device that answers every message, each after the same delay: well inside the time-out of
    one answer, while the answers of a whole transfer or sync take far longer than that time-out. */
constexpr int answerDelayMs = 300;

/** One kind of work that waits for the device's answers one after another: a firmware update
    from a file through the menu (file given), or a sync through the menu (no file). */
struct SlowWork
{
    const char* preset;
    const char* extension = nullptr;
    std::function<Bytes()> file;
    /** What the device holds after the update, and what it should hold. */
    std::function<Bytes (EmulatedDevice&)> written;
    std::function<Bytes()> image;
    /** The device's steady delay: a second for the Halvo, whose one answer may take 30 s. */
    int delayMs = answerDelayMs;

    friend void PrintTo (const SlowWork& w, std::ostream* os) { *os << w.preset << (w.extension != nullptr ? " update" : " sync"); }
};

/** A file of that many blocks of a block-wise transfer and a part of one more. Each block's
    answer waits 300 ms of the test's clock (a second for the Halvo), so all of them together last
    several times the time-out of one (5 s for most, 15 s for the Brisel, 30 s for the Halvo and
    Merrow: 10, 30 and 60 of the manager's ticks). */
std::function<Bytes()> blocks (int count, int blockBytes)
{
    return [=] { return randomBytes (count * blockBytes + 100); };
}

SlowWork update (const char* preset, std::function<Bytes()> file, std::function<Bytes (EmulatedDevice&)> written,
                 const char* extension = ".bin", std::function<Bytes()> image = {}, int delayMs = answerDelayMs)
{
    return { preset, extension, file, std::move (written), image ? std::move (image) : file, delayMs };
}

/** Each kind of firmware transfer, then the syncs that wait in WAITING_ANSWER_OR_CONTINUE: a
    versioned device's settings, and a Halvo's settings and sequences. */
const SlowWork slowWork[] {
    update ("Tarvik",  blocks (16, 56),  blockImage),
    update ("Halvo",   blocks (20, 512), blockImage, ".bin", {}, 1000),
    update ("Merrow",  blocks (30, 512), blockImage),
    update ("Brisel",  blocks (16, 448), briselImage),
    update ("Ystrel",  blocks (16, 512), ystrelImage),
    update ("Kelpin",  blocks (16, 56),  blockImage),
    update ("Quenta",  blocks (16, 512), quentaImage),
    update ("Castel",  [] { return castelFileOf (16); }, castelMessages, ".syx"),
    update ("Fennick", [] { return fennickFileOf (16); }, fennickImage, ".fw", [] { return fennickPlainOf (16); }),
    { "Tarvik" },
    { "HalvoSequences" },
};

/** Whether the MIDI monitor shows a row that tells of a time-out. The monitor keeps its last
    thousand rows, so it is looked at after every tick. */
bool showsTimeoutRow (ProgramWithDevice& program)
{
    auto* table = program.main->getMidiMonitorWindow()->getMonitor()->getTable();
    for (int row = 0; row < table->getNumRows(); ++row)
        if (table->getCellText (row, 4).contains ("timeout"))
            return true;
    return false;
}

struct SlowAnswers : ::testing::TestWithParam<SlowWork> {};
}

TEST_P (SlowAnswers, EachAnswerEndsItsWaitSoTheWorkCompletes)
{
    const auto& work = GetParam();
    ProgramWithDevice program (work.preset);
    ASSERT_TRUE (program.connectAndSync());
    program.main->getMidiMonitorWindow()->getMonitor()->getTable()->clear();
    bool timedOut = false;
    const auto watchMonitor = [&] { timedOut = timedOut || showsTimeoutRow (program); };

    program.emulated().setAnswerDelayMs (work.delayMs);

    if (work.extension != nullptr)
    {
        const auto bytes = work.file();
        const auto file = program.home.getFolder().getChildFile (juce::String ("firmware") + work.extension);
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

        program.dialogs.addChooserAnswer (file);
        ASSERT_TRUE (program.invoke (deviceFirmwareUpgrade));
        program.runUntilResult (watchMonitor);

        juce::StringArray titles;
        for (auto& b : program.dialogs.getMessageBoxes())
            titles.add (b.title);
        EXPECT_EQ (titles.joinIntoString (" | "), "Device Update Result") << "after " << program.ticks << " ticks";

        const auto written = work.written (program.emulated());
        EXPECT_TRUE (holdsFile (written, work.image())) << "every block reached the device (" << written.size() << " bytes)";
    }
    else
    {
        ASSERT_TRUE (program.invoke (deviceSync));
        ASSERT_NE (program.current()->getStatus(), (int) DeviceStatus::DEVICE_READY) << "the sync started";
        int readyTicks = 0;
        EXPECT_TRUE (program.tickUntil ([&]
        {
            watchMonitor();
            readyTicks = program.current()->getStatus() == DeviceStatus::DEVICE_READY ? readyTicks + 1 : 0;
            return readyTicks >= 6;
        }, 3000)) << "the sync ended";
        EXPECT_TRUE (program.current()->isSyncedFromDevice()) << "every value was read";
    }

    EXPECT_FALSE (timedOut) << "no wait timed out";
}

INSTANTIATE_TEST_SUITE_P (EachKind, SlowAnswers, ::testing::ValuesIn (slowWork),
                          [] (const auto& info)
                          {
                              return std::string (info.param.preset) + (info.param.extension != nullptr ? "Update" : "Sync");
                          });

namespace
{
/** A transfer whose device stops answering halfway, with the time-out of one answer in ticks. */
struct Silenced
{
    const char* preset;
    int blockBytes;
    int timeoutTicks;

    friend void PrintTo (const Silenced& s, std::ostream* os) { *os << s.preset; }
};

const Silenced silenced[] {
    { "Tarvik", 56,  5000 / 500 },
    { "Halvo",  512, 30000 / 500 },
};

struct SilencedHalfway : ::testing::TestWithParam<Silenced> {};
}

TEST_P (SilencedHalfway, FailsWithinTheTimeOutOfOneAnswer)
{
    const auto& row = GetParam();
    ProgramWithDevice program (row.preset);
    ASSERT_TRUE (program.connectAndSync());

    const auto bytes = randomBytes (16 * row.blockBytes);
    const auto file = program.home.getFolder().getChildFile ("firmware.bin");
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

    auto& device = dynamic_cast<FamilyEmulatedDevice&> (program.emulated());
    device.setAnswerDelayMs (answerDelayMs);
    program.dialogs.addChooserAnswer (file);
    ASSERT_TRUE (program.invoke (deviceFirmwareUpgrade));

    int silentFrom = -1;
    program.runUntilResult ([&]
    {
        if (silentFrom < 0 && device.getNumBlocksReceived() >= 8)
        {
            device.setSilent (true);
            silentFrom = program.ticks;
        }
    });

    ASSERT_GE (silentFrom, 0) << "the transfer got halfway";
    const auto boxes = program.dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Cannot Update Firmware");
    EXPECT_EQ (boxes[0].text, "Device upgrade failed, please try again.");
    // The block under way when the device fell silent was still answered, 300 ms later; the
    // next one's wait then runs out, and the box follows a tick after that.
    EXPECT_GE (program.ticks - silentFrom, row.timeoutTicks) << "the last request waited its whole time-out";
    EXPECT_LE (program.ticks - silentFrom, row.timeoutTicks + 6) << "the failure came one answer's time-out after the last answer";
    EXPECT_LT (device.getNumBlocksReceived(), 16);
}

INSTANTIATE_TEST_SUITE_P (VersionedAndHalvo, SilencedHalfway, ::testing::ValuesIn (silenced),
                          [] (const auto& info) { return std::string (info.param.preset); });
