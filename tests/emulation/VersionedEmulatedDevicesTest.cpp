/*
 * Tests emulated devices by talking to them in SysEx through an emulated hub. Link owns the hub,
 * the device on it and both open ports; its ask() sends a request behind the device's own header,
 * waits on hubDone and drains the callback, and answer() cuts the five header bytes off a single
 * reply. The firmware tests put sendFirmware() on top of ask(): it cuts a file into blocks, packs
 * them into seven-bit bytes and records the acknowledgement of each. The packing itself is checked
 * first, since the wide settings, firmware and report tests rely on it.
 */
#include <gtest/gtest.h>

#include "EmulationTestSupport.h"
#include "emulation/EmulatedMidiHub.h"
#include "support/HubWaits.h"
#include "emulation/versioned/EmulatedDovrin.h"
#include "emulation/versioned/EmulatedOrvane.h"
#include "emulation/EmulatedSevenBit.h"
#include "emulation/versioned/EmulatedTarvik.h"
#include "emulation/versioned/EmulatedZorvin.h"
#include "emulation/versioned/EmulatedSequencer.h"

using namespace Lumenstation;
using Bytes = std::vector<uint8_t>;

namespace
{
    /** One emulated device on a hub with both its ports open. */
    struct Link
    {
        // The hub takes ownership of the device, and the reference stays valid because the hub
        // lives as long as the Link.
        explicit Link (std::unique_ptr<VersionedEmulatedDevice> d)
            : device (static_cast<VersionedEmulatedDevice&> (hub.addDevice (std::move (d))))
        {
            in = hub.openInput (device.getPortIdentifier(), &callback);
            out = hub.openOutput (device.getPortIdentifier());
            in->start();
        }

        /** Sends header + bytes and returns the bodies of the answers. */
        std::vector<Bytes> ask (const Bytes& afterHeader)
        {
            // Anything the callback collected earlier and nobody took is returned too, so a test
            // that triggers messages by other means has to take() them before it counts answers.
            auto body = device.header();
            body.insert (body.end(), afterHeader.begin(), afterHeader.end());
            out->sendMessageNow (EmulatedDevice::makeSysEx (body));
            EXPECT_TRUE (LumenTest::hubDone (hub));

            std::vector<Bytes> bodies;
            for (auto& m : callback.take())
                bodies.push_back (EmulatedDevice::sysExBody (m));
            return bodies;
        }

        /** The single answer's bytes after the header; empty when there was none. */
        Bytes answer (const Bytes& afterHeader)
        {
            auto bodies = ask (afterHeader);
            // Five bytes is the header length, as in 00 20 32 01 4f. Several answers give the same
            // empty result as none, so a test that must tell them apart calls ask() and checks the
            // count.
            if (bodies.size() != 1 || bodies[0].size() < 5)
                return {};
            return Bytes (bodies[0].begin() + 5, bodies[0].end());
        }

        // The order of these members matters. The device reference is initialised from the hub,
        // and destruction runs backwards: the ports go first, then the callback they deliver to,
        // then the hub.
        EmulatedMidiHub hub;
        VersionedEmulatedDevice& device;
        CollectingCallback callback;
        std::unique_ptr<MidiPortLayer::InputPort> in;
        std::unique_ptr<MidiPortLayer::OutputPort> out;
    };

    std::unique_ptr<VersionedEmulatedDevice> make (const juce::String& family)
    {
        if (family == "Tarvik") return std::make_unique<EmulatedTarvik>();
        if (family == "Dovrin") return std::make_unique<EmulatedDovrin>();
        if (family == "Orvane") return std::make_unique<EmulatedOrvane>();
        // A name that matches none of the above also ends up here, so a misspelt family gives a
        // Zorvin.
        return std::make_unique<EmulatedZorvin>();
    }

    // These names also serve as keys for the header table and as the last word of the port name,
    // so a new family needs an entry in each place.
    const juce::StringArray families { "Tarvik", "Dovrin", "Orvane", "Zorvin" };
}

