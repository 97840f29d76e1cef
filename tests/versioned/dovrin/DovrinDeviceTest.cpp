/*
 * Runs the Dovrin family end to end. Two tests put an emulated device on the device manager and
 * follow values both ways: a read fills the page, edits and monitor reports travel back to the
 * device. The third works on a standalone device and covers how values are stored in a project and
 * in the JSON export. Traffic with the emulated device takes ticks to arrive, so its effects are
 * awaited with tickUntil before they are compared.
 */
#include "MonitorFamilyTestSupport.h"
#include "devices/versioned/core/DovrinDevice.h"
#include "devices/versioned/core/DovrinDeviceImpV010000.h"
#include "devices/versioned/dovrin/DovrinDeviceSettingsV010000.h"
#include "emulation/versioned/EmulatedDovrin.h"
#include "emulation/versioned/VersionedFamily.h"

using namespace Lumenstation;

namespace
{
    using DovrinSetup = LumenTest::FamilyOnTheDeviceManager<DovrinDevice, DovrinDeviceImpV010000, EmulatedDovrin>;
    using StandaloneDovrin = LumenTest::StandaloneDevice<DovrinDevice, DovrinDeviceImpV010000, DovrinDeviceSettingsV010000>;
}

TEST (DovrinDevice, ReadsTheEmulatedDeviceAndWritesThePageBack)
{
    DovrinSetup setup ("Dovrin");
    ASSERT_TRUE (setup.connectAndSync());
    auto* page = setup.pageAs<DovrinDeviceSettingsV010000>();
    ASSERT_NE (page, nullptr);
    auto& panel = page->getDovrinPanel();

    // The read shows the device's values; nothing that changed the device was sent meanwhile.
    for (const auto& [command, value] : VersionedFamily::dovrin().settings)
    {
        // 0x44 is the keyboard, which has no value on the page. The device's own copy is still
        // compared for it below, because the read must not alter it.
        if (command != 0x44)
        {
            EXPECT_EQ (page->getParameterValue (command), value) << std::hex << (int) command;
        }
        EXPECT_EQ (setup.emulated.getSetting (command), value) << std::hex << (int) command;
    }
    // The leading blank belongs to the item's text and is shown as it is.
    EXPECT_EQ (panel.findControl (0x48)->combo->getText(), " Ch B");
    EXPECT_EQ (panel.findControl (0x51)->combo->getText(), " 1/16");
    EXPECT_EQ (panel.findControl (0x41)->slider->getValue(), 4.0);

    // The user's edits, then a write of the whole page over settings the device lost meanwhile.
    panel.findControl (0x22)->slider->setValue (63.7, juce::sendNotificationSync);
    panel.findControl (0x49)->combo->setSelectedItemIndex (0, juce::sendNotificationSync);
    // The wait is for the later of the two edits; the knob's value, sent before it, is then
    // compared directly. Item index 0 is the device value 1, and 63.7 arrives as 63.
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.emulated.getSetting (0x49) == 1; }));
    EXPECT_EQ (setup.emulated.getSetting (0x22), 63);

    setup.expectWriteRestoresThePage (*page);
    // The page has no control for 0x44 and reports 0 for it, so the write cannot bring back an
    // earlier value.
    EXPECT_EQ (setup.emulated.getSetting (0x44), 0);
}

