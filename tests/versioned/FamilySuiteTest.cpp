/*
 * Runs one set of typed tests over four device families and compares each with literal
 * expectations kept here, so that a slip in a production table shows up as a mismatch. A family
 * struct ties a facade, an implementation and an emulated device to the expected identity and to
 * the messages its command table builds. The fixture turns such a struct into a device manager
 * setup with the emulated device attached, which a test then drives by ticks. The checks move from
 * static tables to built messages, then to sync, single replies and firmware transfers with
 * injected faults.
 */
#include <gtest/gtest.h>
#include "support/FamilyOnTheDeviceManager.h"
#include "support/VersionedTestSupport.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/versioned/pages/SettingsModel.h"
#include "devices/versioned/core/TarvikDevice.h"
#include "devices/versioned/core/DovrinDevice.h"
#include "devices/versioned/core/OrvaneDevice.h"
#include "devices/versioned/core/ZorvinDevice.h"
#include "devices/versioned/core/TarvikDeviceImpV010000.h"
#include "devices/versioned/core/DovrinDeviceImpV010000.h"
#include "devices/versioned/core/OrvaneDeviceImpV010000.h"
#include "devices/versioned/core/ZorvinDeviceImpV010000.h"
#include "emulation/versioned/EmulatedTarvik.h"
#include "emulation/versioned/EmulatedDovrin.h"
#include "emulation/versioned/EmulatedOrvane.h"
#include "emulation/versioned/EmulatedZorvin.h"

using namespace Lumenstation;
using LumenTest::bytesOf;

namespace
{
    using Ints = std::vector<int>;

    // Both ends are included: run (0x10, 0x17) gives eight commands. A first above last gives an
    // empty list.
    Ints run (int first, int last)
    {
        Ints r;
        for (int c = first; c <= last; ++c)
            r.push_back (c);
        return r;
    }

    // Keeps the order of the parts and any duplicates, which matters because the result is
    // compared element by element with a sync order.
    Ints join (std::initializer_list<Ints> parts)
    {
        Ints r;
        for (auto& p : parts)
            r.insert (r.end(), p.begin(), p.end());
        return r;
    }

    /** What the command tables of a family say, written out as the tables give it: the frame
        after F0, the identity, the firmware block size and the sync order, with the commands of
        that order that are reports rather than settings. */
    struct Expected
    {
        const char* model;
        const char* portName;
        // Holds the bytes between F0 and the command, so a message is F0, this header, the
        // command, an optional value and F7.
        Ints header;
        int blockSize;
        Ints syncOrder;
        // Has to be a subset of syncOrder. These commands are expected in the tables and in the
        // emulated device, but no builder row is expected for them.
        Ints reports;
        // The second header and order stay empty for a family without a second table, and its
        // secondRows() then has to return no messages either.
        Ints secondHeader {};
        Ints secondOrder {};
        // Handed to the setup by connect(). Tarvik's 27 commands run with the default, while
        // Zorvin lists 57 + 65 = 122 and passes 200.
        int maxTicks = 60;
    };

    /** The named builders of a family's command table, each called with (value, false). */
    #define LUMEN_ROW(builderName, command) messages.push_back (Imp::builderName (value, false));

    // LUMEN_ROW expands inside rows(), so it relies on the names messages, value and Imp being in
    // scope there; renaming one of them in a family struct breaks the expansion. Messages are
    // collected in table order, which the row test compares with the sync order.
    struct TarvikFamily
    {
        using Facade = TarvikDevice; using Imp = TarvikDeviceImpV010000; using Emulated = EmulatedTarvik;
        static Expected expected() { return { "Tarvik", "Dalvester Tarvik", { 0x00, 0x20, 0x32, 0x01, 0x4f }, 56, run (0x10, 0x2a), {} }; }
        static std::vector<juce::MidiMessage> rows (int value) { std::vector<juce::MidiMessage> messages; LUMEN_TARVIK_COMMANDS (LUMEN_ROW) return messages; }
        static std::vector<juce::MidiMessage> secondRows (int) { return {}; }
    };

