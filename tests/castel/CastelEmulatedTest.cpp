/*
 * Runs the keyboard's device against an emulated keyboard, from recognition through a full read to
 * a full write. Tests place bytes in the emulated memory, advance the clock until the device
 * reports that it is done, and compare its parameter state with that memory. A byte is addressed
 * by block command, index within the block type and position, where position 0 is the index itself
 * and values start at 1. The first read has to finish before a test edits the state, because it
 * fills the state from the keyboard.
 */
#include "CastelTestSupport.h"
#include "devices/castel/CastelControlPanels.h"
#include "devices/core/DeviceRegistry.h"
#include "devices/core/LumenstationComponent.h"
#include "emulation/EmulatedDevices.h"
#include "emulation/castel/EmulatedCastel.h"
#include "platform/MidiDeviceRestarter.h"

using namespace Lumenstation;
using namespace CastelTest;

namespace
{
    /** The real device manager over an emulated hub with one emulated keyboard, its registry
        entry holding the keyboard's device, on the test's clock. */
    struct KeyboardOnTheDeviceManager : ::testing::Test, DeviceTest::OneDeviceOnTheManager<EmulatedCastel>
    {
        KeyboardOnTheDeviceManager()
            : OneDeviceOnTheManager ("pid_12DB", [] (AppEnvironment& sender, TaskRunner& runner) -> std::unique_ptr<Device>
              {
                  auto imp = std::make_unique<CastelDeviceImpl> (&sender);
                  // The runner is set while imp still owns the implementation; after the move
                  // below the pointer is empty.
                  imp->setTaskRunner (runner);
                  return std::make_unique<CastelDevice> (std::move (imp));
              })
        {
        }

        // The static cast holds because the factory above creates no other implementation type.
        CastelDeviceImpl& imp() { return *static_cast<CastelDeviceImpl*> (device->getImplementation()); }

        bool ready (bool synced = true)
        {
            // Both conditions are needed: a device can leave the busy status without having read
            // its values.
            return device->isSyncedFromDevice() == synced && device->getStatus() == DeviceStatus::DEVICE_READY;
        }

        /** Every parameter carried by a block, against the emulated keyboard's memory. */
        void expectStateEqualsKeyboard()
        {
            const auto& blocks = Castel::blockTable();
            // Item 0 of a block gives its index byte, so the comparison starts at item 1, and j is
            // also the byte position in the keyboard's memory. Knob1Mode, for example, is command
            // 0x36, index 0, position 1.
            for (int b = 0; b < Castel::numBlocks; ++b)
                for (size_t j = 1; j < blocks[(size_t) b].items.size(); ++j)
                {
                    const int p = blocks[(size_t) b].items[j].number;
                    // A reserved byte belongs to no parameter, so there is no state value to
                    // compare and no key to print.
                    if (p == Castel::reserve)
                        continue;
                    EXPECT_EQ (imp().getState().getValue (p), keyboard.getByte (blocks[(size_t) b].command, blocks[(size_t) b].items[0].number, (int) j))
                        << Castel::parameterTable()[p].key;
                }
        }

        EmulatedCastel& keyboard { emulated };
        // Base classes are initialised before members, so registryDevice is already set here. The
        // cast gives null if the registry entry holds another type, which the first test asserts
        // against.
        CastelDevice* device { dynamic_cast<CastelDevice*> (registryDevice) };
    };
}

TEST_F (KeyboardOnTheDeviceManager, IsRecognisedAskedForItsVersionAndReadBlockByBlock)
{
    ASSERT_NE (device, nullptr);
    // The version and bytes are placed before the clock runs, so that the first read picks them
    // up. Indices count from 0: Pad16 is index 15 and Daw20 is index 19.
    keyboard.setVersion (0x010203);
    keyboard.setByte (0x36, 0, 1, 3);      // Knob1Mode
    keyboard.setByte (0x39, 15, 13, 7);    // Pad16MidiColor
    keyboard.setByte (0x43, 19, 4, 99);    // Daw20MidiNote

    ASSERT_TRUE (tickUntil ([this] { return ready(); }));

    ASSERT_NE (manager->getCurrentDevice(), nullptr);
    EXPECT_EQ (manager->getCurrentDevice()->device, device);
    EXPECT_EQ (manager->getCurrentDevice()->firmwareVersion, 0x010203);
    EXPECT_EQ (imp().getState().getValue (indexOf ("Knob1Mode")), 3);
    EXPECT_EQ (imp().getState().getValue (indexOf ("Pad16MidiColor")), 7);
    EXPECT_EQ (imp().getState().getValue (indexOf ("Daw20MidiNote")), 99);
    EXPECT_EQ (Castel::nameText (imp().getState(), indexOf ("Fader3Char1")), "Fader 3");
    // Covers the parameters the test did not set, so a block read into the wrong place shows up
    // too.
    expectStateEqualsKeyboard();
}

