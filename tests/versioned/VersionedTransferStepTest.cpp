/*
 * Drives the bootloader request and the firmware transfer one poll at a time, recording the device
 * status after each poll and the progress reported. Both steppers act on the status they find and
 * move it on themselves, so a test sets the starting status and then lets them run. The scripted
 * device answers only what its lambda covers. The last test runs a whole update through the device
 * manager with an emulated device that fails partway and looks for the message box the user gets.
 */
#include <gtest/gtest.h>
#include "support/ScriptedFamily.h"
#include "devices/versioned/core/TarvikDevice.h"
#include "devices/versioned/core/TarvikDeviceImpV010000.h"
#include "devices/versioned/threads/VersionedBootloaderStepper.h"
#include "devices/versioned/threads/VersionedFirmwareStepper.h"
#include "support/FamilyOnTheDeviceManager.h"
#include "emulation/versioned/EmulatedTarvik.h"

using namespace Lumenstation;
using namespace LumenTest;

namespace
{
    using Tarvik = ScriptedFamily<TarvikDevice, TarvikDeviceImpV010000>;
}

TEST (VersionedTransferSteps, BootloaderRequestStatusesAndProgress)
{
    Tarvik family;
    int statusAnswer = 1;
    family.answer = [&] (const std::vector<int>& d) -> std::vector<int>
    {
        // Only the status question 0x74 is answered. The request 0x77 stays without a reply, and
        // the stepper has to go on regardless.
        return d[5] == 0x74 ? family.reply ({ 0x74, statusAnswer }) : std::vector<int>();
    };
    VersionedBootloaderStepper stepper (family.env, *family.device, TarvikDeviceImpV010000::frame(), "Tarvik");
    // The route captures the stepper by reference, so it must not be used once the stepper is
    // gone.
    family.answerTo = [&] (juce::uint8 v) { stepper.setAnswer (v); };

    // Not in status 7: nothing is sent.
    family.device->setStatus (DeviceStatus::DEVICE_READY);
    family.run (stepper, 3);
    EXPECT_TRUE (family.env.sent.empty());

    std::vector<int> statuses;
    family.afterPoll = [&] { statuses.push_back (family.device->getStatus()); };
    // The idle polls above may have reported progress. Clearing it, and installing afterPoll only
    // now, limits both records to the real run.
    family.progress.clear();
    family.device->setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
    family.run (stepper);

    EXPECT_EQ (family.env.commands(), (std::vector<int> { 0x77, 0x74 }));
    // Four polls, one status each. Status 7 returns after 8 before the answer 1 leads to 9, so
    // neither value on its own tells how far the request has come.
    EXPECT_EQ (statuses, (std::vector<int> { 7, 8, 7, 9 }));
    EXPECT_EQ (family.progress, (std::vector<double> { 1.0 / 3, 2.0 / 3, 1.0, 1.0 }));
    EXPECT_EQ (stepper.getStatusText(), "Request Tarvik Bootloader Mode to Device");

    // Three unanswered status questions: not responding.
    Tarvik silent;
    // This family has no answer function, so the question 0x74 goes out three times; the request
    // 0x77 itself is not repeated.
    VersionedBootloaderStepper lonely (silent.env, *silent.device, TarvikDeviceImpV010000::frame(), "Tarvik");
    silent.device->setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
    silent.run (lonely, 100, true);
    EXPECT_EQ (silent.env.commands(), (std::vector<int> { 0x77, 0x74, 0x74, 0x74 }));
    EXPECT_EQ (silent.device->getStatus(), DeviceStatus::DEVICE_NOT_RESPONDING);
}