//==============================================================================
TEST (EmulatedSevenBit, PacksAndUnpacksWithTheLeadByteCarryingTopBitsLowestFirst)
{
    struct Case { Bytes plain, packed; };
    // Up to seven bytes form a group behind one lead byte, and bit n of the lead is the top bit of
    // byte n. In 04 00 00 f0 42 only byte 3 has its top bit set, so the lead is 08 and f0 travels
    // as 70. The last case has eight bytes, so 88 starts a second group: lead 01, then 08.
    const std::vector<Case> cases
    {
        { {}, {} },
        { Bytes (7, 0xff), Bytes (8, 0x7f) },
        { { 0x80, 0x00 }, { 0x01, 0x00, 0x00 } },
        { { 0x00, 0x80 }, { 0x02, 0x00, 0x00 } },
        { { 0x04, 0x00, 0x00, 0xf0, 0x42 }, { 0x08, 0x04, 0x00, 0x00, 0x70, 0x42 } },
        { { 1, 2, 3, 4, 5, 6, 7, 0x88 }, { 0, 1, 2, 3, 4, 5, 6, 7, 0x01, 0x08 } },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (EmulatedSevenBit::pack (c.plain), c.packed);
        EXPECT_EQ (EmulatedSevenBit::unpack (c.packed.data(), c.packed.size()), c.plain);
    }

    // The sizes cover one full group, one byte over a group, whole groups of the two firmware
    // block sizes, and 512, which is 73 groups plus one byte.
    for (size_t n : { 7u, 8u, 56u, 112u, 512u })
    {
        Bytes plain (n);
        // Steps of 37 mix bytes with and without the top bit: 11, 48, 85, 122, then 159.
        for (size_t i = 0; i < n; ++i)
            plain[i] = (uint8_t) (i * 37 + 11);
        const auto packed = EmulatedSevenBit::pack (plain);
        EXPECT_EQ (packed.size(), EmulatedSevenBit::packedSize (n));
        EXPECT_TRUE (std::all_of (packed.begin(), packed.end(), [] (uint8_t b) { return b < 0x80; }));
        EXPECT_EQ (EmulatedSevenBit::unpack (packed.data(), packed.size()), plain);
    }
    EXPECT_EQ (EmulatedSevenBit::packedSize (56), 64u);
    EXPECT_EQ (EmulatedSevenBit::packedSize (112), 128u);

    // A lead byte with no data behind it unpacks to nothing, and so does a null pointer, even with
    // a length of 4.
    const Bytes lone { 0x01 };
    EXPECT_TRUE (EmulatedSevenBit::unpack (lone.data(), 1).empty());
    EXPECT_TRUE (EmulatedSevenBit::unpack (nullptr, 4).empty());
}

TEST (EmulatedSevenBit, TheHighestFirstOrderCarriesTheFirstBytesTopBitInBitSix)
{
    struct Case { Bytes plain, packed; };
    // Here byte n of a group uses bit 6 - n. Bytes 0 and 6 of the first group give 40 + 01 = 41. A
    // short group still counts down from bit 6: 80 01 ff sets bits 6 and 4, which makes 50.
    const std::vector<Case> cases
    {
        { { 0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0xff, 0x10 }, { 0x41, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x7f, 0x00, 0x10 } },
        { { 0x80, 0x01, 0xff }, { 0x50, 0x00, 0x01, 0x7f } },
        { { 0x00, 0x80 }, { 0x20, 0x00, 0x00 } },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (EmulatedSevenBit::pack (c.plain, SevenBitOrder::highFirst), c.packed);
        EXPECT_EQ (EmulatedSevenBit::unpack (c.packed.data(), c.packed.size(), SevenBitOrder::highFirst), c.plain);
    }
}

//==============================================================================
TEST (VersionedEmulatedDevices, ProductInfoBootloaderStatusAndTheirFrames)
{
    const std::map<juce::String, Bytes> headers
    {
        { "Tarvik", { 0, 0x20, 0x32, 0x01, 0x4f } }, { "Dovrin", { 0, 0x20, 0x32, 0x7f, 0x48 } },
        { "Orvane", { 0, 0x20, 0x32, 0x7f, 0x47 } }, { "Zorvin", { 0, 0x20, 0x32, 0x7f, 0x46 } },
    };

    for (auto& name : families)
    {
        SCOPED_TRACE (name);
        Link link (make (name));
        EXPECT_EQ (link.device.header(), headers.at (name));
        EXPECT_EQ (link.device.getPortName(), "Dalvester " + name);

        auto info = link.ask ({ 0x00 });
        ASSERT_EQ (info.size(), 1u);
        Bytes expected = headers.at (name);
        // After the header come the command, three bytes of product number and three of firmware
        // version.
        expected.insert (expected.end(), { 0x00, 0, 0, 1, 1, 0, 0 });
        EXPECT_EQ (info[0], expected) << "product 0x000001, firmware 1.0.0";

        EXPECT_EQ (link.answer ({ 0x74 }), (Bytes { 0x74, 0 }));
        EXPECT_TRUE (link.ask ({ 0x72, 0x00 }).empty());
        EXPECT_TRUE (link.ask ({ 0x00, 0x01 }).empty()) << "a product-info request with a value is not one";

        // Another family's header is not answered.
        const auto& other = headers.at (name == "Tarvik" ? "Dovrin" : "Tarvik");
        Bytes foreign = other;
        foreign.push_back (0x00);
        // Sent straight to the port because ask() would put this device's own header in front.
        link.out->sendMessageNow (EmulatedDevice::makeSysEx (foreign));
        EXPECT_TRUE (LumenTest::hubDone (link.hub));
        EXPECT_TRUE (link.callback.take().empty());
    }
}

