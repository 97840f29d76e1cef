#include "ProgramWithDevice.h"
#include "devices/brisel/BriselCustomMode.h"
#include "devices/brisel/BriselProtocol.h"
#include "devices/brisel/lightfx/ui/BriselLightEffects.h"
#include "devices/brisel/lightfx/ui/PatternEditor.h"
#include "devices/brisel/lightfx/ui/PatternWindow.h"
#include "devices/castel/CastelColourBox.h"
#include "devices/castel/CastelDeviceMap.h"
#include "devices/castel/CastelDeviceSettings.h"
#include "devices/castel/CastelParameters.h"
#include "devices/fennick/FennickSequencer.h"
#include "devices/quenta/QuentaDevice.h"
#include "devices/quenta/QuentaTrellon.h"
#include "devices/versioned/pages/SettingsPage.h"

#include <set>
#include <stdexcept>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

namespace
{
template <typename Kind, typename Base>
Kind& as (Base* object)
{
    auto* typed = dynamic_cast<Kind*> (object);
    if (typed == nullptr)
        throw std::runtime_error ("not of the expected kind");
    return *typed;
}

template <typename Child>
Child* findChildOf (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Child*> (child))
            return found;
        if (auto* found = findChildOf<Child> (*child))
            return found;
    }
    return nullptr;
}

