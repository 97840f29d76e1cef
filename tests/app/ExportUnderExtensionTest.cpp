#include "ProgramWithDevice.h"
#include "devices/brisel/BriselCustomMode.h"
#include "devices/brisel/lightfx/ui/BriselLightEffects.h"
#include "devices/fennick/FennickSequencer.h"
#include "support/HangBound.h"

using namespace Lumenstation;
using test::as;

namespace
{
    struct ExportCase
    {
        const char* name;
        const char* preset;     // the emulated device
        int page;               // the device's page that exports
        const char* extension;  // what the export gives a name typed without it
        const char* title;      // the export's boxes
        ChooserStart (*start)(); // where its chooser starts
        bool writesTakenContent; // writes what it took before its chooser, also once the page went
        std::function<void (juce::Component& page, test::ProgramWithDevice&)> click;
        /** Whether what follows a written export happened (null where nothing follows). */
        std::function<bool (juce::Component& page)> followed;
    };

    void PrintTo (const ExportCase& c, std::ostream* os) { *os << c.name; }

    const ExportCase exportCases[] {
        { "BriselPreset", "Brisel", 0, ".brisel", "Export Brisel Preset", [] { return ChooserStart::inFolder (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)); }, false,
          [] (auto& p, auto&) { as<BriselCustomMode> (p).getToolbar().exportButton.triggerClick(); }, nullptr },
        // Another preset chosen with unsaved changes, and "Save" answered: the switch follows the export.
        { "BriselSaveBeforeSwitch", "Brisel", 0, ".brisel", "Export Brisel Preset", [] { return ChooserStart::inFolder (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)); }, false,
          [] (auto& p, auto& program)
          {
              auto& page = as<BriselCustomMode> (p);
              page.switchPreset (0);
              page.getToolbar().presetSelector.setSelectedItemIndex (0, juce::dontSendNotification);
              page.setUnsavedChanges (true);
              program.dialogs.addThreeButtonAnswer (1);
              page.getToolbar().presetSelector.setSelectedItemIndex (1, juce::sendNotificationSync);
          },
          [] (auto& p) { return as<BriselCustomMode> (p).getCurrentPreset() == 1; } },
        { "FennickProject", "Fennick", 1, ".fenseq", "Export project",
          [] { return ChooserStart::atFile (juce::File::getCurrentWorkingDirectory().getChildFile ("Fennick_Project1.fenseq")); }, false,
          [] (auto& p, auto&) { as<FennickSequencer> (p).getButton ("Export").triggerClick(); }, nullptr },
        { "LightEffect", "Brisel", 2, ".briseleff", "Export Light Effect", [] { return ChooserStart::inFolder (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)); }, true,
          [] (auto& p, auto&) { as<BriselLightEffects> (p).exportButton.triggerClick(); }, nullptr },
    };

    /** The bytes of a file; none for no file. */
    std::string bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        if (file.existsAsFile())
            file.loadFileAsData (bytes);
        return { static_cast<const char*> (bytes.getData()), bytes.getSize() };
    }
}

// An export gives the name the user typed its kind's extension after the chooser asked about that
// name: the chooser asked about "live", and "live.<ext>" is what would be written. When that file
// exists, the export asks before it is replaced and writes nothing on Cancel; when it does not,
// the export writes at once. A page that goes while the question is open (another firmware
// replaced it) writes nothing; what was taken before the chooser is written all the same.
struct ExportUnderExtension : ::testing::TestWithParam<ExportCase> {};

TEST_P (ExportUnderExtension, AnExistingFileOfTheFinalNameIsReplacedOnlyAfterTheUserAgrees)
{
    const auto& c = GetParam();
    test::ProgramWithDevice program (c.preset);
    ASSERT_TRUE (program.connectAndSync());
    program.manager().showPage (c.page);
    const juce::Component::SafePointer<juce::Component> page (program.current()->getPage (c.page));
    ASSERT_NE (page, nullptr);

    const std::string earlier ("an earlier export\n");
    std::string written;   // what the export writes where no file is in the way

    // The page goes last: nothing is asked of it afterwards.
    enum class Existing { none, replaced, kept, replacedAfterThePageWent };
    for (auto existing : { Existing::none, Existing::replaced, Existing::kept, Existing::replacedAfterThePageWent })
    {
        const char* what = existing == Existing::none ? "no file" : existing == Existing::replaced ? "Replace"
                         : existing == Existing::kept ? "Cancel" : "Replace once the page went";
        const auto folder = program.home.getFolder().getChildFile ("export-" + juce::String ((int) existing));
        ASSERT_TRUE (folder.createDirectory());
        const auto target = folder.getChildFile (juce::String ("live") + c.extension);
        if (existing != Existing::none)
        {
            ASSERT_TRUE (target.replaceWithData (earlier.data(), earlier.size()));
        }

        program.dialogs.clear();
        program.dialogs.addChooserAnswer (folder.getChildFile ("live"));
        if (existing != Existing::none)
            program.dialogs.addOkCancelAnswer (existing != Existing::kept);

        bool pageWent = false;
        if (existing == Existing::replacedAfterThePageWent)
            program.dialogs.setWhileShown ([&]
            {
                const auto boxes = program.dialogs.getMessageBoxes();
                if (boxes.empty() || boxes.back().title != c.title)
                    return;   // the box before the chooser, or the chooser
                program.dialogs.setWhileShown (nullptr);
                pageWent = program.replacePagesOfCurrent (page);
            });

        c.click (*page, program);
        // The chooser is asked at once, or once an earlier box's answer came; a question follows at once.
        ASSERT_TRUE (LumenTest::pumpUntil ([&] { return ! program.dialogs.getChooserRequests().empty(); })) << what;
        // In a folder (the documents folder, which the program's fresh home lacks) or at a file.
        const auto start = program.dialogs.getChooserRequests()[0].start;
        EXPECT_TRUE (start == c.start()) << what << ": the chooser starts " << (start.isFile() ? "at the file " : "in the folder ")
                                         << start.getPlace().getFullPathName();
        LumenTest::handOverPostedMessages();   // the question's answer

        // The export's boxes (not the three-button box before a switch): none, or the question.
        juce::StringArray boxes;
        for (const auto& box : program.dialogs.getMessageBoxes())
            if (box.middleButton.isEmpty())
                boxes.add (juce::String (box.icon == DialogLayer::Icon::warning ? "warning " : "other icon ") + box.title
                           + ": " + box.text + " [" + box.button + "|" + box.cancelButton + "]");
        const auto question = "warning " + juce::String (c.title) + ": live" + c.extension
                              + " already exists. Do you want to replace it? [Replace|Cancel]";
        EXPECT_EQ (boxes.joinIntoString ("\n"), existing == Existing::none ? juce::String() : question) << what;

        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << what << ": nothing else is written";
        if (existing == Existing::none)
        {
            written = bytesOf (target);
            ASSERT_FALSE (written.empty());
        }
        const auto now = bytesOf (target);
        const auto named = now == earlier ? "the earlier file" : now == written ? "the export" : "other bytes";
        const bool replaced = existing == Existing::none || existing == Existing::replaced
                              || (existing == Existing::replacedAfterThePageWent && c.writesTakenContent);
        EXPECT_STREQ (named, replaced ? "the export" : "the earlier file") << what;

        if (existing == Existing::replacedAfterThePageWent)
        {
            EXPECT_TRUE (pageWent);
        }
        else if (c.followed)
        {
            EXPECT_EQ (c.followed (*page), existing != Existing::kept) << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Pages, ExportUnderExtension, ::testing::ValuesIn (exportCases),
                          [] (const auto& info) { return std::string (info.param.name); });