TEST (VersionedTransferSteps, FirmwareStatusesAndProgressOfAHundredByteFile)
{
    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("lumen-versioned-tests").getChildFile ("steps100.bin");
    file.getParentDirectory().createDirectory();
    // The temporary vector lives until the end of the full statement, so its data pointer is valid
    // for the call.
    file.replaceWithData (std::vector<char> (100, 0x22).data(), 100);

    Tarvik family;
    family.answer = [&] (const std::vector<int>& d) -> std::vector<int>
    {
        // Commands 1 to 3 are the three blocks; each is acknowledged by its own command followed
        // by 0x01.
        return d[5] <= 0x03 ? family.reply ({ d[5], 0x01 }) : std::vector<int>();
    };
    // With blocks of 56 bytes, 100 bytes split into 56 + 44. A third block of zeros follows, which
    // is why progress moves in thirds.
    VersionedFirmwareStepper stepper (family.env, *family.device, TarvikDeviceImpV010000::frame(),
                                      file.getFullPathName(), 56, "TarvikFirmwareUpdateThreadV010000");
    std::vector<int> statuses;
    family.afterPoll = [&] { statuses.push_back (family.device->getStatus()); };
    family.device->setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
    family.run (stepper);

    EXPECT_EQ (family.env.commands(), (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ (statuses, (std::vector<int> { 11, 12, 12, 13 }));
    EXPECT_EQ (family.progress, (std::vector<double> { 1.0 / 3, 2.0 / 3, 1.0, 1.0 }));

    // The middle block carries 44 file bytes and 12 zeros; the last one only zeros.
    auto payload = [&] (size_t i)
    {
        // The first six bytes are the five header bytes and the command; the packed block starts
        // behind them. The index counts sent messages from 0, so payload (1) is the second block.
        const auto d = dataOf (family.env.sent[i].message);
        std::vector<juce::uint8> packed (d.begin() + 6, d.end()), plain (56);
        SevenBitCodec::unpack (packed.data(), (int) packed.size(), plain.data(), 56);
        return plain;
    };
    auto middle = std::vector<juce::uint8> (44, 0x22);
    middle.resize (56, 0);
    EXPECT_EQ (payload (1), middle);
    EXPECT_EQ (payload (2), std::vector<juce::uint8> (56, 0));
}

TEST (VersionedTransferSteps, AnUnplugOrAnAcknowledgementOfTheWrongLengthEndsInCannotUpdateFirmware)
{
    // Each fault hits the transfer at a different point: the device vanishes, or it acknowledges
    // with a message of the wrong length.
    struct Case { const char* name; std::function<void (EmulatedTarvik&)> fault; };
    const Case cases[] = {
        { "unplugged after the second block", [] (EmulatedTarvik& e) { e.unplugAfterMessages (2); } },
        { "acknowledgement one byte short", [] (EmulatedTarvik& e) { e.setAnswerLengthError (-1); } },
        { "acknowledgement one byte long", [] (EmulatedTarvik& e) { e.setAnswerLengthError (1); } },
    };

    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("lumen-versioned-tests").getChildFile ("faults224.bin");
    file.getParentDirectory().createDirectory();
    // 224 bytes are exactly four blocks of 56, so a device that vanishes after two messages cannot
    // hold the whole image.
    file.replaceWithData (std::vector<char> (224, 0x33).data(), 224);

    for (const auto& c : cases)
    {
        FamilyOnTheDeviceManager<TarvikDevice, TarvikDeviceImpV010000, EmulatedTarvik> setup ("Tarvik");
        ASSERT_TRUE (setup.connectAndSync()) << c.name;

        setup.emulated.setBootloaderModeInPlace (true);
        // The fault is set only after connectAndSync has succeeded, since a wrong answer length
        // also makes a sync fail.
        c.fault (setup.emulated);
        setup.device->startFirmwareUpdate (file);

        // Looks through all message boxes shown so far, so other dialogs before the failure do not
        // matter.
        auto failureShown = [&]
        {
            for (const auto& box : setup.dialogs.getMessageBoxes())
                if (box.title == "Cannot Update Firmware")
                    return true;
            return false;
        };
        ASSERT_TRUE (setup.tickUntil (failureShown, 40)) << c.name;
        // The message alone would not prove that the transfer stopped, so the image on the device
        // must also be incomplete.
        EXPECT_LT (setup.emulated.getFirmwareImage().size(), 224u) << c.name;
    }
}