TEST (DovrinDevice, MonitorReportsOfTheEmulatedDeviceReachThePage)
{
    DovrinSetup setup ("Dovrin");
    ASSERT_TRUE (setup.connectAndSync());
    auto* page = setup.pageAs<DovrinDeviceSettingsV010000>();
    ASSERT_NE (page, nullptr);
    auto& panel = page->getDovrinPanel();

    setup.emulated.sendNoteReport (true, 60);
    // The first list selects the range and the second is the reading within it: 8 with the full
    // 0xFFFF shows 1 V, and 2 with the half reading 0x8000 shows 2.5 V. The last argument is the
    // playing step.
    setup.emulated.sendOutputMonitorReport ({ 8, 2, 0 }, { 0xFFFF, 0x8000, 0x0000 }, 3);
    // The step is awaited because it comes with the report sent last; the note went out before it.
    ASSERT_TRUE (setup.tickUntil ([&] { return panel.getCurrentStep() == 3; }, 20));
    EXPECT_TRUE (panel.getKeyboardState().isNoteOn (1, 60));
    EXPECT_NEAR (panel.findControl (0x41)->slider->getValue(), 1.0, 1e-9);
    EXPECT_NEAR (panel.findControl (0x42)->slider->getValue(), 2.5, 1e-9);
    EXPECT_EQ (panel.findControl (0x43)->slider->getValue(), 0.0);

    // Each output that changed went back to the device with its whole volts.
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.emulated.getSetting (0x43) == 0; }, 20));
    EXPECT_EQ (setup.emulated.getSetting (0x41), 1);
    // 2.5 V is cut to 2, not rounded up.
    EXPECT_EQ (setup.emulated.getSetting (0x42), 2);

    setup.emulated.sendNoteReport (false, 60);
    ASSERT_TRUE (setup.tickUntil ([&] { return ! panel.getKeyboardState().isNoteOn (1, 60); }, 20));
}

TEST (DovrinDevice, ProjectRoundTripAndExport)
{
    StandaloneDovrin dovrin;
    for (auto [command, value] : { std::pair { 0x10, 17 }, { 0x37, 120 }, { 0x42, 3 }, { 0x46, 99 }, { 0x47, 12 },
                                   { 0x48, 3 }, { 0x50, 2 } })
        dovrin.page->updateParameter (command, value, juce::dontSendNotification);

    juce::ValueTree project ("project");
    // Seven is the number of values changed above.
    EXPECT_EQ (dovrin.projectRoundTrip (project).size(), 7u);
    // Lists are stored as their item text, blank included, under keys that do not all carry the
    // family's own name: 0x48 has an "orvane-" key and 0x50 a "dovrin-" key.
    EXPECT_EQ (project["orvane-0048"].toString(), " Both");
    EXPECT_EQ (project["orvane-0047"].toString(), "12");

    // A project of the defaults names itself "default"; the export keeps the Orvane-prefixed keys.
    juce::ValueTree defaults ("project");
    dovrin.device.saveState (defaults, true);
    EXPECT_EQ (defaults["name"].toString(), "default");
    // Saved defaults hold the list default "1", whereas a saved current value holds the item's
    // text, "1/4" for the same setting.
    EXPECT_EQ (defaults["orvane-0051"].toString(), "1");

    const auto json = juce::JSON::parse (dovrin.device.saveJson());
    EXPECT_EQ (json["model"].toString(), "Dovrin");
    auto* settings = json["MidiControllerSettings"].getDynamicObject();
    ASSERT_NE (settings, nullptr);
    // 24 step knobs, three outputs, the CC number and six lists make 34; the keyboard is not
    // exported.
    EXPECT_EQ (settings->getProperties().size(), 34);
    // The knob keys are decimal numbers and not commands: 0x10 is stored under 0001 and 0x37 under
    // 0028. The other keys repeat the digits of their command. Sliders are exported as numbers and
    // lists as text, including those left on their first item.
    const std::pair<const char*, juce::var> exported[] = {
        { "dovrin-0001", 17.0 }, { "dovrin-0028", 120.0 }, { "dovrin-0042", 3.0 }, { "dovrin-0046", 99.0 },
        { "orvane-0047", "12" }, { "orvane-0048", " Both" }, { "orvane-0049", "DIP Switch" }, { "dovrin-0050", " High" },
        { "orvane-0051", "1/4" } };
    for (const auto& [key, value] : exported)
        EXPECT_EQ (settings->getProperty (key), value) << key;
}