    struct DovrinFamily
    {
        using Facade = DovrinDevice; using Imp = DovrinDeviceImpV010000; using Emulated = EmulatedDovrin;
        static Expected expected()
        {
            // 0x44 stands ahead of 0x41, out of numeric order, and is also the one report. Of the
            // 24 + 11 = 35 commands in the sync order, 34 therefore need a builder row.
            return { "Dovrin", "Dalvester Dovrin", { 0x00, 0x20, 0x32, 0x7f, 0x48 }, 112,
                     join ({ run (0x10, 0x17), run (0x20, 0x27), run (0x30, 0x37), { 0x44, 0x41, 0x42, 0x43, 0x45, 0x46, 0x47, 0x48, 0x49, 0x50, 0x51 } }),
                     { 0x44 } };
        }
        static std::vector<juce::MidiMessage> rows (int value) { std::vector<juce::MidiMessage> messages; LUMEN_DOVRIN_COMMANDS (LUMEN_ROW) return messages; }
        static std::vector<juce::MidiMessage> secondRows (int) { return {}; }
    };

    struct OrvaneFamily
    {
        using Facade = OrvaneDevice; using Imp = OrvaneDeviceImpV010000; using Emulated = EmulatedOrvane;
        static Expected expected()
        {
            // The report 0x20 comes last in the sync order, after 0x24. Without it 20 of the 21
            // commands remain, and the last setting is 0x24.
            return { "Orvane", "Dalvester Orvane", { 0x00, 0x20, 0x32, 0x7f, 0x47 }, 56,
                     join ({ run (0x10, 0x1f), { 0x21, 0x22, 0x23, 0x24, 0x20 } }), { 0x20 } };
        }
        static std::vector<juce::MidiMessage> rows (int value) { std::vector<juce::MidiMessage> messages; LUMEN_ORVANE_COMMANDS (LUMEN_ROW) return messages; }
        static std::vector<juce::MidiMessage> secondRows (int) { return {}; }
    };

    struct ZorvinFamily
    {
        using Facade = ZorvinDevice; using Imp = ZorvinDeviceImpV010000; using Emulated = EmulatedZorvin;
        static Expected expected()
        {
            Ints knobs;
            // Interleaves three ranges of twelve, one command of each per step: 0x30, 0x3c, 0x48,
            // then 0x31, 0x3d, 0x49, up to 0x3b, 0x47, 0x53. Appending the ranges one after
            // another would give the same commands in the wrong order.
            for (int k = 0; k < 12; ++k)
                knobs.insert (knobs.end(), { 0x30 + k, 0x3c + k, 0x48 + k });

            // The second header is the first with 0x7f added. Numbers such as 0x10 occur in both
            // tables, so that extra byte is what tells the two apart on the wire. The second order
            // begins with 0x5f and then runs from 0x00.
            return { "Zorvin", "Dalvester Zorvin", { 0x00, 0x20, 0x32, 0x7f, 0x46 }, 56,
                     join ({ { 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x10, 0x14, 0x16, 0x11, 0x15, 0x12, 0x13, 0x17, 0x18, 0x24,
                               0x1e, 0x20, 0x21, 0x1f, 0x22, 0x23 }, knobs }),
                     {},
                     { 0x00, 0x20, 0x32, 0x7f, 0x46, 0x7f }, join ({ { 0x5f }, run (0x00, 0x3f) }), 200 };
        }
        static std::vector<juce::MidiMessage> rows (int value) { std::vector<juce::MidiMessage> messages; LUMEN_ZORVIN_SETTINGS (LUMEN_ROW) return messages; }
        static std::vector<juce::MidiMessage> secondRows (int value) { std::vector<juce::MidiMessage> messages; LUMEN_ZORVIN_FAVOURITES (LUMEN_ROW) return messages; }
    };
    #undef LUMEN_ROW

    /** The sync order without its reports: the commands that have a named builder and a control. */
    Ints settingsOf (const Expected& e)
    {
        // The remaining commands keep their sync order, because entry i here is compared with
        // builder row i.
        Ints s;
        for (int c : e.syncOrder)
            if (std::find (e.reports.begin(), e.reports.end(), c) == e.reports.end())
                s.push_back (c);
        return s;
    }

