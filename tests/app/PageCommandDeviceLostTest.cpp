#include "ProgramWithDevice.h"
#include "devices/castel/CastelDeviceMap.h"
#include "devices/castel/CastelDeviceSettings.h"
#include "devices/castel/CastelSettingsPanel.h"
#include "devices/castel/CastelParameters.h"
#include "devices/fennick/FennickDeviceSettings.h"
#include "devices/kelpin/KelpinDeviceSeqV010100.h"
#include "devices/quenta/QuentaController.h"
#include "devices/quenta/QuentaDeviceSettings.h"
#include "devices/quenta/QuentaTrellon.h"
#include "devices/versioned/pages/SequencerSettingsCallbacks.h"
#include "devices/versioned/pages/SettingsPage.h"
#include "devices/ystrel/YstrelDeviceSettings.h"

#include <stdexcept>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

namespace
{
template <typename Page>
Page& as (juce::Component* page)
{
    auto* typed = dynamic_cast<Page*> (page);
    if (typed == nullptr)
        throw std::runtime_error ("the page shown is not of the expected kind");
    return *typed;
}

juce::Button& versionedButton (juce::Component* page, const char* name)
{
    auto* button = dynamic_cast<juce::Button*> (as<SettingsPage> (page).getPanel().findChild (name));
    if (button == nullptr)
        throw std::runtime_error ("no such button on the page");
    return *button;
}

void chooseHostMode (juce::Component* page)
{
    auto& combo = *as<SettingsPage> (page).getPanel().findControl (SequencerSettingsCallbacks::usbDetectionCommand)->combo;
    combo.setSelectedItemIndex (1, juce::sendNotificationSync);   // "Host"
}

juce::Button& kelpinStrip (juce::Component* page, bool exporting)
{
    auto& strip = as<KelpinDeviceSeqV010100> (page).getGrid (2).getTabBar();
    return exporting ? strip.getExportButton() : strip.getImportButton();
}

/** A command of a device's page that goes on after a chooser or a box, its device connected
    beside another one. */
struct Command
{
    const char* name;
    const char* presets;   // the page's device, then the one that is left
    const char* page;      // the page's name on its side-panel button
    enum class Asks { chooser, ok, cancel } asks;
    /** Readies what the chooser gives, on the page, while its device is current; null for none. */
    std::function<juce::File (ProgramWithDevice&, juce::Component* page)> makeFile;
    /** What the user does on the page for its chooser or box to come up. */
    std::function<void (ProgramWithDevice&, juce::Component* page)> trigger;

