/*
 * Checks the manager component with no device attached: the fixed order of its device registry,
 * the replacement of single registry entries, and the bounds and texts of its panels and pages.
 * Each test builds its own manager from a port layer without ports, a counting restarter and a
 * scripted dialog layer. Those three are declared before the manager because it is given them by
 * reference and must be destroyed first.
 */
#include "DeviceManagerFixture.h"

using namespace Lumenstation;
using namespace Lumenstation::test;

namespace
{
// Lists no ports and opens none, so the results do not depend on the MIDI hardware of the machine
// that runs the tests.
struct NoPorts : MidiPortLayer
{
    juce::Array<juce::MidiDeviceInfo> getInputs() override  { return {}; }
    juce::Array<juce::MidiDeviceInfo> getOutputs() override { return {}; }
    std::unique_ptr<InputPort> openInput (const juce::String&, juce::MidiInputCallback*) override { return {}; }
    std::unique_ptr<OutputPort> openOutput (const juce::String&) override { return {}; }
};
}

TEST (DeviceRegistry, defaultRegistryHasNineteenEntriesInOrder)
{
    NoPorts ports;
    CountingRestarter restarter;
    ScriptedDialogLayer dialogs;
    LumenstationComponent manager (nullptr, ports, restarter, dialogs);

    // Columns are the model name, the port name and the USB identifier; the last two are expected
    // for input and output alike. A row's position is its registry index, and the comparison is
    // case-sensitive, so pid_12cf and pid_129A must keep their spelling.
    const char* expected[][3] = {
        { "Kelpin", "Dalvester Kelpin", "" },          { "Dovrin", "Dalvester Dovrin", "" },
        { "Orvane", "Dalvester Orvane", "" },          { "Tarvik", "Dalvester Tarvik", "" },
        { "Zorvin", "Dalvester Zorvin", "" },          { "HALVO", "HALVO", "pid_128f" },
        { "HALVO", "HALVO", "pid_128e" },              { "MERROW", "Dalvester MERROW", "pid_1291" },
        { "MERROW_BOOTLOADER", "Dalvester MERROW", "pid_1290" },
        { "Dalvester Quenta", "Dalvester Quenta", "pid_12cf" },
        { "Dalvester Quenta", "Dalvester Quenta", "pid_12ce" },
        { "YSTREL", "YSTREL", "pid_129A" },            { "YSTREL", "YSTREL", "pid_1299" },
        { "Castel", "VARLOWE Castel", "pid_12DB" },    { "Castel", "VARLOWE Castel", "pid_12DA" },
        { "Brisel", "Brisel", "pid_12E0" },            { "BriselBoot", "BriselBoot", "pid_12E1" },
        { "Fennick", "FENNICK", "pid_1293" },          { "Fennick", "FENNICK", "pid_1292" },
    };

    auto* models = manager.getStringList (0);
    auto* inputs = manager.getStringList (1);
    auto* outputs = manager.getStringList (2);
    ASSERT_NE (models, nullptr);
    // Fatal on a wrong size, because the loop below indexes the lists and the registry up to 18.
    ASSERT_EQ (models->size(), 19);
    ASSERT_EQ (manager.getNumRegistryDevices(), 19);

    for (int i = 0; i < 19; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ ((*models)[i], expected[i][0]);
        EXPECT_EQ ((*inputs)[i], expected[i][1]);
        EXPECT_EQ ((*outputs)[i], expected[i][1]);
        EXPECT_EQ (manager.getRegistryDevice (i)->getMidiInputIdentifier(), expected[i][2]);
        EXPECT_EQ (manager.getRegistryDevice (i)->getMidiOutputIdentifier(), expected[i][2]);
        EXPECT_EQ (manager.getRegistryDevice (i)->getStatus(), DeviceStatus::DEVICE_INIT);
    }

    // Model names are not unique: rows 5 and 6 are both HALVO, rows 9 and 10 both Dalvester
    // Quenta. The lookup gives the first match.
    EXPECT_EQ (manager.findRegistryIndex ("HALVO"), 5);
    EXPECT_EQ (manager.findRegistryIndex ("Dalvester Quenta"), 9);
    // Compares pointers: a second request must return the same list object, not a fresh copy.
    EXPECT_EQ (manager.getStringList (1), inputs);
    EXPECT_EQ (manager.getStringList (3), nullptr);
    EXPECT_EQ (manager.getStringList (-1), nullptr);
}

