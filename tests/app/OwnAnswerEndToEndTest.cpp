#include "ProgramWithDevice.h"
#include "app/CommandIDs.h"
#include "devices/versioned/core/VersionedDevice.h"
#include "devices/versioned/core/VersionedSequencerImp.h"
#include "devices/versioned/pages/SequencerSettingsModel.h"
#include "diagnostics/MidiMonitorWindow.h"
#include "emulation/versioned/EmulatedSequencer.h"
#include "versioned/sequencer/SequenceComparison.h"

#include <gtest/gtest.h>
#include <set>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

namespace
{
/** A read through the menu's Sync, run tick by tick; the MIDI monitor's time-out rows are counted
    after every tick (the monitor is emptied each time, so it never reaches its row limit). */
struct MenuSync
{
    explicit MenuSync (ProgramWithDevice& p) : program (p) {}

    /** Connects and reads the device the first time, at the test's quick pace; from then on
    the test runs on its own clock. The waits are bounded in two ways: the read's worker counts
    its polls (a Halvo sends a request again after 500 ms, a Merrow after 340 ms), the device
    manager counts its ticks (a wait ends with a time-out row after more than five). On the test's
    clock both, and the device's delays, keep their true proportion on any machine. */
    bool connect()
    {
        if (! program.connectAndSync())
            return false;
        tickNow = program.ticks;
        countTimeoutRows();
        timeoutRows = 0;
        return true;
    }

    /** Chooses Sync in the menu; false unless a read started. */
    bool start()
    {
        return program.invoke (deviceSync) && program.current() != nullptr
            && program.current()->getStatus() != DeviceStatus::DEVICE_READY
            && ! program.current()->isSyncedFromDevice();
    }

    void tick()
    {
        program.tick();
        tickNow = program.ticks;
        timeoutRows += countTimeoutRows();
    }

    /** Ticks until the read ended, at most maxTicks times; returns whether it ended with the
        device ready and synced. A read that ended without every value (the device ready and not
        synced for six ticks) ends the wait early. */
    bool runUntilSynced (int maxTicks)
    {
        int unsyncedTicks = 0;
        for (int i = 0; i < maxTicks && unsyncedTicks < 6; ++i)
        {
            tick();
            auto* device = program.current();
            const bool ready = device != nullptr && device->getStatus() == DeviceStatus::DEVICE_READY;
            if (ready && device->isSyncedFromDevice())
                return true;
            unsyncedTicks = ready ? unsyncedTicks + 1 : 0;
        }
        return false;
    }

    /** The titles of the boxes shown so far. */
    juce::String boxes() const
    {
        juce::StringArray titles;
        for (auto& b : program.dialogs.getMessageBoxes())
            titles.add (b.title);
        return titles.joinIntoString (" | ");
    }

    int countTimeoutRows()
    {
        auto* table = program.main->getMidiMonitorWindow()->getMonitor()->getTable();
        int rows = 0;
        for (int row = 0; row < table->getNumRows(); ++row)
            if (table->getCellText (row, 4) == "timeout - NO Answer - Continue ...")
                ++rows;
        table->clear();
        return rows;
    }

    ProgramWithDevice& program;
    int timeoutRows = 0;
    std::atomic<int> tickNow { 0 };   // read by the device's thread
};

/** When (on the test's clock), and at which tick, each message with one command reached the
    emulated device. */
struct Arrivals
{
    Arrivals (FamilyEmulatedDevice& device, uint8_t command, const MenuSync& sync)
    {
        const auto at = device.getFamily().headerBytes.size();
        auto& hub = sync.program.hub();
        device.whenReceived ([this, at, command, &sync, &hub] (const juce::MidiMessage& m)
        {
            const auto body = EmulatedDevice::sysExBody (m);
            if (body.size() > at && body[at] == command)
            {
                const juce::ScopedLock sl (lock);
                times.push_back ({ hub.nowMs(), sync.tickNow.load() });
            }
        });
    }

    struct Arrival { double ms; int tick; };

    std::vector<Arrival> get() const
    {
        const juce::ScopedLock sl (lock);
        return times;
    }