/** A button pressed as the user presses it; the click arrives through the message loop. */
void press (juce::Button& button)
{
    button.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

/** Another item of a combo box chosen, as its list reports a choice. */
void chooseAnotherItem (juce::ComboBox& combo)
{
    combo.setSelectedItemIndex ((combo.getSelectedItemIndex() + 1) % combo.getNumItems(), juce::sendNotificationSync);
}

/** What a row works on: the program, the page of the device that will be lost and what the row
    keeps of it from before the loss (a window, a control). */
struct Scene
{
    ProgramWithDevice& program;
    Device* lost;
    juce::Component* page;
    juce::Component::SafePointer<juce::Component> held;
};

/** Work of a device's page, begun while the device is current, or chosen after it was lost. */
struct Row
{
    const char* name;
    const char* presets;   // the device that is lost, then the Tarvik that is left
    const char* page;      // the page's name on its side-panel button
    /** How many messages the device takes once `before` has run until it is unplugged, in the
        middle of the work; 0: it is unplugged at once. */
    int unplugAfter;
    /** What the user does on the page while its device is current; null for nothing. */
    std::function<void (Scene&)> before;
    /** For work that would go on by itself: whether it is over, once the device is lost. */
    std::function<bool (Scene&)> ended;
    /** What the user does after the loss (a choice in a menu or list left open, a window
        closed); null for nothing. */
    std::function<void (Scene&)> after;
    /** The preview steps its frames on a timer of real time, so its row runs on real time. */
    ProgramWithDevice::Timing timing = ProgramWithDevice::Timing::testClock;

    friend void PrintTo (const Row& r, std::ostream* os) { *os << r.name; }
};

//==============================================================================
void saveToDevice (Scene& s)
{
    press (as<BriselCustomMode> (s.page).getGlobalSettings().saveButton);
}

bool saveEnded (Scene& s)
{
    return ! as<BriselCustomMode> (s.page).getCustomSync().isRunning();
}

/** A Pattern on the light-effect chain with many lit frames, its window opened with the
    operation's edit button and its preview played. */
void playPattern (Scene& s)
{
    auto& page = as<BriselLightEffects> (s.page);
    page.addDevice (0, "Pattern");
    if (page.chainContent.controls.empty())
        throw std::runtime_error ("no Pattern on the chain");
    auto& editor = as<Brisel::PatternEditor> (page.chainContent.controls[0]->editor.get());

    Brisel::Frame lit;
    lit.colors.fill (Brisel::Color (0, 63, 0));
    editor.pattern->frames.assign (120, lit);

    press (editor.editButton);
    auto* window = editor.getPatternWindow();
    if (window == nullptr)
        throw std::runtime_error ("no Pattern window");
    s.held = window;
    press (window->getPatternContent().playButton);
}

/** The preview is over when it stopped, or when its window is gone. */
bool previewEnded (Scene& s)
{
    auto* window = dynamic_cast<Brisel::PatternWindow*> (s.held.getComponent());
    return window == nullptr || ! window->getPatternContent().isPreviewing();
}

void closePatternWindow (Scene& s)
{
    if (auto* window = dynamic_cast<Brisel::PatternWindow*> (s.held.getComponent()))
        window->closeButtonPressed();
}

FennickPatternMatrix& matrix (Scene& s)
{
    return as<FennickSequencer> (s.page).getMatrix();
}

juce::ComboBox& castelSetting (Scene& s, const char* key)
{
    return as<juce::ComboBox> (as<CastelDeviceSettings> (s.page).findControl (Castel::parameterTable().indexOfKey (key)));
}

/** The first control on the map whose panel has a colour box: the control is selected on the
    map, and its colour box is the one whose grid the user opens. */
void selectColouredControl (Scene& s)
{
    auto& map = as<CastelDeviceMap> (s.page);
    for (int control = 0; control < 64 && s.held == nullptr; ++control)
    {
        map.selectControl (control);
        if (auto* panel = map.getShownPanel())
            s.held = findChildOf<Castel::CastelColourBox> (*panel);
    }
    if (s.held == nullptr)
        throw std::runtime_error ("no control with a colour box");
}

/** A cell of the colour grid released: the grid's menu hands the chosen colour to its box. */
void chooseColourCell (Scene& s)
{
    auto& box = as<Castel::CastelColourBox> (s.held.getComponent());
    box.hidePopup();
    chooseAnotherItem (box);
}

/** The first combo box of a versioned settings page that offers a choice. */
juce::ComboBox& versionedCombo (Scene& s)
{
    for (const auto& control : as<SettingsPage> (s.page).getPanel().getControls())
        if (control.combo != nullptr && control.combo->getNumItems() > 1 && control.combo->isEnabled())
            return *control.combo;
    throw std::runtime_error ("no combo box on the page");
}

/** A file of forty Trellon presets, each answered by the device before the next one goes. */
void importTrellonPresets (Scene& s)
{
    juce::MemoryOutputStream bytes;
    for (int preset = 0; preset < 40; ++preset)
    {
        const juce::uint8 message[] { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x64, 0x04, 0x0b, 0x00, 0x00,
                                      (juce::uint8) preset, 0x01, 0x02, 0x03, 0x04, 0xf7 };
        bytes.write (message, sizeof (message));
    }
    const auto file = s.program.home.getFolder().getChildFile ("trellon.syx");
    file.replaceWithData (bytes.getData(), bytes.getDataSize());

    s.program.dialogs.addChooserAnswer (file);
    press (as<QuentaTrellon> (s.page).getPresetControls().importButton);
}

bool importEnded (Scene& s)
{
    return ! as<QuentaDevice> (s.lost).getImplementation()->isPresetTransferRunning();
}

const Row rows[] {
    // Work that goes on by itself: the device is unplugged in the middle of it.
    { "BriselSaveToDeviceMidSave",     "Brisel,Tarvik",  "Custom Mode",     20, saveToDevice, saveEnded, nullptr },
    { "BriselPatternPreview",          "Brisel,Tarvik",  "Light Effects",    9, playPattern, previewEnded, closePatternWindow,
      ProgramWithDevice::Timing::realTime },
    { "QuentaPresetImportMidTransfer", "Quenta,Tarvik",  "Trellon",          6, importTrellonPresets, importEnded, nullptr },
    // A menu opened while the device was current, its item chosen after the loss as the menu
    // hands it to the matrix: the track header's and a pattern cell's.
    { "FennickMatrixSendToDevice",     "Fennick,Tarvik", "Sequencer",        0, nullptr, nullptr,
      [] (Scene& s) { matrix (s).handleHeaderMenu (0, FennickPatternMatrix::sendTrack); } },
    { "FennickMatrixLoadFromDevice",   "Fennick,Tarvik", "Sequencer",        0, nullptr, nullptr,
      [] (Scene& s) { matrix (s).handleCellMenu (0, 0, FennickPatternMatrix::loadPattern); } },
    // A list left open on a settings page, its value chosen after the loss.
    { "CastelComboBox",                "Castel,Tarvik",  "Device Settings",  0, nullptr, nullptr,
      [] (Scene& s) { chooseAnotherItem (castelSetting (s, "DAWFaderMode")); } },
    { "VersionedComboBox",             "Zorvin,Tarvik",  "Global Settings",  0, nullptr, nullptr,
      [] (Scene& s) { chooseAnotherItem (versionedCombo (s)); } },
    { "CastelColourGrid",              "Castel,Tarvik",  "Device Map",       0, selectColouredControl, nullptr, chooseColourCell },
};

//==============================================================================
juce::String textOf (const juce::MidiMessage& m)
{
    return juce::String::toHexString (m.getRawData(), m.getRawDataSize());
}

int countOf (const juce::String& text, const juce::String& part)
{
    int n = 0;
    for (int at = text.indexOf (part); at >= 0; at = text.indexOf (at + 1, part))
        ++n;
    return n;
}

struct DeviceWorkAfterLoss : ::testing::TestWithParam<Row> {};
}

/** Two devices connected, the Tarvik and another one whose page does the work. The other device
    is unplugged and the Tarvik becomes the current device. Nothing of the lost device's work
    reaches the Tarvik, whether it went on by itself (a save, a preview, an import waiting for
    the device's answers) or was chosen after the loss (a menu's item, a settings value): the
    work that went on ends with its device, no box or window of it stays or comes up over the
    Tarvik, and the log says why, once for the work, not once for every message it drops. */
