#include "ProgramWithDevice.h"
#include "devices/brisel/BriselCustomMode.h"
#include "devices/fennick/FennickSequencer.h"
#include "devices/quenta/QuentaTrellon.h"

using namespace Lumenstation;
using test::as;

namespace
{
    struct ChooserCase
    {
        const char* name;
        const char* preset;    // the emulated device
        int page;              // the device's page that asks for the file
        bool exports;          // a file to write (else one to read)
        std::function<void (juce::Component& page, test::ProgramWithDevice&)> click;
    };

    void PrintTo (const ChooserCase& c, std::ostream* os) { *os << c.name; }

    const ChooserCase chooserCases[] {
        { "QuentaImport",  "Quenta",  0, false, [] (auto& p, auto&) { as<QuentaTrellon> (p).getPresetControls().importButton.triggerClick(); } },
        { "QuentaExport",  "Quenta",  0, true,  [] (auto& p, auto&) { as<QuentaTrellon> (p).getPresetControls().exportButton.triggerClick(); } },
        { "BriselImport",  "Brisel",  0, false, [] (auto& p, auto&) { as<BriselCustomMode> (p).getToolbar().importButton.triggerClick(); } },
        { "BriselExport",  "Brisel",  0, true,  [] (auto& p, auto&) { as<BriselCustomMode> (p).getToolbar().exportButton.triggerClick(); } },
        // Another preset chosen with unsaved changes, and "Save" answered: the export's chooser.
        { "BriselSaveBeforeSwitch", "Brisel", 0, true, [] (auto& p, auto& program)
          {
              auto& page = as<BriselCustomMode> (p);
              page.setUnsavedChanges (true);
              program.dialogs.addThreeButtonAnswer (1);
              page.getToolbar().presetSelector.setSelectedItemIndex (page.getCurrentPreset() + 1, juce::sendNotificationSync);
          } },
        { "FennickImport", "Fennick", 1, false, [] (auto& p, auto&) { as<FennickSequencer> (p).getButton ("Import").triggerClick(); } },
        { "FennickExport", "Fennick", 1, true,  [] (auto& p, auto&) { as<FennickSequencer> (p).getButton ("Export").triggerClick(); } },
    };
}

// An import or export file chooser runs the message loop. When the device answers meanwhile with
// another firmware version, the page that asked is deleted (with its implementation where that
// is replaced). Once the chooser has closed nothing more is done for the page (the address
// sanitizer sees any use of it): no file is written, no box comes up, and the device is set up
// again as usual.
struct ChooserWhilePageGoes : ::testing::TestWithParam<ChooserCase> {};

TEST_P (ChooserWhilePageGoes, NothingRunsForTheDeletedPage)
{
    const auto& c = GetParam();
    test::ProgramWithDevice program (c.preset);
    ASSERT_TRUE (program.connectAndSync());
    auto* device = program.current();

    program.manager().showPage (c.page);
    auto* page = device->getPage (c.page);
    ASSERT_NE (page, nullptr);
    const juce::Component::SafePointer<juce::Component> askingPage (page);

    // The chosen file, in a folder of its own: a new one to write (under whatever extension the
    // page gives it), or one to read.
    const auto folder = program.home.getFolder().getChildFile ("chosen");
    ASSERT_TRUE (folder.createDirectory());
    const auto chosen = folder.getChildFile ("preset");
    if (! c.exports)
    {
        ASSERT_TRUE (chosen.replaceWithText ("no preset"));
    }
    program.dialogs.addChooserAnswer (chosen);

    bool pageWentWhileOpen = false;
    size_t boxesBefore = 0;
    program.dialogs.setWhileShown ([&]
    {
        if (program.dialogs.getChooserRequests().empty())
            return;   // a box before the chooser
        program.dialogs.setWhileShown (nullptr);
        boxesBefore = program.dialogs.getMessageBoxes().size();
        pageWentWhileOpen = program.replacePagesOfCurrent (askingPage);
    });

    c.click (*page, program);
    program.tickUntil ([&] { return ! program.dialogs.getChooserRequests().empty(); }, 20);

    ASSERT_EQ (program.dialogs.getChooserRequests().size(), 1u);
    EXPECT_TRUE (pageWentWhileOpen);
    EXPECT_EQ (program.dialogs.getMessageBoxes().size(), boxesBefore);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), c.exports ? 0 : 1);

    EXPECT_TRUE (program.connectAndSync());
    EXPECT_EQ (program.current(), device);
    EXPECT_NE (device->getPage (c.page), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Pages, ChooserWhilePageGoes, ::testing::ValuesIn (chooserCases),
                          [] (const auto& info) { return std::string (info.param.name); });