TEST (DeviceRegistry, familyFactoryReplacesOnlyTheEntriesItBuilds)
{
    // Has the same model name as the default entries 5 and 6, so the name cannot show which object
    // the registry holds. The test compares addresses instead.
    struct Family : Device { juce::String getModelName() override { return "HALVO"; } };
    Device* built = nullptr;

    NoPorts ports;
    CountingRestarter restarter;
    ScriptedDialogLayer dialogs;
    LumenstationComponent manager (nullptr, ports, restarter, dialogs, [&] (AppEnvironment& sender)
    {
        return DeviceRegistry::create (sender, [&] (int index, AppEnvironment&) -> std::unique_ptr<Device>
        {
            // A null result leaves this index to the default entry.
            if (index != 5)
                return {};
            auto d = std::make_unique<Family>();
            built = d.get();
            return d;
        });
    });

    EXPECT_EQ (manager.getRegistryDevice (5), built);
    EXPECT_EQ (manager.getRegistryDevice (6)->getModelName(), "HALVO");
    EXPECT_EQ (manager.getRegistryDevice (6)->getMidiInputIdentifier(), "pid_128e");
}

TEST (DeviceManagerLayout, headerSidePanelAndContentAreas)
{
    NoPorts ports;
    CountingRestarter restarter;
    ScriptedDialogLayer dialogs;
    LumenstationComponent manager (nullptr, ports, restarter, dialogs);

    // The constructor's own sizing already shows the no-device page.
    EXPECT_EQ (manager.getBounds(), juce::Rectangle<int> (0, 0, 600, 400));
    EXPECT_TRUE (manager.getNoDevicePage().isVisible());
    EXPECT_FALSE (manager.getBootloaderPage().isVisible());
    EXPECT_FALSE (manager.getSidePanel().isVisible());

    struct Case { int w, h; juce::Rectangle<int> header, panel, content; };
    // The content area is what header and panel leave, less 10 pixels on each side. For 600 by 400
    // that is x 260 + 10 = 270, y 100 + 10 = 110, width 600 - 260 - 20 = 320 and height 400 - 100
    // - 20 = 280. At width 200 the panel takes everything and the content width stops at 0 instead
    // of -20; at height 60 the same happens to the heights.
    const Case cases[] {
        { 600, 400, { 0, 0, 600, 100 }, { 0, 100, 260, 300 }, { 270, 110, 320, 280 } },
        { 200, 400, { 0, 0, 200, 100 }, { 0, 100, 200, 300 }, { 210, 110, 0, 280 } },
        { 600, 60,  { 0, 0, 600, 60 },  { 0, 60, 260, 0 },    { 270, 70, 320, 0 } },
    };
    for (auto& c : cases)
    {
        manager.setSize (c.w, c.h);
        EXPECT_EQ (manager.getHeader().getBounds(), c.header);
        EXPECT_EQ (manager.getSidePanel().getBounds(), c.panel);
        EXPECT_EQ (manager.getContentArea(), c.content);
        EXPECT_EQ (manager.getNoDevicePage().getBounds(), c.content);
    }
}

TEST (DeviceManagerLayout, fixedPagesAndPluginHostToggle)
{
    NoPorts ports;
    CountingRestarter restarter;
    ScriptedDialogLayer dialogs;
    LumenstationComponent manager (nullptr, ports, restarter, dialogs);

    EXPECT_EQ (manager.getNoDevicePage().getTitleText(), "No device detected.");
    EXPECT_EQ (manager.getNoDevicePage().getBodyText(), "Connect a device to configure or update it.");
    EXPECT_EQ (manager.getBootloaderPage().getTitleText(), "Your device is ready to be updated!");
    EXPECT_TRUE (manager.getBootloaderPage().getBodyText().startsWith ("If an update is available for your device, an UPGRADE button"));

    auto& button = manager.getPluginHostButton();
    EXPECT_EQ (button.getButtonText(), "Open Plugin Host");
    // Setting the state without notification does not run the click handler, so the test calls it
    // by hand once the new state is in place.
    button.setToggleState (true, juce::dontSendNotification);
    button.onClick();
    EXPECT_EQ (button.getButtonText(), "Close Plugin Host");
    EXPECT_TRUE (manager.getPluginHostHolder().isVisible());
    button.setToggleState (false, juce::dontSendNotification);
    button.onClick();
    EXPECT_EQ (button.getButtonText(), "Open Plugin Host");
    EXPECT_FALSE (manager.getPluginHostHolder().isVisible());
    EXPECT_FALSE (button.getBounds().isEmpty());   // the button can be clicked
}
