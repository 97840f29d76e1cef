/*
 * Steps a sync poll by poll against a scripted device and checks which messages go out, in what
 * order, and the state the device object ends in. The helpers build a stepper from a family's
 * command lists and script replies whose values follow from the command asked, so a stored value
 * can be traced to its request. The device has to be DEVICE_BUSY before a stepper acts, and the
 * mode request 0x74 precedes the value traffic. The last two tests differ: one breaks an emulated
 * device in the middle of a read, the other counts page creation during a sync.
 */
#include <gtest/gtest.h>
#include "support/ScriptedFamily.h"
#include "devices/versioned/core/TarvikDevice.h"
#include "devices/versioned/core/DovrinDevice.h"
#include "devices/versioned/core/OrvaneDevice.h"
#include "devices/versioned/core/ZorvinDevice.h"
#include "devices/versioned/core/TarvikDeviceImpV010000.h"
#include "devices/versioned/core/DovrinDeviceImpV010000.h"
#include "devices/versioned/core/OrvaneDeviceImpV010000.h"
#include "devices/versioned/core/ZorvinDeviceImpV010000.h"
#include "devices/versioned/threads/VersionedSyncStepper.h"
#include "devices/versioned/zorvin/ZorvinDeviceSettingsV010000.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "support/FamilyOnTheDeviceManager.h"
#include "emulation/versioned/EmulatedTarvik.h"

using namespace Lumenstation;
using namespace LumenTest;

namespace
{
    // Builds the stepper for a read or, with read false, a write, and routes the family's answers
    // to it. The route holds a raw pointer, so the returned stepper has to outlive the polls that
    // deliver answers. A second call on the same family redirects the answers to the newer
    // stepper.
    template <typename Imp, typename Family>
    std::unique_ptr<VersionedSyncStepper> makeSync (Family& family, bool read)
    {
        const auto& f = Imp::familyInfo();
        auto stepper = std::make_unique<VersionedSyncStepper> (family.env, *family.device,
            VersionedSyncLists { f.frame, f.settingsIds, f.favouritesFrame, f.favouriteIds, &family.imp->getAwaitedAnswer() }, read);
        family.answerTo = [s = stepper.get()] (juce::uint8 v) { s->setAnswer (v); };
        return stepper;
    }

    /** Answers the status request with a mode and every get with a value derived from its command. */
    template <typename Family>
    void answerAsDevice (Family& family, int mode)
    {
        family.answer = [&family, mode] (const std::vector<int>& d) -> std::vector<int>
        {
            // The command sits at index 5 because dataOf leaves the five header bytes 00 20 32 7f
            // 46 in front of it.
            const int c = d[5];
            if (c == 0x74)
                return family.reply ({ 0x74, mode });
            // Favourites share the command 0x7f and name the entry in the next byte, so a
            // favourite get has seven bytes where a setting's get has six. Entry 0x05 is answered
            // with 0x08, the entry plus 3; the different offset keeps favourite answers apart from
            // setting answers. The mask keeps the value within seven bits.
            if (c == 0x7f && d.size() == 7)
                return family.reply ({ 0x7f, d[6], (d[6] + 3) & 0x7f });
            // Six bytes means a command without a value, which is a get. Command 0x10 is answered
            // with 0x11.
            if (d.size() == 6)
                return family.reply ({ c, (c + 1) & 0x7f });
            // Messages that carry a value are sets. The empty vector leaves them without a reply.
            return {};
        };
    }

    // Runs one complete read and compares the commands sent with expectedOrder. The total is not
    // the number of gets: in the four calls below it is the number of settings plus ten, so Tarvik
    // has 27 + 10 = 37, and Zorvin has 57 + 10 = 67 although it asks for 65 favourites as well.
    template <typename Dev, typename Imp>
    void checkReadDirection (int total, std::vector<int> expectedOrder)
    {
        ScriptedFamily<Dev, Imp> family;
        answerAsDevice (family, 0);
        family.device->setStatus (DeviceStatus::DEVICE_BUSY);
        auto stepper = makeSync<Imp> (family, true);
        EXPECT_EQ (stepper->getTotal(), total);

        family.run (*stepper);

        const auto& sent = family.env.sent;
        ASSERT_FALSE (sent.empty());
        EXPECT_EQ (sent[0].description, "BootLoader Status");
        EXPECT_EQ (dataOf (sent[0].message)[5], 0x74);

        std::vector<int> order;
        // Entry 0 is the mode request checked above, so the value requests start at 1.
        for (size_t i = 1; i < sent.size(); ++i)
        {
            const auto d = dataOf (sent[i].message);
            // Favourite numbers overlap setting commands: Zorvin has a setting 0x10 and a
            // favourite 0x10. Adding 0x100 keeps the two apart in one list.
            order.push_back (d[5] == 0x7f ? 0x100 + d[6] : d[5]);
            EXPECT_EQ (sent[i].description, "");
        }
        EXPECT_EQ (order, expectedOrder) << family.device->getModelName();
        EXPECT_EQ (family.device->getStatus(), DeviceStatus::DEVICE_READY);
        EXPECT_TRUE (family.device->isSyncedFromDevice());
        // The state is not the raw answer: mode answer 0 is kept as 2, while answer 1 is kept as 1
        // in DeviceCheckOutcomes.
        EXPECT_EQ (family.device->getBootloaderState(), 2);
    }

