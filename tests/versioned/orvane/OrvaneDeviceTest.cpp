/*
 * Runs the device against its emulation and on its own, and compares what page, device and stored
 * project hold. In the first test values go round: the sync fills the page, reports move its
 * controls, the changed controls write back to the emulated device, and a full page write follows
 * at the end. The second test needs no ports and takes values set on the page through project and
 * JSON.
 */
#include "../dovrin/MonitorFamilyTestSupport.h"
#include "devices/versioned/core/OrvaneDevice.h"
#include "devices/versioned/core/OrvaneDeviceImpV010000.h"
#include "devices/versioned/orvane/OrvaneDeviceSettingsV010000.h"
#include "emulation/versioned/EmulatedOrvane.h"
#include "emulation/versioned/VersionedFamily.h"

using namespace Lumenstation;

namespace
{
    using OrvaneSetup = LumenTest::FamilyOnTheDeviceManager<OrvaneDevice, OrvaneDeviceImpV010000, EmulatedOrvane>;
    using StandaloneOrvane = LumenTest::StandaloneDevice<OrvaneDevice, OrvaneDeviceImpV010000, OrvaneDeviceSettingsV010000>;
}

TEST (OrvaneDevice, ReadsTheEmulatedDeviceShowsItsReportsAndWritesThePageBack)
{
    OrvaneSetup setup ("Orvane");
    ASSERT_TRUE (setup.connectAndSync());
    auto* page = setup.pageAs<OrvaneDeviceSettingsV010000>();
    ASSERT_NE (page, nullptr);
    auto& panel = page->getPanel();

    // The read shows the device's values; what the page echoes back is what the device holds.
    setup.tickUntil ([] { return false; }, 2);
    // The predicate above never holds, so both ticks run before the two sides are compared. 0x20
    // has no slider, so only the emulated device is asked for it.
    for (const auto& [command, value] : VersionedFamily::orvane().settings)
    {
        if (command != 0x20)
        {
            EXPECT_EQ (page->getParameterValue (command), value) << std::hex << (int) command;
        }
        EXPECT_EQ (setup.emulated.getSetting (command), value) << std::hex << (int) command;
    }

    // Its output and note reports.
    setup.emulated.sendOutputReport (0xFFFF, 0x8000, 0x0000, 0xFF);
    setup.emulated.sendNoteReport (true, 64);
    ASSERT_TRUE (setup.tickUntil ([&] { return panel.getKeyboardState().isNoteOn (1, 64); }, 20));
    EXPECT_NEAR (panel.findControl (0x21)->slider->getValue(), 10.0, 1e-9);
    EXPECT_NEAR (panel.findControl (0x23)->slider->getValue(), 5.0, 1e-9);
    EXPECT_EQ (panel.findControl (0x22)->slider->getValue(), 0.0);
    EXPECT_NEAR (panel.findControl (0x24)->slider->getValue(), 10.0, 1e-9);
    // The report moved the slider of 0x22 to 0, and that change has to travel back to the device,
    // which takes further ticks.
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.emulated.getSetting (0x22) == 0; }, 20));

    // A write of the whole page over settings the device lost meanwhile.
    setup.expectWriteRestoresThePage (*page);
    EXPECT_EQ (setup.emulated.getSetting (0x20), 0);
}

TEST (OrvaneDevice, ProjectRoundTripAndExport)
{
    StandaloneOrvane orvane;
    for (auto [command, value] : { std::pair { 0x10, 17 }, { 0x1F, 127 }, { 0x22, 4 }, { 0x24, 10 } })
        orvane.page->updateParameter (command, value, juce::dontSendNotification);

    juce::ValueTree project ("project");
    EXPECT_EQ (orvane.projectRoundTrip (project).size(), 4u);
    // One property for each slider, changed or not, while only the four values that differ from
    // the defaults were sent.
    EXPECT_EQ (project.getNumProperties(), 20);

    const auto json = juce::JSON::parse (orvane.device.saveJson());
    EXPECT_EQ (json["model"].toString(), "Orvane");
    // Steps are keyed by their decimal number, so 0x1F is step 16; outputs keep the hex digits of
    // their command.
    EXPECT_EQ (json["MidiControllerSettings"]["orvane-0016"], juce::var (127.0));
    EXPECT_EQ (json["MidiControllerSettings"]["orvane-0024"], juce::var (10.0));
    EXPECT_TRUE (json["MidiControllerSettings"]["orvane-0020"].isVoid());
}
