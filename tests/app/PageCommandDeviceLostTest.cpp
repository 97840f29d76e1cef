#include "ProgramWithDevice.h"
#include "devices/castel/CastelDeviceMap.h"
#include "devices/castel/CastelDeviceSettings.h"
#include "devices/castel/CastelEditDialog.h"
#include "devices/castel/CastelSettingsPanel.h"
#include "devices/castel/CastelParameters.h"
#include "devices/fennick/FennickDeviceSettings.h"
#include "devices/kelpin/KelpinDeviceSeqV010100.h"
#include "devices/quenta/QuentaController.h"
#include "devices/quenta/QuentaDeviceSettings.h"
#include "devices/quenta/QuentaTrellon.h"
#include "devices/versioned/pages/SequencerSettingsCallbacks.h"
#include "devices/versioned/pages/SettingsPage.h"
#include "devices/versioned/sequencer/ui/SeqPage.h"
#include "devices/ystrel/YstrelDeviceSettings.h"

#include <algorithm>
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

/** The Export or Import button over the third sequence of a sequence page: the Kelpin's own
    strip, or the one the Halvo's and the Merrow's page share. */
juce::Button& sequenceButton (juce::Component* page, bool exporting)
{
    if (auto* kelpin = dynamic_cast<KelpinDeviceSeqV010100*> (page))
    {
        auto& strip = kelpin->getGrid (2).getTabBar();
        return exporting ? strip.getExportButton() : strip.getImportButton();
    }
    auto& strip = as<SeqPage> (page).getSeqGrid (2)->getTabBar();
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

/** A file of the page's sequence files, named as its chooser's pattern asks. */
juce::File sequenceFile (ProgramWithDevice& program, const char* name)
{
    return program.home.getFolder().getChildFile (name + program.current()->getProjectFileExtension() + "seq");
}

/** A sequence file written by the page's own Export, so that its Import has one to read. */
juce::File exportedSequence (ProgramWithDevice& program, juce::Component* page)
{
    const auto file = sequenceFile (program, "sequence");
    program.dialogs.addChooserAnswer (file);
    click (sequenceButton (page, true));
    if (! program.tickUntil ([&] { return file.existsAsFile(); }, 20))
        throw std::runtime_error ("the page's Export wrote no sequence file");
    return file;
}

juce::File newSequenceFile (ProgramWithDevice& program, juce::Component*)
{
    return sequenceFile (program, "exported");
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
    // The sequence files of the Kelpin's page and of the page the Halvo and the Merrow share.
    { "KelpinSequenceImport",    "Kelpin,Tarvik", "Sequences",  Asks::chooser, exportedSequence,
      [] (auto&, auto* p) { click (sequenceButton (p, false)); } },
    { "KelpinSequenceExport",    "Kelpin,Tarvik", "Sequences",  Asks::chooser, newSequenceFile,
      [] (auto&, auto* p) { click (sequenceButton (p, true)); } },
    { "HalvoSequenceImport",     "Halvo,Tarvik",  "Sequencer",  Asks::chooser, exportedSequence,
      [] (auto&, auto* p) { click (sequenceButton (p, false)); } },
    { "HalvoSequenceExport",     "Halvo,Tarvik",  "Sequencer",  Asks::chooser, newSequenceFile,
      [] (auto&, auto* p) { click (sequenceButton (p, true)); } },
    { "MerrowSequenceImport",    "Merrow,Tarvik", "Sequencer",  Asks::chooser, exportedSequence,
      [] (auto&, auto* p) { click (sequenceButton (p, false)); } },
    { "MerrowSequenceExport",    "Merrow,Tarvik", "Sequencer",  Asks::chooser, newSequenceFile,
      [] (auto&, auto* p) { click (sequenceButton (p, true)); } },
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
    {
        EXPECT_EQ (ProgramWithDevice::contentsOf (file), fileBefore);
    }

    for (int i = 0; i < lost->getNumPages(); ++i)
    {
        auto* lostPage = lost->getPage (i);
        EXPECT_NE (program.manager().getCurrentPage(), lostPage) << "page " << i;
        if (lostPage != nullptr)
        {
            EXPECT_FALSE (lostPage->getParentComponent() == &program.manager() && lostPage->isVisible()) << "page " << i;
        }
    }

    ASSERT_NE (program.current(), nullptr);
    EXPECT_EQ (program.current()->getStatus(), DeviceStatus::DEVICE_READY);
    EXPECT_EQ (program.manager().getCurrentPage(), program.current()->getPage (0)) << "the page of the device left stays";
    EXPECT_TRUE (program.home.getLogFile().loadFileAsString().contains (lost->getModelName() + " is no longer the connected, current device"));
}

INSTANTIATE_TEST_SUITE_P (EachPageCommand, PageCommandDeviceLost, ::testing::ValuesIn (commands),
                          [] (const auto& info) { return std::string (info.param.name); });

namespace
{
/** The panel of knob 1, shown as a click on the knob in the Castel's device map shows it. Its
    name button edits the knob's name, parameters 1 to 8 (Knob1Char1 to Knob1Char8). */
Castel::CastelSettingsPanel& knobOnePanel (ProgramWithDevice& program)
{
    auto& map = as<CastelDeviceMap> (program.manager().getCurrentPage());
    for (int control = 0; control < 64; ++control)
    {
        map.selectControl (control);
        if (auto* panel = dynamic_cast<Castel::CastelSettingsPanel*> (map.getShownPanel());
            panel != nullptr && dynamic_cast<juce::TextButton*> (panel->findControl (1)) != nullptr)
            return *panel;
    }
    throw std::runtime_error ("no control of the map shows knob 1's name");
}

/** Presses the panel's name button and returns the name dialog it opened. */
juce::Component::SafePointer<Castel::CastelEditDialog> pressEdit (ProgramWithDevice& program, Castel::CastelSettingsPanel& panel)
{
    dynamic_cast<juce::Button&> (*panel.findControl (1)).triggerClick();
    program.tickUntil ([&] { return panel.getNameDialog() != nullptr; }, 5);
    return panel.getNameDialog();
}

/** Types a name into the dialog's field, over the text it holds (the field selects its text when
    it gets the focus), and clicks OK. */
void typeAndAccept (ProgramWithDevice& program, Castel::CastelEditDialog& dialog, const juce::String& name)
{
    auto& options = dialog.getOptions();
    options.editor.selectAll();
    for (auto c : name)
        options.editor.keyPressed (juce::KeyPress ((int) c, {}, c));
    options.okButton.triggerClick();
    for (int i = 0; i < 10; ++i)
        program.tick();
}
}

/** The Castel's name dialog, opened by the Edit button of a control's panel: a name typed and
    accepted with OK goes to the keyboard in its control's block while the keyboard is the
    connected, current device; one accepted after the keyboard was unplugged while the dialog was
    open, with another device current since, goes nowhere. Without a display the dialog is the
    same component, off the desktop. */
TEST (PageCommandDeviceLost, TheCastelNameDialogSendsNothingToTheDeviceLeft)
{
    ProgramWithDevice program ("Castel,Tarvik");
    auto& castel = program.emulated (0);
    auto& left = program.emulated (1);
    ASSERT_TRUE (program.selectFirstOfTwo());
    auto* lost = program.current();
    auto& panel = knobOnePanel (program);

    // While the keyboard is current: the knob block (command 0x36, knob index 0, the mode, then
    // the eight name characters padded with blanks) carries the name in capitals.
    auto dialog = pressEdit (program, panel);
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isCurrentlyModal());
    castel.clearMessageLog();
    left.clearMessageLog();
    typeAndAccept (program, *dialog, "lead");

    EXPECT_EQ (dialog, nullptr) << "OK closes the dialog";
    const auto sent = castel.getReceivedMessages();
    ASSERT_EQ (sent.size(), 1u) << "received: " << describe (sent);
    const auto* data = sent[0].getSysExData();
    ASSERT_EQ (sent[0].getSysExDataSize(), 8 + 29);
    const juce::uint8 header[] { 0x00, 0x20, 0x32, 0x00, 0x01, 0x6b, 0x00, 0x36, 0x00 };
    EXPECT_TRUE (std::equal (std::begin (header), std::end (header), data)) << describe (sent);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) data + 10, 8), "LEAD    ");
    EXPECT_EQ (left.getNumReceived(), 0) << "received: " << describe (left.getReceivedMessages());

    // While the dialog is open again the keyboard is unplugged and the Tarvik becomes the current
    // device: its name goes to neither.
    dialog = pressEdit (program, panel);
    ASSERT_NE (dialog, nullptr);
    castel.unplug();
    ASSERT_TRUE (program.connectAndSync());
    ASSERT_NE (program.current(), lost);
    left.clearMessageLog();
    ASSERT_NE (dialog, nullptr);
    typeAndAccept (program, *dialog, "bass");

    EXPECT_EQ (dialog, nullptr) << "OK closes the dialog";
    EXPECT_EQ (left.getNumReceived(), 0) << "received: " << describe (left.getReceivedMessages());
    EXPECT_TRUE (program.home.getLogFile().loadFileAsString().contains (lost->getModelName() + " is no longer the connected, current device"));
}