    friend void PrintTo (const Command& c, std::ostream* os) { *os << c.name; }
};

using Asks = Command::Asks;

void click (juce::Button& button) { button.triggerClick(); }

/** A file the Quenta takes for a presets import: one preset-page message. */
juce::File presetsFile (ProgramWithDevice& program, juce::Component*)
{
    const auto file = program.home.getFolder().getChildFile ("presets.syx");
    const juce::uint8 bytes[] { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x64, 0x10, 0x00, 0xf7 };
    file.replaceWithData (bytes, sizeof (bytes));
    return file;
}

juce::File newPresetsFile (ProgramWithDevice& program, juce::Component*)
{
    return program.home.getFolder().getChildFile ("exported.syx");
}

/** A sequence file written by the Kelpin page's own Export, so that its Import has one to read. */
juce::File exportedSequence (ProgramWithDevice& program, juce::Component* page)
{
    const auto file = program.home.getFolder().getChildFile ("sequence.Kelpinseq");
    program.dialogs.addChooserAnswer (file);
    click (kelpinStrip (page, true));
    program.tickUntil ([&] { return file.existsAsFile(); }, 20);
    return file;
}

const Command commands[] {
    // The Quenta's preset transfers: Trellon or Controller Mode, then the transfer.
    { "QuentaTrellonImport",     "Quenta,Tarvik", "Trellon",    Asks::chooser, presetsFile,
      [] (auto&, auto* p) { click (as<QuentaTrellon> (p).getPresetControls().importButton); } },
    { "QuentaTrellonExport",     "Quenta,Tarvik", "Trellon",    Asks::chooser, newPresetsFile,
      [] (auto&, auto* p) { click (as<QuentaTrellon> (p).getPresetControls().exportButton); } },
    { "QuentaControllerImport",  "Quenta,Tarvik", "Controller", Asks::chooser, presetsFile,
      [] (auto&, auto* p) { click (as<QuentaController> (p).getPresetControls().importButton); } },
    { "QuentaControllerExport",  "Quenta,Tarvik", "Controller", Asks::chooser, newPresetsFile,
      [] (auto&, auto* p) { click (as<QuentaController> (p).getPresetControls().exportButton); } },
    // The Quenta's erase and factory-reset boxes.
    { "QuentaTrellonErase",      "Quenta,Tarvik", "Trellon",    Asks::ok, nullptr,
      [] (auto&, auto* p) { click (as<QuentaTrellon> (p).getPresetControls().eraseButton); } },
    { "QuentaControllerErase",   "Quenta,Tarvik", "Controller", Asks::ok, nullptr,
      [] (auto&, auto* p) { click (as<QuentaController> (p).getPresetControls().eraseButton); } },
    { "QuentaFactoryReset",      "Quenta,Tarvik", "Device Settings", Asks::ok, nullptr,
      [] (auto&, auto* p) { click (as<QuentaDeviceSettings> (p).getFactoryResetButton()); } },
    // The question asked before the Quenta's settings page opens while the Trellon may play.
    { "QuentaStopTrellonOk",     "Quenta,Tarvik", "Trellon",    Asks::ok, nullptr,
      [] (auto& program, auto*) { click (*program.manager().getSidePanel().getPageButton (2)); } },
    { "QuentaStopTrellonCancel", "Quenta,Tarvik", "Trellon",    Asks::cancel, nullptr,
      [] (auto& program, auto*) { click (*program.manager().getSidePanel().getPageButton (2)); } },
    // The Kelpin's sequence import.
    { "KelpinSequenceImport",    "Kelpin,Tarvik", "Sequences",  Asks::chooser, exportedSequence,
      [] (auto&, auto* p) { click (kelpinStrip (p, false)); } },
    // Factory resets and restores.
    { "YstrelFactoryReset",      "Ystrel,Tarvik", "Device Settings", Asks::ok, nullptr,
      [] (auto&, auto* p) { click (as<YstrelDeviceSettings> (p).getFactoryResetButton()); } },
    { "FennickFactoryRestore",   "Fennick,Tarvik", "Device Settings", Asks::ok, nullptr,
      [] (auto&, auto* p) { click (as<FennickDeviceSettings> (p).getRestoreButton()); } },
    { "CastelReset",             "Castel,Tarvik", "Device Settings", Asks::ok, nullptr,
      [] (auto&, auto* p) { click (as<CastelDeviceSettings> (p).getResetButton()); } },
    { "HalvoRestore",            "Halvo,Tarvik",  "Device Settings", Asks::ok, nullptr,
      [] (auto&, auto* p) { click (versionedButton (p, "Restore Settings")); } },
    { "HalvoErase",              "Halvo,Tarvik",  "Device Settings", Asks::ok, nullptr,
      [] (auto&, auto* p) { click (versionedButton (p, "Erase All Data")); } },
    { "MerrowRestore",           "Merrow,Tarvik", "Device Settings", Asks::ok, nullptr,
      [] (auto&, auto* p) { click (versionedButton (p, "Restore Settings")); } },
    { "MerrowErase",             "Merrow,Tarvik", "Device Settings", Asks::ok, nullptr,
      [] (auto&, auto* p) { click (versionedButton (p, "Erase All Data")); } },
    // Host mode, which disconnects the device; a refusal sends the automatic mode back.
    { "CastelHostMode",          "Castel,Tarvik", "Device Settings", Asks::ok, nullptr,
      [] (auto&, auto* p)
      {
          auto* combo = dynamic_cast<juce::ComboBox*> (as<CastelDeviceSettings> (p).findControl (Castel::parameterTable().indexOfKey ("USBMode")));
          combo->setSelectedItemIndex (2, juce::sendNotificationSync);   // "Host"
      } },
    { "MerrowHostMode",          "Merrow,Tarvik", "Device Settings", Asks::ok,     nullptr, [] (auto&, auto* p) { chooseHostMode (p); } },
    { "MerrowHostModeRefused",   "Merrow,Tarvik", "Device Settings", Asks::cancel, nullptr, [] (auto&, auto* p) { chooseHostMode (p); } },
};

juce::String describe (const std::vector<juce::MidiMessage>& messages)
{
    juce::StringArray texts;
    for (const auto& m : messages)
        texts.add (juce::String::toHexString (m.getRawData(), m.getRawDataSize()));
    return texts.joinIntoString ("; ");
}

struct PageCommandDeviceLost : ::testing::TestWithParam<Command> {};
}