    /** The message F0 header command [value] F7. */
    Ints message (const Ints& header, int command, std::optional<int> value)
    {
        // Without a value the command is followed directly by F7. For Tarvik's header and command
        // 0x00 this gives F0 00 20 32 01 4F 00 F7.
        Ints m { 0xf0 };
        m.insert (m.end(), header.begin(), header.end());
        m.push_back (command);
        if (value)
            m.push_back (*value);
        m.push_back (0xf7);
        return m;
    }

    // Writes under a fixed name in the temporary directory and replaces what an earlier run left
    // there. The content starts 0x81, 0x8e, 0x9b, so it contains bytes above 0x7f, which a SysEx
    // message cannot carry unpacked.
    juce::File firmwareFile (const juce::String& name, int size)
    {
        auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("lumen-family-suite").getChildFile (name);
        file.getParentDirectory().createDirectory();
        std::vector<char> data ((size_t) size);
        for (int i = 0; i < size; ++i)
            data[(size_t) i] = (char) (i * 13 + 0x81);
        file.replaceWithData (data.data(), data.size());
        return file;
    }
}

template <typename Family>
class FamilySuite : public ::testing::Test
{
protected:
    using Imp = typename Family::Imp;
    using Setup = LumenTest::FamilyOnTheDeviceManager<typename Family::Facade, Imp, typename Family::Emulated>;

    const Expected expected = Family::expected();

    // Only builds the setup. The caller still has to tick it, or call connectAndSync(), before the
    // device's values can be relied on.
    std::unique_ptr<Setup> connect() { return std::make_unique<Setup> (expected.model, expected.maxTicks); }

    // Title and text both have to match exactly, so a change of wording in a dialog makes the
    // tests that look for it fail.
    static bool hasBox (Setup& setup, const juce::String& title, const juce::String& text)
    {
        for (auto& box : setup.dialogs.getMessageBoxes())
            if (box.title == title && box.text == text)
                return true;
        return false;
    }
};

using Families = ::testing::Types<TarvikFamily, DovrinFamily, OrvaneFamily, ZorvinFamily>;
// Has to stand ahead of the typed tests. The position in the type list becomes the index in the
// test names, so reordering the families renames their tests.
TYPED_TEST_SUITE (FamilySuite, Families);