    // Both ends are included, so run (0x10, 0x2a) yields 27 numbers. The offset is added to the
    // result and does not move the range.
    std::vector<int> run (int first, int last, int offset = 0)
    {
        std::vector<int> r;
        for (int c = first; c <= last; ++c)
            r.push_back (c + offset);
        return r;
    }

    std::vector<int> join (std::initializer_list<std::vector<int>> parts)
    {
        std::vector<int> r;
        for (auto& p : parts)
            r.insert (r.end(), p.begin(), p.end());
        return r;
    }
}

TEST (VersionedSync, ReadDirectionOfTheFourFamilies)
{
    checkReadDirection<TarvikDevice, TarvikDeviceImpV010000> (37, run (0x10, 0x2a));
    checkReadDirection<DovrinDevice, DovrinDeviceImpV010000> (45, join ({ run (0x10, 0x17), run (0x20, 0x27), run (0x30, 0x37),
                                                                          { 0x44, 0x41, 0x42, 0x43, 0x45, 0x46, 0x47, 0x48, 0x49, 0x50, 0x51 } }));
    // Here 0x20 is asked last, and Dovrin above asks 0x44 ahead of 0x41: the order is that of the
    // family's list, not numeric, which is why the expectation is spelled out.
    checkReadDirection<OrvaneDevice, OrvaneDeviceImpV010000> (31, join ({ run (0x10, 0x1f), { 0x21, 0x22, 0x23, 0x24, 0x20 } }));

    // Zorvin: the settings frame's 57 commands, knob by knob its CC number, lower and upper limit,
    // then the favourites frame (shown here as 0x100 + command).
    std::vector<int> knobs;
    // Knob 0 gives 0x30, 0x3c, 0x48 and knob 11 gives 0x3b, 0x47, 0x53. These 36 commands and the
    // 21 listed before them make the 57.
    for (int k = 0; k < 12; ++k)
        knobs.insert (knobs.end(), { 0x30 + k, 0x3c + k, 0x48 + k });
    const auto zorvinSettings = join ({ { 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x10, 0x14, 0x16, 0x11, 0x15, 0x12, 0x13, 0x17, 0x18, 0x24,
                                          0x1e, 0x20, 0x21, 0x1f, 0x22, 0x23 }, knobs });
    // 0x15f stands for favourite 0x5f, which is asked before 0x00 to 0x3f; together they are the
    // 65 favourites.
    checkReadDirection<ZorvinDevice, ZorvinDeviceImpV010000> (67, join ({ zorvinSettings, { 0x15f }, run (0x00, 0x3f, 0x100) }));
    EXPECT_EQ (zorvinSettings.size(), 57u);
    EXPECT_EQ (ZorvinDeviceImpV010000::familyInfo().settingsIds.size(), 57u);
}

TEST (VersionedSync, TarvikReadFillsThePageAndEndsTwoPollsAfterTheLastAnswer)
{
    ScriptedFamily<TarvikDevice, TarvikDeviceImpV010000> family;
    answerAsDevice (family, 0);
    family.device->setStatus (DeviceStatus::DEVICE_BUSY);
    auto stepper = makeSync<TarvikDeviceImpV010000> (family, true);

    // 1 status request + 27 gets, then two more polls.
    EXPECT_EQ (family.run (*stepper), 1 + 1 + 27 + 2);
    // The scripted device answers a get with the command plus 1, so each value identifies the
    // request it came from. 0x10 and 0x2a are the two ends of the list.
    EXPECT_EQ (family.imp->settings->values[0x2a], 0x2b);
    EXPECT_EQ (family.imp->settings->values[0x10], 0x11);
    // The total of 37 exceeds the 27 gets, so counting answers alone gets no further than 27/37.
    // The index picks the entry before the last one.
    EXPECT_DOUBLE_EQ (family.progress[family.progress.size() - 2], 27.0 / 37.0);
}