/** A page's chooser or box is open when its device is unplugged and the device that is left
    becomes the current one. Once the user answers, the command does not go on: the device left
    receives nothing of it, the chosen file is neither read for it nor written, no page of the
    lost device comes up over the device left and no further box is shown; the log says why. */
TEST_P (PageCommandDeviceLost, NothingGoesToTheDeviceLeft)
{
    const auto& command = GetParam();
    ProgramWithDevice program (command.presets);
    auto& left = program.emulated (1);

    ASSERT_TRUE (program.selectFirstOfTwo());
    auto* lost = program.current();
    auto* page = program.showPage (command.page);
    ASSERT_NE (page, nullptr);

    const auto file = command.makeFile != nullptr ? command.makeFile (program, page) : juce::File();
    const auto fileBefore = ProgramWithDevice::contentsOf (file);
    program.dialogs.clear();
    if (command.asks == Asks::chooser)
        program.dialogs.addChooserAnswer (file);
    else
        program.dialogs.addOkCancelAnswer (command.asks == Asks::ok);

    bool otherBecameCurrent = false;
    size_t boxesWhileOpen = 0;
    program.unplugFirstWhenShown (otherBecameCurrent, [&] { boxesWhileOpen = program.dialogs.getMessageBoxes().size(); });
    command.trigger (program, page);
    ASSERT_TRUE (program.tickUntil ([&] { return otherBecameCurrent; }, 20));

    for (int i = 0; i < 20; ++i)
        program.tick();

    EXPECT_EQ (left.getNumReceived(), 0) << "received: " << describe (left.getReceivedMessages());
    EXPECT_EQ (program.dialogs.getMessageBoxes().size(), boxesWhileOpen) << "no box after the answer";
    if (command.asks == Asks::chooser)
        EXPECT_EQ (ProgramWithDevice::contentsOf (file), fileBefore);

    for (int i = 0; i < lost->getNumPages(); ++i)
    {
        auto* lostPage = lost->getPage (i);
        EXPECT_NE (program.manager().getCurrentPage(), lostPage) << "page " << i;
        if (lostPage != nullptr)
            EXPECT_FALSE (lostPage->getParentComponent() == &program.manager() && lostPage->isVisible()) << "page " << i;
    }

    ASSERT_NE (program.current(), nullptr);
    EXPECT_EQ (program.current()->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_EQ (program.manager().getCurrentPage(), program.current()->getPage (0)) << "the page of the device left stays";
    EXPECT_TRUE (program.home.getLogFile().loadFileAsString().contains (lost->getModelName() + " is no longer the connected, current device"));
}

INSTANTIATE_TEST_SUITE_P (EachPageCommand, PageCommandDeviceLost, ::testing::ValuesIn (commands),
                          [] (const auto& info) { return std::string (info.param.name); });

/** The Castel's name dialog is a window of its own, not a box of the dialog layer, so the test
    takes what the panel hands the dialog (which needs a display to open) and gives it the name
    the user accepts after the keyboard was unplugged and another device became current. */
TEST (PageCommandDeviceLost, TheCastelNameDialogSendsNothingToTheDeviceLeft)
{
    ProgramWithDevice program ("Castel,Tarvik");
    auto& left = program.emulated (1);
    ASSERT_TRUE (program.selectFirstOfTwo());
    auto* lost = program.current();

    // The first control on the map whose panel has a name button.
    auto* map = dynamic_cast<CastelDeviceMap*> (program.manager().getCurrentPage());
    ASSERT_NE (map, nullptr);
    Castel::CastelSettingsPanel* panel = nullptr;
    int firstName = -1;
    for (int control = 0; control < 64 && firstName < 0; ++control)
    {
        map->selectControl (control);
        panel = dynamic_cast<Castel::CastelSettingsPanel*> (map->getShownPanel());
        if (panel != nullptr)
            for (auto* child : panel->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getComponentID().isNotEmpty())
                    firstName = button->getComponentID().getIntValue();
    }
    ASSERT_GE (firstName, 0);
    const auto acceptName = panel->makeNameAccepter (firstName);   // the dialog opens

    // While it is open the keyboard is unplugged and the Tarvik becomes the current device.
    program.emulated (0).unplug();
    ASSERT_TRUE (program.connectAndSync());
    ASSERT_NE (program.current(), lost);
    left.clearMessageLog();

    acceptName ("LEAD");
    for (int i = 0; i < 10; ++i)
        program.tick();

    EXPECT_EQ (left.getNumReceived(), 0) << "received: " << describe (left.getReceivedMessages());
    EXPECT_TRUE (program.home.getLogFile().loadFileAsString().contains (lost->getModelName() + " is no longer the connected, current device"));
}