TYPED_TEST (FamilySuite, DescriptorRegistryAndEmulatedDeviceShareOneIdentity)
{
    using Imp = typename TypeParam::Imp;
    // The typed test's base class depends on TypeParam, so fixture members are found only through
    // this->.
    const auto& e = this->expected;
    const auto& d = Imp::descriptor();

    EXPECT_EQ (juce::String (d.modelName), e.model);
    EXPECT_EQ (juce::String (d.portNamePattern), e.portName);
    EXPECT_EQ (d.blockSize, e.blockSize);
    EXPECT_EQ (Ints (d.commands.begin(), d.commands.end()), e.syncOrder);
    // Three families have no second table; for them this compares two empty lists, which catches a
    // table that gained entries by mistake.
    EXPECT_EQ (Ints (d.secondCommands.begin(), d.secondCommands.end()), e.secondOrder);
    EXPECT_EQ (Ints (d.frame.getHeader(), d.frame.getHeader() + d.frame.getHeaderSize()), e.header);

    // The registry holds the family's entry under the descriptor's identity.
    const auto& entries = DeviceRegistry::getEntries();
    // Expecting exactly one match catches a duplicate entry as well as a missing one. All three
    // identity strings have to agree for an entry to count.
    EXPECT_EQ (std::count_if (entries.begin(), entries.end(), [&] (const DeviceRegistry::Entry& entry)
                              { return juce::String (entry.modelName) == d.modelName && juce::String (entry.portNamePattern) == d.portNamePattern
                                       && juce::String (entry.usbIdPattern) == d.usbIdPattern; }), 1);

    // The implementation and the emulated device read the same data.
    const auto& info = Imp::familyInfo();
    EXPECT_EQ (info.modelName, e.model);
    EXPECT_EQ (info.blockSize, e.blockSize);
    EXPECT_EQ (Ints (info.settingsIds.begin(), info.settingsIds.end()), e.syncOrder);

    // The pages' parameter tables hold the same commands in the same order.
    ASSERT_NE (info.settingsCatalogue, nullptr);
    // Dereferences the catalogue, which is why the null check before it is an ASSERT that ends the
    // test.
    const auto tableOrder = SettingsModel::syncOrderOf (*info.settingsCatalogue);
    EXPECT_EQ (Ints (tableOrder.begin(), tableOrder.end()), e.syncOrder);
    if (info.favouritesCatalogue != nullptr)
    {
        const auto secondOrder = SettingsModel::syncOrderOf (*info.favouritesCatalogue);
        EXPECT_EQ (Ints (secondOrder.begin(), secondOrder.end()), e.secondOrder);
    }

    typename TypeParam::Emulated emulated;
    const auto header = emulated.header();
    EXPECT_EQ (Ints (header.begin(), header.end()), e.header);
    EXPECT_EQ ((int) emulated.getFamily().blockSize, e.blockSize);
    EXPECT_EQ (emulated.getPortName(), e.portName);
    // Walks the full sync order, reports included. Settings the emulated device has beyond that
    // list are not looked at.
    for (int c : e.syncOrder)
        EXPECT_TRUE (emulated.hasSetting ((uint8_t) c)) << std::hex << c;
}