TEST (VersionedEmulatedDevices, GetsAnswerTheStoredValueAndSetsStoreSilently)
{
    for (auto& name : families)
    {
        SCOPED_TRACE (name);
        Link link (make (name));

        for (auto& [command, factory] : link.device.getFamily().settings)
        {
            const auto got = link.answer ({ command });
            ASSERT_FALSE (got.empty()) << "command " << (int) command;
            EXPECT_EQ (got[0], command);
            // A two-byte answer is the command and a plain value. A longer one is packed and must
            // unpack to two bytes, high byte first; any other size becomes -1.
            const int value = got.size() == 2 ? got[1]
                                              : [&] { auto b = EmulatedSevenBit::unpack (got.data() + 1, got.size() - 1);
                                                      return b.size() == 2 ? (b[0] << 8) | b[1] : -1; }();
            EXPECT_EQ (value, factory);
            // The bound is 128 for a family without wide values. With them it is 65664, which any
            // two-byte value stays below.
            EXPECT_LT (value, 128 + (link.device.getFamily().wideValues ? 65536 : 0));
        }

        const uint8_t first = link.device.getFamily().settings.front().first;
        EXPECT_TRUE (link.ask ({ first, 0x4a }).empty()) << "a set is not echoed";
        // The value 4a is below 80, so it fits one data byte without packing, and the get that
        // follows can be compared as a plain pair.
        EXPECT_EQ (link.device.getSetting (first), 0x4a);
        EXPECT_EQ (link.answer ({ first }), (Bytes { first, 0x4a }));
        EXPECT_TRUE (link.ask ({ 0x6a }).empty()) << "an unknown command gets no answer";
    }
}

TEST (VersionedEmulatedDevices, ZorvinWideTempoAndFavourites)
{
    Link link (std::make_unique<EmulatedZorvin>());
    auto& zorvin = static_cast<EmulatedZorvin&> (link.device);

    // 200 is 00 c8 and does not fit seven bits. Packed, c8 loses its top bit and becomes 48, and
    // bit 1 of the lead byte, 02, carries that bit.
    EXPECT_EQ (link.answer ({ 0x16 }), (Bytes { 0x16, 0x02, 0x00, 0x48 })) << "200 travels packed";
    // Lead byte 00, then 01 2c, which is 300.
    link.ask ({ 0x16, 0x00, 0x01, 0x2c });
    EXPECT_EQ (zorvin.getSetting (0x16), 300);
    link.ask ({ 0x16, 0x78 });
    EXPECT_EQ (link.answer ({ 0x16 }), (Bytes { 0x16, 0x78 })) << "120 travels as one byte";

    // 7f 5f reads or writes the selected favourite, numbered from 0 to 7. 7f followed by a
    // setting's command acts on whichever favourite is selected.
    EXPECT_EQ (link.answer ({ 0x7f, 0x5f }), (Bytes { 0x7f, 0x5f, 0x00 }));
    link.ask ({ 0x7f, 0x5f, 0x03 });
    EXPECT_EQ (zorvin.getSelectedFavourite(), 3);
    link.ask ({ 0x7f, 0x5f, 0x08 });
    EXPECT_EQ (zorvin.getSelectedFavourite(), 3) << "there is no ninth favourite";

    EXPECT_TRUE (link.ask ({ 0x7f, 0x28, 0x05 }).empty());
    EXPECT_EQ (zorvin.getFavouriteSetting (3, 0x28), 5);
    EXPECT_NE (zorvin.getFavouriteSetting (0, 0x28), 5) << "only the selected favourite changes";
    EXPECT_EQ (link.answer ({ 0x7f, 0x28 }), (Bytes { 0x7f, 0x28, 0x05 }));
    // A command that is not a favourite setting gets no answer, even though this is a well-formed
    // get.
    EXPECT_TRUE (link.ask ({ 0x7f, 0x40 }).empty());
}

