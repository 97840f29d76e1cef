/*
 * Checks how the track strip lays out its tabs, offers its track menu, reports selection and
 * stores edited names. A small fixture ties a project to a list and collects the indices passed to
 * the selection callback. The tests drive the items directly, through their callbacks, labels and
 * mouse handler, and compare both the components and the project behind them. After a test changes
 * the project's tracks by hand, rebuild has to run before the items match the project again.
 */
#include "UiTestSupport.h"
#include "devices/brisel/lightfx/ui/TrackList.h"

using namespace Lumenstation;
using namespace UiTest;

namespace
{
    // A project of n tracks shown in a 34-pixel-high strip that records its callbacks.
    struct Strip
    {
        explicit Strip (int n)
        {
            for (int i = 0; i < n; ++i)
                project.addTrack ("Track " + juce::String (i + 1));
            list.project = &project;
            // The width of 10 is only a starting value: rebuild replaces it with the preferred
            // width, 200 for one track.
            list.setSize (10, 34);
            // The callback is set before rebuild, so a selection reported while building would
            // also land in the vector. It captures this, so a Strip must not be moved or copied.
            list.onSelect = [this] (int i) { selected.push_back (i); };
            list.rebuild();
        }

        // Declared before the list, which keeps its address, so that it is destroyed after the
        // list.
        Brisel::Project project { nullptr };
        BriselTrackListContent list;
        std::vector<int> selected;
    };

    // Looks through the top level of the menu only. An id that is not there records a test
    // failure, so the false returned then cannot pass for a disabled item.
    bool menuItemEnabled (const juce::PopupMenu& menu, int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == id)
                return it.getItem().isEnabled;
        ADD_FAILURE() << "no item " << id;
        return false;
    }
}

TEST (BriselTrackList, WidthsAndLayout)
{
    BriselTrackListContent none;
    EXPECT_EQ (none.preferredWidth(), 44);

    Strip one (1);
    EXPECT_EQ (one.list.preferredWidth(), 200);
    EXPECT_EQ (one.list.getWidth(), 200);
    EXPECT_FALSE (one.list.items[0]->canDelete);

    Strip two (2);
    // Each track adds 156 pixels, a 150-pixel tab and a 6-pixel gap, to the 44 of an empty list:
    // 44 + 2 * 156 = 356.
    EXPECT_EQ (two.list.preferredWidth(), 356);
    EXPECT_EQ (two.list.items[0]->getBounds(), juce::Rectangle<int> (6, 6, 150, 28));
    EXPECT_EQ (two.list.items[1]->getBounds(), juce::Rectangle<int> (162, 6, 150, 28));
    EXPECT_EQ (two.list.addButton.getBounds(), juce::Rectangle<int> (322, 5, 24, 24));
    EXPECT_TRUE (two.list.items[1]->canDelete);

    const auto& item = *two.list.items[0];
    EXPECT_EQ (item.enabledToggle.getBounds(), juce::Rectangle<int> (8, 3, 28, 25));
    EXPECT_EQ (item.nameLabel.getBounds(), juce::Rectangle<int> (40, 3, 102, 25));
}

TEST (BriselTrackList, MenuOffersCutAndDeleteOnlyWithMoreThanOneTrack)
{
    Strip one (1), two (2);
    const auto single = one.list.items[0]->buildTrackMenu();
    const auto several = two.list.items[0]->buildTrackMenu();
    for (int id = 1; id <= 9; ++id)
    {
        // Cut and Delete would leave the project without a track, so these two ids depend on the
        // track count.
        const bool deletes = id == 1 || id == 7;
        EXPECT_EQ (menuItemEnabled (single, id), ! deletes) << id;
        EXPECT_TRUE (menuItemEnabled (several, id)) << id;
    }
    const juce::StringArray texts { "Cut", "Copy", "Duplicate", "Paste", "Replace", "Rename", "Delete", "Import", "Export" };
    for (int id = 1; id <= 9; ++id)
        EXPECT_EQ (BriselTrackItem::menuItemText (id), texts[id - 1]);
    EXPECT_EQ (BriselTrackItem::menuItemText (0), juce::String());
}

TEST (BriselTrackList, SelectionTogglesAndStaleCallbacks)
{
    Strip s (3);
    EXPECT_TRUE (s.list.items[0]->selected);

    // The toggle of an unselected track changes only its flag.
    s.list.items[2]->enabledToggle.setToggleState (false, juce::dontSendNotification);
    // dontSendNotification keeps the button silent, so the handler is called by hand.
    s.list.items[2]->enabledToggle.onClick();
    EXPECT_FALSE (s.project.tracks[2]->enabled);
    EXPECT_TRUE (s.list.items[0]->selected);
    EXPECT_TRUE (s.selected.empty());

    // A click selects and reports the track.
    s.list.items[1]->mouseDown (mouseAt (*s.list.items[1], { 50, 10 }));
    EXPECT_EQ (s.selected, std::vector<int> { 1 });
    EXPECT_TRUE (s.list.items[1]->selected);
    EXPECT_FALSE (s.list.items[0]->selected);
    EXPECT_EQ (s.list.items[1]->nameLabel.findColour (juce::Label::textColourId).getARGB(), 0xFFFFB608u);
    EXPECT_EQ (s.list.items[0]->nameLabel.findColour (juce::Label::textColourId).getARGB(), 0xFFFFFFFFu);

    // A rebuild after tracks went away selects the last track.
    s.list.setSelectedIndex (2);
    auto* oldItem = s.list.items[2].get();
    // A copy of the callback, because the item that owns it may be gone after the rebuild.
    auto stale = oldItem->onNameEdited;
    s.project.tracks.pop_back();
    s.project.tracks.pop_back();
    s.list.rebuild();
    // Three tracks less two leave one, so the selected index 2 falls back to 0.
    EXPECT_EQ (s.list.selectedIndex, 0);
    EXPECT_TRUE (s.list.items[0]->selected);
    EXPECT_FALSE (s.list.items[0]->canDelete);
    stale ("Gone");                       // its index no longer names a track
    EXPECT_EQ (s.project.tracks[0]->name, "Track 1");

    // Only the selected tab is painted, in the chain area's colour.
    auto& item = *s.list.items[0];
    EXPECT_EQ (paintedImage (item).getPixelAt (2, 20).getARGB(), 0xFF505050u);
    item.setSelected (false);
    // The image starts out transparent, so an alpha of 0 means that nothing was painted at this
    // point.
    EXPECT_EQ (paintedImage (item).getPixelAt (2, 20).getAlpha(), 0);
}

TEST (BriselTrackList, EditedNamesAreCutTrimmedAndStored)
{
    const std::pair<const char*, const char*> cases[] = {
        { "   Lights   ", "Lights" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST" },
        { "Eighteen letters    tail", "Eighteen letters" },   // cut first, then trimmed,
        { "     ", "New Track" },
        { "", "New Track" },
    };
    // The limit is 20 characters. "Eighteen letters" has 16, so the cut keeps its four following
    // spaces and the trim then removes them; trimming first would leave them at the end.
    for (auto [typed, stored] : cases)
        EXPECT_EQ (BriselTrackItem::cleanName (typed), juce::String (stored)) << typed;

    Strip s (2);
    // The synchronous notification runs the label's edit path before setText returns, and the
    // cleaned name is also written back to the label.
    s.list.items[1]->nameLabel.setText ("  Lights  ", juce::sendNotificationSync);
    EXPECT_EQ (s.project.tracks[1]->name, "Lights");
    EXPECT_EQ (s.list.items[1]->nameLabel.getText(), "Lights");
}