// Each block builds a family of its own, since the status, the log of sent messages and the
// bootloader state would otherwise leak into the next case.
TEST (VersionedSync, DeviceCheckOutcomes)
{
    {   // In bootloader mode: nothing but the status request goes out.
        ScriptedFamily<TarvikDevice, TarvikDeviceImpV010000> family;
        answerAsDevice (family, 1);
        family.device->setStatus (DeviceStatus::DEVICE_BUSY);
        auto stepper = makeSync<TarvikDeviceImpV010000> (family, true);
        family.run (*stepper);
        EXPECT_EQ (family.env.sent.size(), 1u);
        EXPECT_EQ (family.device->getStatus(), DeviceStatus::DEVICE_IN_BOOTLOADER_MODE);
        EXPECT_EQ (family.device->getBootloaderState(), 1);
        EXPECT_FALSE (family.device->isSyncedFromDevice());
    }
    {   // Silent: exactly three requests, then not responding.
        ScriptedFamily<ZorvinDevice, ZorvinDeviceImpV010000> family;
        family.device->setStatus (DeviceStatus::DEVICE_BUSY);
        auto stepper = makeSync<ZorvinDeviceImpV010000> (family, true);
        // No answer function is installed in this block, so the mode request stays unanswered and
        // is repeated until the stepper gives up.
        family.run (*stepper, 100, true);
        EXPECT_EQ (family.env.commands(), (std::vector<int> { 0x74, 0x74, 0x74 }));
        EXPECT_EQ (family.device->getStatus(), DeviceStatus::DEVICE_NOT_RESPONDING);
    }
    {   // A step is done only while the device is busy.
        ScriptedFamily<TarvikDevice, TarvikDeviceImpV010000> family;
        family.device->setStatus (DeviceStatus::DEVICE_READY);
        auto stepper = makeSync<TarvikDeviceImpV010000> (family, true);
        family.run (*stepper, 5);
        EXPECT_TRUE (family.env.sent.empty());
    }
}

TEST (VersionedSync, WriteDirectionSendsOneMessagePerPollAndNeverWaits)
{
    ScriptedFamily<ZorvinDevice, ZorvinDeviceImpV010000> family;
    answerAsDevice (family, 0);
    // 300 does not fit in seven bits and 12 does, so the two settings cover the long and the short
    // form of a set message.
    family.imp->settings->values[0x16] = 300;
    family.imp->settings->values[0x19] = 12;
    family.imp->favourites->values[0x05] = 0x3c;
    family.device->setStatus (DeviceStatus::DEVICE_BUSY);
    auto stepper = makeSync<ZorvinDeviceImpV010000> (family, false);

    std::vector<int> statuses;
    size_t sentBefore = 0;
    family.afterPoll = [&]
    {
        statuses.push_back (family.device->getStatus());
        // The log only grows, so the difference to the previous poll is what this poll sent.
        EXPECT_LE (family.env.sent.size() - sentBefore, 1u);
        sentBefore = family.env.sent.size();
    };
    family.run (*stepper);

    // Only the device check waits for an answer.
    EXPECT_EQ (std::count (statuses.begin(), statuses.end(), (int) DeviceStatus::WAITING_ANSWER_OR_CONTINUE), 1);
    // One mode request, 57 settings and 65 favourites: 123 messages in all.
    EXPECT_EQ (family.env.sent.size(), 1u + 57u + 65u);
    EXPECT_TRUE (family.device->isSentToDevice());
    EXPECT_EQ (family.device->getStatus(), DeviceStatus::DEVICE_READY);

    // Returns the first sent message that starts with the prefix, or an empty vector, so a message
    // that was never sent fails the comparison instead of ending the test early.
    auto find = [&] (std::vector<int> prefix)
    {
        for (auto& s : family.env.sent)
        {
            auto d = dataOf (s.message);
            if (d.size() >= prefix.size() && std::equal (prefix.begin(), prefix.end(), d.begin()))
                return d;
        }
        return std::vector<int>();
    };

    // 300 is 1 * 256 + 44, sent as the bytes 01 2c with a 00 ahead of them.
    EXPECT_EQ (find ({ 0x00, 0x20, 0x32, 0x7f, 0x46, 0x16 }), (std::vector<int> { 0x00, 0x20, 0x32, 0x7f, 0x46, 0x16, 0x00, 0x01, 0x2c }));
    EXPECT_EQ (find ({ 0x00, 0x20, 0x32, 0x7f, 0x46, 0x19 }), (std::vector<int> { 0x00, 0x20, 0x32, 0x7f, 0x46, 0x19, 12 }));
    // Favourites take their values from the favourites page, not from the settings page's
    // values under the same command bytes.
    EXPECT_EQ (find ({ 0x00, 0x20, 0x32, 0x7f, 0x46, 0x7f, 0x05 }), (std::vector<int> { 0x00, 0x20, 0x32, 0x7f, 0x46, 0x7f, 0x05, 0x3c }));
    // Favourite 0x16 was never set and must go out as 0. Setting 0x16 holds 300, so a mix-up of
    // the two pages would show here.
    EXPECT_EQ (find ({ 0x00, 0x20, 0x32, 0x7f, 0x46, 0x7f, 0x16 }), (std::vector<int> { 0x00, 0x20, 0x32, 0x7f, 0x46, 0x7f, 0x16, 0x00 }));
}