TEST_F (KeyboardOnTheDeviceManager, AWritePassPutsTheStateOnTheKeyboard)
{
    ASSERT_TRUE (tickUntil ([this] { return ready(); }));

    auto& state = imp().getState();
    state.setValue (indexOf ("Knob9Rel3CC"), 77);
    state.setValue (indexOf ("RibbonThereminKeySpan"), 6);
    state.setValue (indexOf ("PadLedBrightness"), 0);
    Castel::setName (state, indexOf ("Part2Char1"), "Lead");

    device->startSendToDevice();
    ASSERT_TRUE (tickUntil ([this] { return device->isSentToDevice() && device->getStatus() == DeviceStatus::DEVICE_READY; }));
    // The device's own report is not taken as proof that the keyboard has everything: the hub must
    // be done as well before the memory is compared.
    ASSERT_TRUE (LumenTest::hubDone (hub));

    // Knob9 is index 8 of command 0x36, and its Rel3CC value sits at position 26.
    EXPECT_EQ (keyboard.getByte (0x36, 8, 26), 77);
    EXPECT_EQ (keyboard.getByte (0x3c, 0, 8), 6);
    EXPECT_EQ (keyboard.getByte (0x42, 0, 7), 0);
    // The first letter of the name is at position 2 of the part's block, with index 1 for Part2.
    EXPECT_EQ (keyboard.getByte (0x38, 1, 2), 'L');
    expectStateEqualsKeyboard();
}

TEST_F (KeyboardOnTheDeviceManager, ASilentKeyboardIsNotReportedAsRead)
{
    ASSERT_TRUE (tickUntil ([this] { return ready(); }));
    // Changed after the first read and before the keyboard falls silent, so the state and the
    // keyboard now differ: 0 against 2.
    keyboard.setByte (0x36, 0, 1, 2);
    keyboard.setSilent (true);

    device->startSyncFromDevice();
    // Waits for the end of the busy status instead of for ready, because this read is not expected
    // to succeed.
    ASSERT_TRUE (tickUntil ([this] { return device->getStatus() != DeviceStatus::DEVICE_BUSY; }, 400));
    EXPECT_FALSE (device->isSyncedFromDevice() && device->getStatus() == DeviceStatus::DEVICE_READY);
    EXPECT_EQ (imp().getParamSync().getSkipped(), 67);
    // The old value stays: a skipped block leaves its parameters as the first read set them.
    EXPECT_EQ (imp().getState().getValue (indexOf ("Knob1Mode")), 0);
}

TEST_F (KeyboardOnTheDeviceManager, TheKeyboardsOwnValuesAreKeptAsSentAndGoBackUnchanged)
{
    // Values outside what a control offers: above a range, below it, and between list values.
    struct Held { const char* parameter; juce::uint8 command; int index, position, value; };
    const Held held[] { { "Knob1Mode", 0x36, 0, 1, 9 },        // range 0-4
                        { "Knob1Channel", 0x36, 0, 10, 0 },    // list 1-17
                        { "Pad1MidiColor", 0x39, 0, 13, 0 },   // list 1-16
                        { "RibbonThereminKeySpan", 0x3c, 0, 8, 3 } };   // list 2, 4, 6
    for (const auto& h : held)
        keyboard.setByte (h.command, h.index, h.position, h.value);

    ASSERT_TRUE (tickUntil ([this] { return ready(); }));
    // The read must not clamp: a mode of 9 stays 9 in the state although the control offers only 0
    // to 4.
    for (const auto& h : held)
        EXPECT_EQ (imp().getState().getValue (indexOf (h.parameter)), h.value) << h.parameter;

    // The user sets the knob's CC: the Set carries the whole block, the kept values included.
    std::vector<int> knobBlock;
    // Copies all 29 bytes of the block, index byte included, before the edit. With position 12
    // replaced, the copy is what the keyboard should hold afterwards.
    for (int position = 0; position < 29; ++position)
        knobBlock.push_back (keyboard.getByte (0x36, 0, position));
    knobBlock[12] = 55;   // Knob1CC

    // Building the panel over values its controls cannot show must not change them either.
    Castel::KnobSettingsPanel panel (0, *manager, *device, imp().getState());
    auto* cc = dynamic_cast<juce::Slider*> (panel.findControl (indexOf ("Knob1CC")));
    ASSERT_NE (cc, nullptr);
    cc->setValue (55, juce::sendNotificationSync);
    ASSERT_TRUE (LumenTest::hubDone (hub));

    for (int position = 0; position < 29; ++position)
        EXPECT_EQ (keyboard.getByte (0x36, 0, position), knobBlock[(size_t) position]) << "byte " << position;
    // The copy came from the keyboard itself, so the two odd values are also checked against plain
    // numbers.
    EXPECT_EQ (keyboard.getByte (0x36, 0, 1), 9);
    EXPECT_EQ (keyboard.getByte (0x36, 0, 10), 0);
}

TEST (CastelEmulation, ThePresetsStartTheKeyboardInEitherMode)
{
    auto application = EmulatedDevices::createPreset ("Castel");
    auto bootloader = EmulatedDevices::createPreset ("CastelBootloader");
    // The cast of an empty pointer gives null too, so these asserts also guard the calls below.
    ASSERT_NE (dynamic_cast<EmulatedCastel*> (application.get()), nullptr);
    ASSERT_NE (dynamic_cast<EmulatedCastel*> (bootloader.get()), nullptr);
    EXPECT_FALSE (application->isInBootloader());
    EXPECT_TRUE (bootloader->isInBootloader());
    // The same product id that the fixture above registers its device under, compared without
    // regard to case.
    EXPECT_TRUE (application->getPortIdentifier().containsIgnoreCase ("12DB"));
}