TEST_P (DeviceWorkAfterLoss, NothingOfItReachesTheDeviceLeft)
{
    const auto& row = GetParam();
    ProgramWithDevice program (row.presets, row.timing);
    auto& left = program.emulated (1);

    // What the Tarvik is sent when it becomes the current device: its own messages.
    ASSERT_TRUE (program.tickUntil ([&] { return program.manager().getConnectedDevices().size() == 2; }, 20));
    program.select (left);
    ASSERT_TRUE (program.connectAndSync());
    std::set<juce::String> ownMessages;
    for (const auto& m : left.getReceivedMessages())
        ownMessages.insert (textOf (m));

    program.select (program.emulated (0));
    ASSERT_TRUE (program.connectAndSync());
    auto* lost = program.current();
    ASSERT_NE (lost, nullptr);
    const auto model = lost->getModelName();
    Scene scene { program, lost, program.showPage (row.page), {} };
    ASSERT_NE (scene.page, nullptr);

    left.clearMessageLog();
    const auto boxesBefore = program.dialogs.getMessageBoxes().size();
    const auto logBefore = program.home.getLogFile().loadFileAsString().length();

    if (row.unplugAfter > 0)
        program.emulated (0).unplugAfterMessages (row.unplugAfter);
    if (row.before != nullptr)
        row.before (scene);
    if (row.unplugAfter > 0)
    {
        ASSERT_TRUE (program.tickUntil ([&] { return ! program.emulated (0).isPlugged(); }, 100)) << "the work never ran";
    }
    else
    {
        program.emulated (0).unplug();
    }

    ASSERT_TRUE (program.connectAndSync());
    ASSERT_NE (program.current(), lost);

    for (int i = 0; i < 30; ++i)
        program.tick();
    if (row.ended != nullptr)
    {
        EXPECT_TRUE (row.ended (scene)) << "the work of the lost device goes on";
    }

    if (row.after != nullptr)
        row.after (scene);
    for (int i = 0; i < 30; ++i)
        program.tick();

    juce::StringArray foreign;
    for (const auto& m : left.getReceivedMessages())
        if (ownMessages.count (textOf (m)) == 0)
            foreign.add (textOf (m));
    EXPECT_TRUE (foreign.isEmpty()) << foreign.size() << " message(s) of the " << model << ": "
                                    << foreign.joinIntoString ("; ").substring (0, 600);

    const auto boxes = program.dialogs.getMessageBoxes();
    EXPECT_EQ (boxes.size(), boxesBefore) << "last box: " << (boxes.empty() ? juce::String() : boxes.back().title + ": " + boxes.back().text);
    for (const auto& window : program.dialogs.getProgressWindows())
        EXPECT_FALSE (window.open) << window.title;

    const auto log = program.home.getLogFile().loadFileAsString().substring (logBefore);
    const auto lines = countOf (log, model + " is no longer the connected, current device");
    EXPECT_GE (lines, 1) << "the log does not say why";
    EXPECT_LE (lines, 3) << "the log says it for each message";
}

INSTANTIATE_TEST_SUITE_P (EachKindOfWork, DeviceWorkAfterLoss, ::testing::ValuesIn (rows),
                          [] (const auto& info) { return std::string (info.param.name); });

/** The Brisel is current, then the Tarvik is chosen. Work of the Brisel that is still under way
    hands its sender the rest of a firmware transfer's blocks, then frames of a light effect: none
    of them reaches the Tarvik, and the log says so once for each of the two operations, not once
    for each message. */
TEST (DeviceSenderOfADeviceNotCurrent, LogsEachOperationItDropsOnce)
{
    ProgramWithDevice program ("Brisel,Tarvik");
    ASSERT_TRUE (program.selectFirstOfTwo());
    auto* brisel = program.current();
    ASSERT_NE (brisel, nullptr);
    const auto registryIndex = program.manager().findRegistryIndex (brisel->getModelName());
    ASSERT_GE (registryIndex, 0);
    auto& sender = program.manager().senderFor (registryIndex);

    program.select (program.emulated (1));
    ASSERT_TRUE (program.connectAndSync());
    ASSERT_NE (program.current(), brisel);
    program.emulated (1).clearMessageLog();
    const auto logBefore = program.home.getLogFile().loadFileAsString().length();

    const juce::uint8 block[] { 0x11, 0x22, 0x33, 0x44 };
    std::set<juce::String> dropped;
    const auto send = [&] (const juce::MidiMessage& m, const char* description)
    {
        dropped.insert (textOf (m));
        sender.sendToMidiOutputs (m, description);
    };
    for (int i = 0; i < 5; ++i)
        send (makeBriselSysexWithData (BriselCommand::firmwareData, block, (int) sizeof (block)), "FW UPDATE");
    for (int i = 0; i < 5; ++i)
        send (makeBriselSysex (BriselCommand::fillAll, (juce::uint8) i, false), "Light FX");
    for (int i = 0; i < 10; ++i)
        program.tick();

    for (const auto& m : program.emulated (1).getReceivedMessages())
        EXPECT_EQ (dropped.count (textOf (m)), 0u) << "the Tarvik is sent the Brisel's " << textOf (m);
    const auto log = program.home.getLogFile().loadFileAsString().substring (logBefore);
    EXPECT_EQ (countOf (log, "Brisel is no longer the connected, current device"), 2) << log;
    EXPECT_EQ (countOf (log, "\"FW UPDATE\" message and the rest of that operation are not sent"), 1);
    EXPECT_EQ (countOf (log, "\"Light FX\" message and the rest of that operation are not sent"), 1);
}
