#include <gtest/gtest.h>

#include "platform/ChooserStart.h"
#include "platform/FileChooserWindow.h"
#include "platform/ScriptedDialogLayer.h"
#include "support/ScratchFolder.h"

using namespace Lumenstation;

namespace
{
    template <typename Type>
    Type* findChild (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* found = dynamic_cast<Type*> (child))
                return found;
            if (auto* deeper = findChild<Type> (*child))
                return deeper;
        }
        return nullptr;
    }
}

// A chooser starts where its caller means: in a folder, with no name proposed, or at a file, in
// its folder with its name proposed. A folder that does not exist (a documents folder that a new
// account lacks) is still a folder: the chooser shows the nearest folder above it that exists and
// proposes no name, where its own name would otherwise become the name of the file written. The
// program's own chooser window starts there too.
TEST (ChooserStart, StartsInTheFolderOrAtTheFileTheCallerMeans)
{
    ScratchFolder scratch ("chooser-start");
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto projects = scratch.get().getChildFile ("projects");
    ASSERT_TRUE (projects.createDirectory());
    const auto documents = scratch.get().getChildFile ("Documents");   // never made
    const auto notAFolder = scratch.get().getChildFile ("plain");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));

    struct Row
    {
        const char* what;
        ChooserStart start;
        juce::File folder;
        juce::String name;
    };
    const Row rows[] = {
        { "a folder", ChooserStart::inFolder (projects), projects, {} },
        { "a missing folder", ChooserStart::inFolder (documents), scratch.get(), {} },
        { "a missing folder two levels down", ChooserStart::inFolder (documents.getChildFile ("presets")), scratch.get(), {} },
        { "a folder's path that is a file", ChooserStart::inFolder (notAFolder), scratch.get(), {} },
        { "no place", ChooserStart::inFolder ({}), home, {} },
        { "a file", ChooserStart::atFile (projects.getChildFile ("first.tarvik")), projects, "first.tarvik" },
        { "a file in a missing folder", ChooserStart::atFile (documents.getChildFile ("new.brisel")), scratch.get(), "new.brisel" },
    };

    ScriptedDialogLayer dialogs;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EXPECT_EQ (row.start.folderToShow(), row.folder);
        EXPECT_EQ (row.start.proposedName(), row.name);

        for (const auto kind : { FileChooserWindow::Kind::open, FileChooserWindow::Kind::save })
        {
            FileChooserWindow window ("Export Brisel Preset", row.start, "*.brisel", kind, dialogs);
            auto* browser = findChild<juce::FileBrowserComponent> (window);
            ASSERT_NE (browser, nullptr);
            juce::TextEditor* field = nullptr;   // the browser's file field, one of its own children
            for (auto* child : browser->getChildren())
                if (field == nullptr)
                    field = dynamic_cast<juce::TextEditor*> (child);
            ASSERT_NE (field, nullptr);
            EXPECT_EQ (browser->getRoot(), row.folder) << "the own chooser shows " << browser->getRoot().getFullPathName();
            EXPECT_EQ (field->getText(), row.name) << "the own chooser proposes \"" << field->getText() << "\"";
        }
    }
}