//==============================================================================
namespace
{
    /** Sends a file the way the program's firmware thread does: blocks of the
        family's size, zero-filled, first 01, middle 02, last 03. */
    std::vector<Bytes> sendFirmware (Link& link, const Bytes& file)
    {
        const size_t b = link.device.getFamily().blockSize;
        std::vector<Bytes> blocks;
        size_t pos = 0;
        // Takes the next b bytes and moves pos on. Past the end of the file the rest of the block
        // stays zero, and pos stops at the file size.
        auto take = [&] { Bytes block (b, 0); for (size_t i = 0; i < b && pos < file.size(); ++i) block[i] = file[pos++]; return block; };

        blocks.push_back (take());
        // If the first block leaves anything over, at least one middle block goes out, even when a
        // last block alone could hold the rest. With blocks of 56, a file of 100 gives 56 bytes,
        // then 44 and 12 zeros, then a last block of zeros only. The subtraction cannot wrap
        // because pos never passes the file size.
        if (pos < file.size())
            do blocks.push_back (take()); while (file.size() - pos > b);
        blocks.push_back (take());

        std::vector<Bytes> acks;
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            // There are at least two blocks even for an empty file, so first and last are always
            // different messages.
            Bytes message { (uint8_t) (i == 0 ? 0x01 : i + 1 == blocks.size() ? 0x03 : 0x02) };
            const auto packed = EmulatedSevenBit::pack (blocks[i]);
            message.insert (message.end(), packed.begin(), packed.end());
            auto answers = link.ask (message);
            // The five header bytes are cut off, which leaves the block type and 1 when it was
            // accepted. A block without an answer is recorded as an empty entry, so acks keep the
            // positions of their blocks.
            acks.push_back (answers.empty() ? Bytes() : Bytes (answers[0].begin() + 5, answers[0].end()));
        }
        return acks;
    }

    Bytes makeFile (size_t size)
    {
        Bytes file (size);
        // Counts down in steps of 7: ff, f8, f1 and so on. Many bytes have the top bit set, so an
        // error in the packing would show in the image.
        for (size_t i = 0; i < size; ++i)
            file[i] = (uint8_t) (0xff - i * 7);
        return file;
    }
}

TEST (VersionedEmulatedDevices, BootloaderTakesTheFirmwareAndReassemblesTheImage)
{
    struct Case { const char* family; size_t fileSize; std::vector<Bytes> acks; size_t imageSize; };
    // The image is whole blocks, padding included. Tarvik, Orvane and Zorvin use 56 bytes, Dovrin
    // 112: its 224 bytes fill the first two blocks, and the compulsory last block of zeros makes
    // 336. Zorvin's 300 bytes need six blocks, 336 bytes with 36 zeros at the end.
    const std::vector<Case> cases
    {
        { "Tarvik", 100, { { 1, 1 }, { 2, 1 }, { 3, 1 } }, 168 },
        { "Tarvik", 112, { { 1, 1 }, { 2, 1 }, { 3, 1 } }, 168 },
        { "Orvane", 168, { { 1, 1 }, { 2, 1 }, { 3, 1 } }, 168 },
        { "Zorvin", 300, { { 1, 1 }, { 2, 1 }, { 2, 1 }, { 2, 1 }, { 2, 1 }, { 3, 1 } }, 336 },
        { "Dovrin", 224, { { 1, 1 }, { 2, 1 }, { 3, 1 } }, 336 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.family) + " " + juce::String ((int) c.fileSize));
        Link link (make (c.family));
        const auto file = makeFile (c.fileSize);

        // This first pass goes out before 77 has switched the device over, so the same blocks that
        // are acknowledged further down must get no reply here.
        EXPECT_TRUE (sendFirmware (link, file) == std::vector<Bytes> (c.acks.size(), Bytes()))
            << "blocks are ignored in application mode";

        EXPECT_TRUE (link.ask ({ 0x77 }).empty());
        EXPECT_TRUE (link.device.isInBootloader());
        EXPECT_EQ (link.hub.getInputs().size(), 1) << "the bootloader answers on the same ports";
        EXPECT_EQ (link.answer ({ 0x74 }), (Bytes { 0x74, 1 }));
        EXPECT_TRUE (link.ask ({ 0x10 }).empty()) << "the bootloader knows no settings";

        EXPECT_EQ (sendFirmware (link, file), c.acks);
        auto expectedImage = file;
        // The device cannot know the file's real length, so the zeros that fill the last blocks
        // are part of the image.
        expectedImage.resize (c.imageSize, 0);
        EXPECT_EQ (link.device.getFirmwareImage(), expectedImage);
        EXPECT_TRUE (link.device.isFirmwareComplete());
        EXPECT_FALSE (link.device.isInBootloader()) << "the new firmware runs";
        EXPECT_EQ (link.answer ({ 0x74 }), (Bytes { 0x74, 0 }));
    }
}