TYPED_TEST (FamilySuite, EveryRowOfTheCommandTableBuildsItsMessage)
{
    using Imp = typename TypeParam::Imp;
    const auto& e = this->expected;

    const auto settings = settingsOf (e);
    const auto rows = TypeParam::rows (0x55);
    // The sizes have to agree before the loop, since settings is indexed by the row number. A row
    // missing from the table ends the test here.
    ASSERT_EQ (rows.size(), settings.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ (bytesOf (rows[i]), message (e.header, settings[i], 0x55)) << "row " << i;

    // The second table is compared under its own header: Zorvin's first row, 0x5f, has to come out
    // as F0 00 20 32 7F 46 7F 5F 2A F7.
    const auto secondRows = TypeParam::secondRows (0x2a);
    ASSERT_EQ (secondRows.size(), e.secondOrder.size());
    for (size_t i = 0; i < secondRows.size(); ++i)
        EXPECT_EQ (bytesOf (secondRows[i]), message (e.secondHeader, e.secondOrder[i], 0x2a)) << "second row " << i;

    // The shared messages of the family's frame.
    EXPECT_EQ (bytesOf (Imp::buildProductInfoRequest()), message (e.header, 0x00, {}));
    EXPECT_EQ (bytesOf (Imp::buildRequestBootloaderMode()), message (e.header, 0x77, {}));
    EXPECT_EQ (bytesOf (Imp::buildGetBootloaderStatus (true)), message (e.header, 0x74, {}));
    // The true flag selects the request form, so the 0 passed as the value must not appear in the
    // message. The table rows are built with false and do carry their value.
    EXPECT_EQ (bytesOf (Imp::buildParameterById ((juce::uint8) settings.back(), 0, true)), message (e.header, settings.back(), {}));

    std::vector<juce::uint8> block ((size_t) e.blockSize, 0xff);
    const auto start = Imp::buildFirmwareUpdateStart (block.data(), e.blockSize);
    // The data size leaves out F0 and F7. Every seven payload bytes cost one more: a block of 56
    // with a five-byte header gives 5 + 1 + 56 + 8 = 70, and Dovrin's block of 112 gives 5 + 1 +
    // 112 + 16 = 134.
    EXPECT_EQ (start.getSysExDataSize(), (int) e.header.size() + 1 + e.blockSize + e.blockSize / 7);
    // The header size doubles as the index of the command byte, which follows the header directly.
    EXPECT_EQ (LumenTest::dataOf (start)[e.header.size()], 0x01);
}

TYPED_TEST (FamilySuite, ConnectingReadsTheDeviceAndWritingRestoresIt)
{
    auto setup = this->connect();
    ASSERT_NE (setup->device, nullptr);
    EXPECT_NE (dynamic_cast<typename TypeParam::Facade*> (setup->device), nullptr);

    // The emulated device's factory values differ from the page's defaults.
    std::map<int, int> factory;
    // Taken before the first tick, so that it is a baseline for both the page and the device after
    // the sync.
    for (int c : settingsOf (this->expected))
        factory[c] = setup->emulated.getSetting ((uint8_t) c);

    ASSERT_TRUE (setup->connectAndSync());
    EXPECT_EQ (setup->device->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_EQ (setup->device->getImplementationVersion(), 0x10000);
    // The predicate never holds, so this just spends two more ticks and gives a late message time
    // to do its damage before the comparison.
    setup->tickUntil ([] { return false; }, 2);

    // The page shows the device's values; nothing sent while connecting changed the device.
    for (auto [command, value] : factory)
    {
        // The two checks fail for different reasons: this one if the sync missed a value, the next
        // if connecting wrote a page default to the device.
        EXPECT_EQ ((int) setup->device->getParameterValue (0, command), value) << std::hex << command;
        EXPECT_EQ (setup->emulated.getSetting ((uint8_t) command), value) << std::hex << command;
    }

    auto* page = dynamic_cast<VersionedSettingsPage*> (setup->device->getPage (0));
    ASSERT_NE (page, nullptr);
    setup->expectWriteRestoresThePage (*page);
}

TYPED_TEST (FamilySuite, ARepliedValueUpdatesThePageAndForeignOrShortRepliesAreIgnored)
{
    auto setup = this->connect();
    ASSERT_TRUE (setup->connectAndSync());
    const auto& e = this->expected;
    const int command = settingsOf (e).front();
    const int before = (int) setup->device->getParameterValue (0, command);
    // Picks a value that differs from the current one: 2 if that is 1, otherwise 1. With an equal
    // value an ignored reply would look the same as an applied one.
    const int value = before == 1 ? 2 : 1;

    auto withHeader = [] (Ints header, const Ints& rest)
    {
        header.insert (header.end(), rest.begin(), rest.end());
        return header;
    };

    Ints otherMaker = e.header;
    // All four families have 0x20 as the second header byte, so 0x21 is foreign to each of them.
    otherMaker[1] = 0x21;
    Ints otherTag = e.header;
    // The mask keeps the tag a valid 7-bit data byte. Zorvin's 0x46 becomes 0x47, which is
    // Orvane's tag, so a neighbouring family's reply is covered too.
    otherTag[4] = (otherTag[4] + 1) & 0x7f;
    const std::vector<Ints> ignored {
        withHeader (otherMaker, { command, value }),
        withHeader (otherTag, { command, value }),
        withHeader (e.header, { command }),                              // a command-only reply
        Ints (e.header.begin(), e.header.begin() + 3),                   // cut inside the header
        withHeader (e.header, { command, value, 0x00, 0x00, 0x00, 0x00, 0x00 }) // a long reply of another command
    };

    for (const auto& body : ignored)
    {
        std::vector<juce::uint8> bytes (body.begin(), body.end());
        setup->emulated.sendToProgram (juce::MidiMessage::createSysExMessage (bytes.data(), (int) bytes.size()));
    }
    // Ticks before asserting; checking straight after sending would pass even if a reply were
    // applied later.
    setup->tickUntil ([] { return false; }, 3);
    EXPECT_EQ ((int) setup->device->getParameterValue (0, command), before);

    // The same command and value in a proper reply do arrive, which shows that the earlier ones
    // were rejected and not just lost on the way.
    setup->emulated.sendReply ((uint8_t) command, { (uint8_t) value });
    EXPECT_TRUE (setup->tickUntil ([&] { return (int) setup->device->getParameterValue (0, command) == value; }, 10));
}

TYPED_TEST (FamilySuite, FirmwareFaultsThroughTheDeviceManager)
{
    enum class Fault { none, late, refuse, lost, silent, wrongLength, unplug };
    enum class Outcome { updated, cannotUpdate, firstBlockUnanswered };
    struct Row { const char* name; Fault fault; Outcome outcome; };
    const Row rows[] = {
        { "clean",                  Fault::none,        Outcome::updated },
        { "late answers",           Fault::late,        Outcome::updated },
        { "refused block",          Fault::refuse,      Outcome::cannotUpdate },
        { "lost block",             Fault::lost,        Outcome::cannotUpdate },
        { "silent",                 Fault::silent,      Outcome::firstBlockUnanswered },
        { "wrong-length answers",   Fault::wrongLength, Outcome::firstBlockUnanswered },
        { "unplugged mid-transfer", Fault::unplug,      Outcome::firstBlockUnanswered },
    };

    const int blockSize = this->expected.blockSize;
    // Three blocks make index 1 neither the first nor the last. The file is 168 bytes for a block
    // size of 56 and 336 for Dovrin.
    const auto file = firmwareFile (juce::String (this->expected.model) + ".bin", 3 * blockSize); // first, middle, last

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Each row gets a new setup, so one row's fault, dialogs and received blocks cannot leak
        // into the next.
        auto setup = this->connect();
        ASSERT_TRUE (setup->tickUntil ([&] { return setup->device->isSyncedFromDevice(); }));
        auto& emulated = setup->emulated;
        emulated.setBootloaderModeInPlace (true);

        switch (row.fault)
        {
            case Fault::none:        break;
            // The 300 ms delay is far below the devices' 5000 ms response timeout, so the transfer
            // still has to complete.
            case Fault::late:        setup->runOnTestClock(); emulated.setAnswerDelayMs (300); break;
            // The block index counts from zero, so 1 is the second block. That is why these rows
            // expect two blocks received.
            case Fault::refuse:      emulated.setBlockFault (1, VersionedEmulatedDevice::BlockFault::refuse); break;
            case Fault::lost:        emulated.setBlockFault (1, VersionedEmulatedDevice::BlockFault::noAcknowledgement); break;
            case Fault::silent:      emulated.setSilent (true); break;
            case Fault::wrongLength: emulated.setAnswerLengthError (1); break;
            case Fault::unplug:      emulated.unplugAfterMessages (2); break;
        }

        setup->device->startFirmwareUpdate (file);
        const auto upToDate = [&] { return this->hasBox (*setup, "Device Update Result", "Your Device is Up to date"); };

        switch (row.outcome)
        {
            case Outcome::updated:
                ASSERT_TRUE (setup->tickUntil (upToDate, 60));
                EXPECT_TRUE (emulated.isFirmwareComplete());
                EXPECT_EQ ((int) emulated.getFirmwareImage().size(), 3 * blockSize);
                // Continues the for loop, not the switch, and so skips the failure checks below
                // it. The other outcomes use break to reach them.
                continue;

            case Outcome::cannotUpdate:
                ASSERT_TRUE (setup->tickUntil ([&] { return this->hasBox (*setup, "Cannot Update Firmware",
                                                                         "Device upgrade failed, please try again."); }, 40));
                EXPECT_EQ (setup->device->getStatus(), DeviceStatus::DEVICE_READY);
                EXPECT_EQ (emulated.getNumBlocksReceived(), 2);   // the first acknowledged, the second not
                break;

            case Outcome::firstBlockUnanswered:
                // This outcome has no dialog to wait for, so the test spends 20 ticks and then
                // confirms that no second block was sent.
                setup->tickUntil ([] { return false; }, 20);
                EXPECT_EQ (emulated.getNumBlocksReceived(), 1);
                break;
        }

        EXPECT_FALSE (upToDate());
        EXPECT_FALSE (emulated.isFirmwareComplete());
        // A failed transfer may leave a partial image, but never all three blocks.
        EXPECT_LT ((int) emulated.getFirmwareImage().size(), 3 * blockSize);
    }
}