TEST (VersionedSync, CancelClearsTheDirectionsFlag)
{
    ScriptedFamily<TarvikDevice, TarvikDeviceImpV010000> family;
    for (bool read : { true, false })
    {
        // Both flags are raised again on each pass, so the pass shows that the cancel clears one
        // flag and leaves the other: a cancelled read keeps isSentToDevice, a cancelled write
        // keeps isSyncedFromDevice.
        family.device->setSyncedFromDevice (true);
        family.device->setSentToDevice (true);
        auto stepper = makeSync<TarvikDeviceImpV010000> (family, read);
        stepper->cancelled();
        EXPECT_EQ (family.device->isSyncedFromDevice(), ! read);
        EXPECT_EQ (family.device->isSentToDevice(), read);
        EXPECT_EQ (family.device->getStatus(), DeviceStatus::OPERATION_CANCELLED);
    }
}

TEST (VersionedSync, AReadThatMissesAValueFailsAndNeverMarksTheDeviceSynced)
{
    // The fault is a function because it is applied to the emulated device while the read is
    // already under way.
    struct Case { const char* name; std::function<void (EmulatedTarvik&)> fault; };
    const Case cases[] = {
        { "silent", [] (EmulatedTarvik& e) { e.setSilent (true); } },
        { "one byte short", [] (EmulatedTarvik& e) { e.setAnswerLengthError (-1); } },
        { "one byte long", [] (EmulatedTarvik& e) { e.setAnswerLengthError (1); } },
    };

    for (const auto& c : cases)
    {
        // A fresh setup per case, as a fault stays in force on the emulated device once it is set.
        FamilyOnTheDeviceManager<TarvikDevice, TarvikDeviceImpV010000, EmulatedTarvik> setup ("Tarvik");
        ASSERT_TRUE (setup.connectAndSync()) << c.name;

        // A second read: the device answers the mode check and a few values, then the fault.
        setup.device->setSyncedFromDevice (false);
        // connectAndSync has already completed one read. Clearing the log makes the counts below
        // refer to the second read alone, and clearing the flag above keeps the first read's
        // success from hiding a failure.
        setup.emulated.clearMessageLog();
        setup.device->startSyncFromDevice();
        ASSERT_TRUE (setup.tickUntil ([&] { return setup.emulated.getNumReceived() >= 3; })) << c.name;
        c.fault (setup.emulated);

        auto* imp = dynamic_cast<VersionedStandardImp*> (dynamic_cast<VersionedDevice&> (*setup.device).getImplementation());
        // The thread may be gone or merely stopped when the read ends. The null check comes first
        // because isRunning is called through the same pointer.
        ASSERT_TRUE (setup.tickUntil ([&] { return imp->getSyncThread() == nullptr || ! imp->getSyncThread()->isRunning(); }))
            << c.name;
        EXPECT_FALSE (setup.device->isSyncedFromDevice()) << c.name;
        EXPECT_EQ (setup.device->getStatus(), DeviceStatus::DEVICE_READY) << c.name;
        // A complete read would need the mode request and 27 gets, 28 messages.
        EXPECT_LT (setup.emulated.getNumReceived(), 1 + 27) << c.name;   // stopped at the first missing value
    }
}