TEST (VersionedEmulatedDevices, BlockFaultsAndMalformedBlocks)
{
    Link link (std::make_unique<EmulatedTarvik>());
    link.ask ({ 0x77 });
    // Faults are set by block number counted from 0, so 1 and 2 are the two middle blocks of the
    // 200-byte file.
    link.device.setBlockFault (1, VersionedEmulatedDevice::BlockFault::noAcknowledgement);
    link.device.setBlockFault (2, VersionedEmulatedDevice::BlockFault::refuse);

    // Neither a lost nor a refused block is acknowledged; a refused block ends the transfer, so
    // the last block is refused too and the short image is never complete.
    const auto acks = sendFirmware (link, makeFile (200)); // 01, 02, 02, 03
    EXPECT_EQ (acks, (std::vector<Bytes> { { 1, 1 }, {}, {}, {} }));
    // Lost and refused blocks count as received, although only the first one's 56 bytes reach the
    // image.
    EXPECT_EQ (link.device.getNumBlocksReceived(), 4);
    EXPECT_EQ (link.device.getFirmwareImage().size(), 56u) << "lost and refused blocks are not written";
    EXPECT_FALSE (link.device.isFirmwareComplete());
    EXPECT_TRUE (link.device.isInBootloader());

    // A lost middle block alone: the last block would leave the image short, so it is refused.
    link.device.setBlockFault (2, VersionedEmulatedDevice::BlockFault::none);
    // No new 77 is needed: the device is still in its bootloader, and the 01 block starts a fresh
    // transfer with fresh block numbers, so fault 1 hits the second block again.
    EXPECT_EQ (sendFirmware (link, makeFile (200)), (std::vector<Bytes> { { 1, 1 }, {}, { 2, 1 }, {} }));
    EXPECT_FALSE (link.device.isFirmwareComplete());

    link.device.setBlockFault (1, VersionedEmulatedDevice::BlockFault::none);
    link.device.setBlockFault (2, VersionedEmulatedDevice::BlockFault::none);
    link.ask ({ 0x77 });
    EXPECT_TRUE (link.ask ({ 0x02, 0x00, 0x01 }).empty()) << "a block outside a transfer is refused";
    Bytes shortBlock { 0x01 };
    // One byte short of Tarvik's 56.
    const auto packed = EmulatedSevenBit::pack (Bytes (55, 0x11));
    shortBlock.insert (shortBlock.end(), packed.begin(), packed.end());
    EXPECT_TRUE (link.ask (shortBlock).empty()) << "a block of the wrong size is refused";
    EXPECT_FALSE (link.device.isFirmwareComplete());

    // Overrides only what 74 answers; -1 hands the answer back to the device's real mode.
    link.device.setBootloaderStatusAnswer (0);
    EXPECT_EQ (link.answer ({ 0x74 }), (Bytes { 0x74, 0 })) << "forced answer";
    link.device.setBootloaderStatusAnswer (-1);

    // A device that ignores the first request: 77, 74 -> 0, 77, 74 -> 1.
    link.device.setBootloaderModeInPlace (false);
    link.device.ignoreBootloaderRequests (1);
    link.ask ({ 0x77 });
    EXPECT_EQ (link.answer ({ 0x74 }), (Bytes { 0x74, 0 }));
    link.ask ({ 0x77 });
    EXPECT_EQ (link.answer ({ 0x74 }), (Bytes { 0x74, 1 }));
}