    juce::CriticalSection lock;
    std::vector<Arrival> times;
};

FamilyEmulatedDevice& familyDevice (ProgramWithDevice& program)
{
    return dynamic_cast<FamilyEmulatedDevice&> (program.emulated());
}

//==============================================================================
/** A request lost on its way while the device sends another setting's value reply on its own
    every second poll of the read, as it does while the user turns that control. */
struct LostRequest
{
    const char* preset;
    uint8_t lost;         // the command whose request is lost, once
    int pollMs;           // the read's poll interval
    /** The request is sent again ("Resend Request") once it waited this long; 0: it is asked
        again only after the device manager gave up waiting for it (its time-out row). */
    int resendAfterMs;

    friend void PrintTo (const LostRequest& r, std::ostream* os) { *os << r.preset; }
};

/** The setting whose value the device keeps sending: one every family here has. */
constexpr uint8_t turnedSetting = 0x2a;

const LostRequest lostRequests[] {
    { "Tarvik", 0x74, 100, 0 },     // the device check, asked again after the time-out
    { "Halvo",  0x16, 100, 500 },   // the first setting, sent again from the fifth waiting poll
    { "Merrow", 0x51, 20,  340 },   // the first setting, sent again from the seventeenth
    { "Kelpin", 0x74, 100, 0 },
};

struct LostRequestAmidOtherReplies : ::testing::TestWithParam<LostRequest> {};
}

TEST_P (LostRequestAmidOtherReplies, IsSentAgainAfterItsOwnThresholdAndTheReadCompletes)
{
    const auto& row = GetParam();
    ProgramWithDevice program (row.preset);
    MenuSync sync (program);
    ASSERT_TRUE (sync.connect());

    auto& device = familyDevice (program);
    Arrivals arrivals (device, row.lost, sync);
    device.loseNextMessageOf ({ row.lost });
    device.sendSettingEvery (turnedSetting, 2 * row.pollMs);

    ASSERT_TRUE (sync.start());
    const bool synced = sync.runUntilSynced (120);
    device.sendSettingEvery (turnedSetting, 0);

    EXPECT_TRUE (synced) << "the read completed, every value read, after " << program.ticks << " ticks";
    EXPECT_EQ (sync.boxes(), "");
    const auto times = arrivals.get();
    ASSERT_GE (times.size(), 2u) << "the lost request went again";
    const double waitedMs = times[1].ms - times[0].ms;
    const int waitedTicks = times[1].tick - times[0].tick;

    if (row.resendAfterMs > 0)
    {
        EXPECT_GE (waitedMs, row.resendAfterMs * 0.95) << "sent again only once it waited its threshold";
        EXPECT_LE (waitedTicks, 5) << "sent again before the device manager gave up";
        EXPECT_EQ (sync.timeoutRows, 0) << "no wait timed out";
    }
    else
    {
        EXPECT_GE (waitedTicks, 5) << "asked again only after the device manager gave up";
        EXPECT_LE (waitedTicks, 8) << "asked again as soon as the device manager gave up";
        EXPECT_EQ (sync.timeoutRows, 1) << "the lost request's wait timed out, and no other";
    }
}

INSTANTIATE_TEST_SUITE_P (EachFamily, LostRequestAmidOtherReplies, ::testing::ValuesIn (lostRequests),
                          [] (const auto& info) { return std::string (info.param.preset); });

namespace
{
//==============================================================================
/** A device that answers every request late: later than the read sends an unanswered request
    again, well inside the time-out of one answer. Each request that went again is answered twice. */
struct SlowRead
{
    const char* preset;
    int delayMs;