TEST (VersionedSync, TheZorvinSyncRunsWithNoPageCreated)
{
    // Counts page creation and otherwise behaves like its base: both overrides delegate after
    // incrementing pagesMade.
    struct CountingZorvin : ZorvinDeviceImpV010000
    {
        using ZorvinDeviceImpV010000::ZorvinDeviceImpV010000;
        std::unique_ptr<VersionedSettingsPage> createSettingsPage() override
        {
            ++pagesMade;
            return ZorvinDeviceImpV010000::createSettingsPage();
        }
        std::unique_ptr<VersionedSettingsPage> createSecondPage() override
        {
            ++pagesMade;
            return ZorvinDeviceImpV010000::createSecondPage();
        }
        int pagesMade = 0;
    };

    RecordingAppEnvironment env;
    ManualTaskRunner runner;
    // The raw pointer is kept for the counter and for feeding answers in, while the device takes
    // ownership two lines below. It is valid only as long as zorvin lives.
    auto* imp = new CountingZorvin (&env);
    imp->setTaskRunner (runner);
    ZorvinDevice zorvin ((std::unique_ptr<VersionedDeviceImp> (imp)));

    // The device answers the mode check with 0, the tempo with 287 (packed), the tempo taps with
    // 4 and every other setting and favourite with 1; answers arrive after the poll that asked.
    std::vector<juce::MidiMessage> pending;
    env.responder = [&pending] (const juce::MidiMessage& m)
    {
        const auto d = dataOf (m);
        std::vector<int> body;
        // The special commands are tested before the general six-byte case, which would otherwise
        // answer them with 1.
        if (d.size() == 6 && d[5] == 0x74)      body = { 0x74, 0 };
        else if (d.size() == 6 && d[5] == 0x16) body = { 0x16, 0x00, 0x01, 0x1f };
        else if (d.size() == 6 && d[5] == 0x13) body = { 0x13, 4 };
        else if (d.size() == 6)                 body = { d[5], 1 };
        else if (d.size() == 7 && d[5] == 0x7f) body = { 0x7f, d[6], 1 };
        if (body.empty())
            return;
        std::vector<juce::uint8> bytes { 0x00, 0x20, 0x32, 0x7f, 0x46 };
        bytes.insert (bytes.end(), body.begin(), body.end());
        pending.push_back (juce::MidiMessage::createSysExMessage (bytes.data(), (int) bytes.size()));
    };

    zorvin.setStatus (DeviceStatus::DEVICE_READY);
    zorvin.startSyncFromDevice();
    EXPECT_EQ (runner.getTitles(), juce::StringArray ({ "Syncing..." }));
    // The loop ends when pollAll returns false; the limit of 500 keeps a sync that never finishes
    // from hanging the test.
    for (int polls = 0; polls < 500 && runner.pollAll(); ++polls)
    {
        // The exchange empties pending before the answers are delivered, so a message sent during
        // delivery appends to the new vector and not to the one being iterated.
        for (auto& m : std::exchange (pending, {}))
            imp->processIncomingMidi (m);
    }

    // Has to be checked before getPage is called below, because opening the page is what creates
    // it.
    EXPECT_EQ (imp->pagesMade, 0);
    EXPECT_TRUE (zorvin.isSyncedFromDevice());
    EXPECT_EQ (zorvin.getStatus(), DeviceStatus::DEVICE_READY);
    // 287 is 1 * 256 + 31, which the responder sent as 00 01 1f. Index 0 reads the settings and
    // index 1, further down, the favourites.
    for (auto id : ZorvinDeviceImpV010000::familyInfo().settingsIds)
        EXPECT_EQ ((int) zorvin.getParameterValue (0, id), id == 0x16 ? 287 : id == 0x13 ? 4 : 1) << std::hex << (int) id;
    for (auto id : ZorvinDeviceImpV010000::familyInfo().favouriteIds)
        EXPECT_EQ ((int) zorvin.getParameterValue (1, id), 1) << std::hex << (int) id;

    // A page opened afterwards shows what the sync read.
    auto* page = dynamic_cast<ZorvinDeviceSettingsV010000*> (zorvin.getPage (0));
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->getPanel().findControl (0x16)->slider->getValue(), 287.0);
    EXPECT_EQ (page->getPanel().findControl (0x13)->combo->getText(), "4");
}