TEST (VersionedEmulatedDevices, MonitorAndNoteReports)
{
    {
        Link link (std::make_unique<EmulatedDovrin>());
        auto& dovrin = static_cast<EmulatedDovrin&> (link.device);
        // Each of the three outputs becomes its first value and a 16-bit level, high byte first:
        // 08 ff ff, 02 80 00, 00 00 00. The final 3 follows as one byte.
        dovrin.sendOutputMonitorReport ({ 8, 2, 0 }, { 0xffff, 0x8000, 0 }, 3);
        dovrin.sendNoteReport (true, 60);
        EXPECT_TRUE (LumenTest::hubDone (link.hub));
        auto got = link.callback.take();
        ASSERT_EQ (got.size(), 2u);
        auto report = EmulatedDevice::sysExBody (got[0]);
        // Five header bytes, the command, and ten data bytes that packing turns into twelve.
        ASSERT_EQ (report.size(), 18u);
        EXPECT_EQ (report[5], 0x41);
        EXPECT_EQ (EmulatedSevenBit::unpack (report.data() + 6, report.size() - 6),
                   (Bytes { 0x08, 0xff, 0xff, 0x02, 0x80, 0, 0, 0, 0, 0x03 }));
        EXPECT_EQ (EmulatedDevice::sysExBody (got[1]), (Bytes { 0, 0x20, 0x32, 0x7f, 0x48, 0x44, 0x10, 0x3c }));
    }
    {
        Link link (std::make_unique<EmulatedOrvane>());
        auto& orvane = static_cast<EmulatedOrvane&> (link.device);
        orvane.sendOutputReport (0xffff, 0x8000, 0, 0xff);
        orvane.sendNoteReport (true, 64);
        EXPECT_TRUE (LumenTest::hubDone (link.hub));
        auto got = link.callback.take();
        ASSERT_EQ (got.size(), 2u);
        auto report = EmulatedDevice::sysExBody (got[0]);
        // Packed data starts at 6, behind the header and the command.
        EXPECT_EQ (EmulatedSevenBit::unpack (report.data() + 6, report.size() - 6),
                   (Bytes { 0xff, 0xff, 0x80, 0x00, 0x00, 0x00, 0xff }));
        EXPECT_EQ (EmulatedDevice::sysExBody (got[1]), (Bytes { 0, 0x20, 0x32, 0x7f, 0x47, 0x20, 0x10, 0x40 }));

        // Periodic reports walk the steps until stopped: one each 10 ms of the hub's clock.
        link.hub.driveClockByHand();
        orvane.setReportIntervalMs (10);
        // With one report each 10 ms, 35 ms contain those at 10, 20 and 30. Once the interval is
        // 0, another 100 ms must add nothing, so three remain.
        ASSERT_TRUE (link.hub.advanceClock (35, LumenTest::hangMs));
        orvane.setReportIntervalMs (0);
        ASSERT_TRUE (link.hub.advanceClock (100, LumenTest::hangMs));
        got = link.callback.take();
        EXPECT_EQ (got.size(), 3u);
        for (auto& m : got)
            EXPECT_EQ (EmulatedDevice::sysExBody (m)[5], 0x21);
    }
}

TEST (VersionedEmulatedDevices, ASequencerLosesTheNextMessageOfEachNamedCommand)
{
    Link link (std::make_unique<EmulatedHalvo>());
    auto& halvo = static_cast<EmulatedHalvo&> (link.device);
    const auto answered = [&link] (const Bytes& afterHeader) { return link.ask (afterHeader).size() == 1; };
    halvo.loseNextMessageOf ({ 0x07, 0x59 });

    // Lost: the get gets no answer, the knob's set is not stored.
    const int knob = halvo.getKnob (0, 2, 0);
    EXPECT_FALSE (answered ({ 0x07 }));
    link.ask ({ 0x59, 0x02, (uint8_t) (knob + 1) });
    EXPECT_EQ (halvo.getKnob (0, 2, 0), knob);

    // One message each: the next ones arrive, and other commands were never touched.
    EXPECT_TRUE (answered ({ 0x08 }));
    EXPECT_TRUE (answered ({ 0x07 }));
    link.ask ({ 0x59, 0x02, (uint8_t) (knob + 1) });
    EXPECT_EQ (halvo.getKnob (0, 2, 0), knob + 1);
}