    friend void PrintTo (const SlowRead& r, std::ostream* os) { *os << r.preset << " " << r.delayMs << " ms"; }
};

const SlowRead slowReads[] {
    { "HalvoSequences", 700 },   // settings, knobs and the eight sequences, sent again after 500 ms
    { "Merrow", 400 },           // settings, knobs and channel presets, sent again after 340 ms
};

struct AnswersAfterTheResend : ::testing::TestWithParam<SlowRead> {};

/** Moves some of the device's values away from what the first read showed. */
void changeDeviceValues (EmulatedSequencer& device)
{
    device.setSetting (turnedSetting, 55);
    device.setKnob (0, 3, 0, 99);
    device.setKnob (0, 7, 3, 17);
    device.setPreset (8, 16, 99);

    auto sequences = device.getSequences();
    sequences.addNote (0, 1, 100);
    sequences.removeNote (0, 0, 112);
    device.setSequences (sequences);
}

/** The program shows every value the device holds: settings, knobs, presets and sequences. */
void expectEveryValueRead (ProgramWithDevice& program, EmulatedSequencer& device)
{
    auto* facade = dynamic_cast<VersionedDevice*> (program.current());
    ASSERT_NE (facade, nullptr);
    auto* imp = dynamic_cast<VersionedSequencerImp*> (facade->getImplementation());
    ASSERT_NE (imp, nullptr);
    auto* model = imp->getSequencerModel();
    ASSERT_NE (model, nullptr);

    for (auto id : imp->getFamily().settingsIds)
        EXPECT_EQ ((int) facade->getParameterValue (0, id), device.getSetting (id)) << std::hex << (int) id;

    const auto& tables = model->getTables();
    for (int bank = 0; bank < tables.banks; ++bank)
        for (int slot = 0; slot < 8; ++slot)
            for (int attribute = 0; attribute < 4; ++attribute)
                EXPECT_EQ (model->getKnobByte (bank, slot, attribute), device.getKnob (bank, slot, attribute))
                    << bank << " " << slot << " " << attribute;

    if (tables.channelPresets)
    {
        for (int row = 0; row < 9; ++row)
            for (int channel = 1; channel <= 16; ++channel)
                EXPECT_EQ (model->getPreset (row, channel), device.getPreset (row, channel)) << row << " " << channel;
    }
    else
    {
        // A family that reads its sequences in the settings read (the Halvo).
        LumenTest::expectEqual (imp->getSequencerState(), device.getSequences());
    }
}
}

TEST_P (AnswersAfterTheResend, ASecondAnswerCostsNothingAndTheReadCompletes)
{
    const auto& row = GetParam();
    ProgramWithDevice program (row.preset);
    MenuSync sync (program);
    ASSERT_TRUE (sync.connect());

    auto& device = dynamic_cast<EmulatedSequencer&> (program.emulated());
    changeDeviceValues (device);
    device.clearMessageLog();
    device.setAnswerDelayMs (row.delayMs);

    ASSERT_TRUE (sync.start());
    const bool synced = sync.runUntilSynced (600);
    device.setAnswerDelayMs (0);

    EXPECT_TRUE (synced) << "the read completed after " << program.ticks << " ticks";
    EXPECT_EQ (sync.boxes(), "");
    EXPECT_EQ (sync.timeoutRows, 0) << "no wait timed out";
    expectEveryValueRead (program, device);

    // Requests did go again before their answers came, so the device answered some of them
    // more than once.
    std::set<std::vector<uint8_t>> asked;
    for (const auto& m : device.getReceivedMessages())
        asked.insert (EmulatedDevice::sysExBody (m));
    EXPECT_GT (device.getSentMessages().size(), asked.size()) << "requests went again and were answered twice";
}

INSTANTIATE_TEST_SUITE_P (SequencerFamilies, AnswersAfterTheResend, ::testing::ValuesIn (slowReads),
                          [] (const auto& info) { return std::string (info.param.preset); });

namespace
{
//==============================================================================
const char* const silentFamilies[] { "Tarvik", "Halvo", "Merrow", "Kelpin" };

struct SilentDuringARead : ::testing::TestWithParam<const char*> {};
}

TEST_P (SilentDuringARead, TheWaitStillTimesOutWithinTheLimit)
{
    ProgramWithDevice program (GetParam());
    MenuSync sync (program);
    ASSERT_TRUE (sync.connect());

    auto& device = program.emulated();
    device.clearMessageLog();
    ASSERT_TRUE (sync.start());
    for (int i = 0; i < 20 && device.getNumReceived() < 4; ++i)
        sync.tick();
    ASSERT_GE (device.getNumReceived(), 4) << "the read got under way";
    ASSERT_EQ (sync.timeoutRows, 0);

    device.setSilent (true);
    const int silentFrom = program.ticks;
    for (int i = 0; i < 20 && sync.timeoutRows == 0; ++i)
        sync.tick();

    ASSERT_GT (sync.timeoutRows, 0) << "the wait timed out";
    // The request under way when the device fell silent waits more than five ticks from the
    // tick it went out in.
    EXPECT_GE (program.ticks - silentFrom, 5);
    EXPECT_LE (program.ticks - silentFrom, 7);
    EXPECT_FALSE (program.current() != nullptr && program.current()->isSyncedFromDevice());
}

INSTANTIATE_TEST_SUITE_P (EachFamily, SilentDuringARead, ::testing::ValuesIn (silentFamilies),
                          [] (const auto& info) { return std::string (info.param); });
