/*
 * Checks the emulated bootloader on its own, by sending it hand-built blocks over the hub and
 * watching which ones it answers. Each case is a list of blocks, followed by the expected
 * completion flag and image size. Other tests rely on this emulation to judge a real transfer, so
 * its rules on block order and length are pinned down here.
 */
#include <gtest/gtest.h>

#include "emulation/EmulatedMidiHub.h"
#include "support/HubWaits.h"
#include "emulation/EmulatedSevenBit.h"
#include "emulation/bootloader/EmulatedBootloaderDevice.h"

namespace Lumenstation::test
{
namespace
{

// Collects the answers. JUCE may call back on a different thread from the test's, so the lock
// guards both the writing and the counting.
struct Answers : juce::MidiInputCallback
{
    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& m) override
    {
        const juce::ScopedLock sl (lock);
        messages.push_back (m);
    }
    size_t count() { const juce::ScopedLock sl (lock); return messages.size(); }

    juce::CriticalSection lock;
    std::vector<juce::MidiMessage> messages;
};

// Each step sends one block (command, number of bytes) and expects an answer or none.
struct Step { uint8_t command; size_t bytes; bool answered; };

TEST (EmulatedBootloader, TakesBlocksOfTheFilesOwnLengthInOrder)
{
    struct Case { const char* name; std::vector<Step> steps; bool complete; size_t imageSize; };
    // A block holds at most 512 bytes, and a shorter one closes the data: after it only an empty
    // end is accepted. A refused block gets no answer and adds nothing, so 512 + 100 followed by a
    // refused 512 leaves 612.
    const Case cases[] {
        { "512, 488 and an empty end", { { 1, 512, true }, { 2, 488, true }, { 3, 0, true } }, true, 1000 },
        { "a short file",              { { 1, 100, true }, { 3, 0, true } }, true, 100 },
        { "the rest in the end block", { { 1, 512, true }, { 2, 512, true }, { 3, 76, true } }, true, 1100 },
        { "an oversized block",        { { 1, 513, false } }, false, 0 },
        { "a block after a short one", { { 1, 512, true }, { 2, 100, true }, { 2, 512, false } }, false, 612 },
        { "an end with data after a short block", { { 1, 100, true }, { 3, 10, false } }, false, 100 },
        { "no start",                  { { 2, 512, false } }, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh hub and device per case, so no case inherits a half-filled image.
        EmulatedMidiHub hub;
        auto& device = dynamic_cast<EmulatedBootloaderDevice&> (hub.addDevice (
            std::make_unique<EmulatedBootloaderDevice> (EmulatedBootloaderDevice::halvo())));
        EXPECT_TRUE (device.getPortIdentifier().containsIgnoreCase ("pid_128e"));

        Answers answers;
        auto in = hub.openInput (device.getPortIdentifier(), &answers);
        auto out = hub.openOutput (device.getPortIdentifier());
        ASSERT_TRUE (in != nullptr && out != nullptr);
        // A JUCE input delivers nothing until it is started, so this comes before the first block.
        in->start();

        uint8_t next = 0;
        for (const auto& step : c.steps)
        {
            std::vector<uint8_t> data (step.bytes);
            for (auto& b : data)
                b = next++;
            std::vector<uint8_t> body { 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, step.command };
            const auto packed = EmulatedSevenBit::pack (data);
            body.insert (body.end(), packed.begin(), packed.end());

            // Counting from here judges each step alone, whatever earlier steps were answered.
            const auto before = answers.count();
            out->sendMessageNow (juce::MidiMessage::createSysExMessage (body.data(), (int) body.size()));
            // Waits for the hub to finish first; otherwise a late answer could pass for none.
            EXPECT_TRUE (LumenTest::hubDone (hub));
            EXPECT_EQ (answers.count() - before, step.answered ? 1u : 0u);
        }

        EXPECT_EQ (device.isFirmwareComplete(), c.complete);
        EXPECT_EQ (device.getFirmwareImage().size(), c.imageSize);
    }
}

} // namespace
} // namespace Lumenstation::test
