/*
 * Checks the popup menus of the light effects page and its chain editor, and the edits their items
 * lead to. A MenuPicker takes the place of the real popup, so a test opens a menu, picks an item
 * by its text, and the text travels through the component's callback to an edit on a chain. Copy
 * and Mute act at once, while edits that add, remove or swap operations are posted and need
 * runPosted before their result can be checked. The operation and chain clipboards are shared by
 * the whole process, so tests that use them run on a fixture that empties both.
 */
#include "UiTestSupport.h"
#include "devices/brisel/lightfx/engine/ContainerOperations.h"
#include "devices/brisel/lightfx/engine/LightEffectFiles.h"
#include "devices/brisel/lightfx/engine/LightEffectJson.h"
#include "devices/brisel/lightfx/engine/OperationCatalogue.h"
#include "devices/brisel/lightfx/engine/ShapeOperations.h"
#include "devices/brisel/lightfx/ui/BriselLightEffects.h"
#include "devices/brisel/lightfx/ui/DeviceMenus.h"
#include "platform/ScriptedDialogLayer.h"

using namespace Lumenstation;
using namespace Lumenstation::Brisel;
using namespace UiTest;

namespace
{
    // Runs the message loop for 20 ms so that posted edits take place. Checks placed before this
    // call see the chain as it was when the menu callback returned; checks after it see the edited
    // chain.
    void runPosted() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    /** Each item as "id text", "(id text)" when disabled, "-" for a separator; submenus as
        "name:" followed by their items. */
    juce::StringArray describe (const juce::PopupMenu& menu)
    {
        juce::StringArray lines;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                lines.add ("-");
            else if (item.subMenu != nullptr)
            {
                lines.add (item.text + ":");
                // A submenu's lines are appended flat with no closing mark, so a parent item that
                // followed a submenu would read as if it belonged to it. The add menu has nothing
                // but submenus at its top level, which keeps its listing unambiguous.
                lines.addArray (describe (*item.subMenu));
            }
            else
            {
                // The text form has no sign for a tick, so a ticked item is reported here instead
                // of passing unseen.
                EXPECT_FALSE (item.isTicked) << item.text;
                const auto text = juce::String (item.itemID) + " " + item.text;
                lines.add (item.isEnabled ? text : "(" + text + ")");
            }
        }
        return lines;
    }

    /** Stands in for the popup: records the shown menu and lets the test pick an item later. */
    struct MenuPicker
    {
        // Swaps the process-wide presenter for one that captures this object. The picker must
        // therefore stay in place while it is installed, and the destructor has to put the saved
        // presenter back, or later menus would call into a dead object.
        MenuPicker()
        {
            saved = menuPresenter();
            menuPresenter() = [this] (const juce::PopupMenu& m, const juce::PopupMenu::Options& o, std::function<void (int)> done)
            {
                // The menu is copied because the caller's own menu may be gone by the time the
                // test picks from it.
                menu = m;
                area = o.getTargetScreenArea();
                result = std::move (done);
                ++shown;
            };
        }
        ~MenuPicker() { menuPresenter() = saved; }

        // Searches submenus as well and skips the entries that merely open one, so a submenu title
        // cannot be picked by mistake. The first matching text wins, and its id is sent on as if
        // the user had clicked it. A missing text fails the test and leaves the callback waiting.
        void pick (const juce::String& text)
        {
            for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
                if (it.getItem().text == text && it.getItem().subMenu == nullptr)
                    return answer (it.getItem().itemID);
            ADD_FAILURE() << "no item " << text;
        }
        void answer (int id)
        {
            // The stored callback is emptied before it runs. A second answer to the same popup
            // then fails the assertion, and a callback that opens another menu can store its new
            // one without it being overwritten.
            auto done = std::exchange (result, nullptr);
            ASSERT_TRUE (done != nullptr);
            done (id);
        }

        MenuPresenter saved;
        juce::PopupMenu menu;
        juce::Rectangle<int> area;
        std::function<void (int)> result;
        int shown = 0;
    };

    // Empties both clipboards before and after a test. Clearing beforehand lets tests rely on an
    // empty clipboard at their start; clearing afterwards keeps copied operations from outliving
    // the test that made them.
    struct Clipboards : ::testing::Test
    {
        void SetUp() override
        {
            deviceClipboard().reset();
            chainClipboard() = juce::var();
        }
        void TearDown() override { SetUp(); }
    };

    /** The operations a strip shows, by their controls' names. */
    juce::StringArray stripOf (const ChainContent& content)
    {
        juce::StringArray names;
        for (auto& control : content.controls)
            names.add (control->name);
        return names;
    }

    // True when every operation points back to this chain and holds its own position in it. An
    // insertion or removal in the middle has to renumber the operations behind it for this to
    // hold. An empty chain passes.
    bool wiredInto (const Chain& chain)
    {
        for (size_t i = 0; i < chain.devices.size(); ++i)
            if (chain.devices[i]->chain != &chain || chain.devices[i]->index != (int) i)
                return false;
        return true;
    }
}

TEST (DeviceMenus, ItemsIdsSeparatorsAndMuteLabel)
{
    const juce::StringArray deviceMenu { "1 Cut", "2 Copy", "3 Duplicate", "4 Paste", "5 Replace", "-", "6 Mute", "-",
                                         "7 Group", "8 Multi", "9 Choke", "-", "10 Import", "11 Export" };
    EXPECT_EQ (describe (buildDeviceMenu (false)), deviceMenu);
    auto unmute = deviceMenu;
    // Position 6 in the list is the mute entry: five items and one separator come before it.
    // Separators take no id, so the entry's id is 6 too.
    unmute.set (6, "6 Unmute");
    EXPECT_EQ (describe (buildDeviceMenu (true)), unmute);

    // The chain menu has no container items, so Import and Export are 7 and 8 here but 10 and 11
    // in the operation menu. An id means something only together with the menu it came from.
    EXPECT_EQ (describe (buildChainMenu (false)),
               juce::StringArray ({ "1 Cut", "2 Copy", "3 Duplicate", "4 Paste", "5 Replace", "-", "6 Mute", "-", "7 Import", "8 Export" }));
    // A Choke's single chain cannot be cut or duplicated.
    EXPECT_EQ (describe (buildChainMenu (true, true)),
               juce::StringArray ({ "(1 Cut)", "2 Copy", "(3 Duplicate)", "4 Paste", "5 Replace", "-", "6 Unmute", "-", "7 Import", "8 Export" }));

    // Results are read by text; disabled items, dismissals and unknown ids read as nothing.
    EXPECT_EQ (menuItemText (buildDeviceMenu (true), 6), "Unmute");
    // 0 is what a popup reports when it is dismissed, and 12 is one past Export, the last id of
    // the operation menu.
    for (int id : { 0, -1, 12 })
        EXPECT_EQ (menuItemText (buildDeviceMenu (false), id), juce::String()) << id;
    // Id 1 exists here as Cut, but it is disabled in the single-chain form, so it reads as empty
    // just like an unknown id.
    EXPECT_EQ (menuItemText (buildChainMenu (false, true), 1), juce::String());
}

TEST (DeviceMenus, AddMenuOffersTwentyThreeKindsWithoutOutput)
{
    // Ids run on from one submenu to the next, 1 to 23, so a single number identifies the choice
    // without naming its submenu.
    EXPECT_EQ (describe (buildAddDeviceMenu()),
               juce::StringArray ({ "Containers:", "1 Group", "2 Multi", "3 Choke",
                                    "Filters:", "4 Macro Filter", "5 Key Filter", "6 Color Filter", "7 Layer Filter",
                                    "Timing:", "8 Delay", "9 Hold", "10 Loop",
                                    "Shape:", "11 Move", "12 Copy", "13 Pattern",
                                    "Transform:", "14 Flip", "15 Rotate", "16 Layer",
                                    "Color:", "17 Paint", "18 Tone", "19 Fade",
                                    "Utilities:", "20 Preview", "21 Switch", "22 Clear", "23 Refresh" }));

    // The chosen name arrives only while the component that opened the menu exists.
    MenuPicker picker;
    juce::StringArray chosen;
    auto target = std::make_unique<juce::Component>();
    // The menu is opened three times: once answered with an item, once dismissed, and once
    // answered after its target is deleted. Only the first may reach the callback.
    ChainEditor::showAddDeviceMenuFor (*target, [&] (const juce::String& name) { chosen.add (name); });
    picker.pick ("Refresh");
    ChainEditor::showAddDeviceMenuFor (*target, [&] (const juce::String& name) { chosen.add (name); });
    picker.answer (0);
    ChainEditor::showAddDeviceMenuFor (*target, [&] (const juce::String& name) { chosen.add (name); });
    // The picker still holds the popup's callback at this point, so picking Group really calls it.
    // The name must be dropped because the target component is gone.
    target.reset();
    picker.pick ("Group");
    EXPECT_EQ (chosen, juce::StringArray ({ "Refresh" }));
}

TEST (DeviceMenus, ContextMenusReportTheChosenTextWhileTheirComponentExists)
{
    MenuPicker picker;
    juce::StringArray chosen;
    auto control = std::make_unique<DeviceControl> ("Delay");
    control->setSize (160, 120);
    control->onMenuItem = [&] (const juce::String& text) { chosen.add (text); };
    // The control's muted flag decides the label, so the menu opened next offers Unmute.
    control->setMuted (true);

    control->showMenu ({ 300, 200 });
    // The point given to showMenu becomes a one-pixel target area at the same coordinates.
    EXPECT_EQ (picker.area, juce::Rectangle<int> (300, 200, 1, 1));
    EXPECT_EQ (menuItemText (picker.menu, 6), "Unmute");
    picker.pick ("Unmute");
    control->showMenu ({ 0, 0 });
    picker.answer (0);
    control->showMenu ({ 0, 0 });
    // Deleting the control between opening and picking imitates a row rebuilt under an open popup.
    // The late answer must not touch the deleted control or its onMenuItem.
    control.reset();
    picker.pick ("Cut");
    EXPECT_EQ (chosen, juce::StringArray ({ "Unmute" }));

    auto item = std::make_unique<ChainListItem> ("Chain 1");
    item->setSize (120, 30);
    item->onMenuItem = [&] (const juce::String& text) { chosen.add (text); };
    item->showMenu ({ 40, 15 });
    // Three menus came from the control and one from the list item, which makes four.
    ASSERT_EQ (picker.shown, 4);
    // Id 8 is Export in the chain menu but Multi in the operation menu, so this shows that a list
    // item opens the chain menu.
    EXPECT_EQ (menuItemText (picker.menu, 8), "Export");
    picker.pick ("Paste");
    item->showMenu ({ 0, 0 });
    item.reset();
    picker.pick ("Copy");
    EXPECT_EQ (chosen, juce::StringArray ({ "Unmute", "Paste" }));
}

TEST_F (Clipboards, CopiedOperationOutlivesItsTrackAndPastesAsFreshClonesIntoAnInnerChain)
{
    BriselLightEffects page (nullptr, nullptr, std::make_unique<ManualLightClock>());
    auto& project = page.getProject();
    // Mode 2 and the bypass flag are the settings looked for in the pasted clones below.
    project.tracks[0]->chain->add (std::make_unique<Flip> (2, true));
    project.addTrack ("Two");
    auto group = std::make_unique<Group>();
    group->add (chainOf ({ "Rotate" }));
    project.tracks[1]->chain->add (std::move (group));
    page.refreshChainView();

    page.handleDeviceMenu (0, "Copy");
    // Destroys the operation that was copied. What is pasted later can then come only from the
    // clipboard's own copy.
    page.removeDevice (0);
    ASSERT_TRUE (project.tracks[0]->chain->devices.empty());
    page.selectedTrackIndex = 1;
    page.refreshChainView();

    auto& inner = *static_cast<Group&> (*project.tracks[1]->chain->devices[0]).chains[0];
    // Both pastes go in directly after Rotate at index 0, so the second clone lands in front of
    // the first. Comparing the clones with each other and with the clipboard's operation shows
    // that a paste hands out a new object and leaves the clipboard filled.
    pasteDeviceAfter (&inner, 0);
    pasteDeviceAfter (&inner, 0);
    ASSERT_EQ (namesIn (inner), juce::StringArray ({ "Rotate", "Flip", "Flip" }));
    EXPECT_NE (inner.devices[1].get(), inner.devices[2].get());
    EXPECT_NE (inner.devices[1].get(), deviceClipboard().get());
    EXPECT_TRUE (wiredInto (inner));
    // A clone has to take on the params of the chain that receives it, since the operation it came
    // from lived in another track.
    EXPECT_EQ (inner.devices[1]->params, inner.params);
    for (int i : { 1, 2 })
    {
        auto& flip = static_cast<Flip&> (*inner.devices[(size_t) i]);
        EXPECT_EQ (flip.mode, 2);
        EXPECT_TRUE (flip.bypass);
    }

    // A paste past the end appends; a negative index or a missing chain is ignored.
    pasteDeviceAfter (&inner, 99);
    pasteDeviceAfter (&inner, -1);
    pasteDeviceAfter (nullptr, 0);
    // Three operations plus the one appended for index 99; the calls with -1 and with no chain add
    // nothing.
    EXPECT_EQ (inner.devices.size(), 4u);
}

TEST_F (Clipboards, OperationEditsOnAChain)
{
    // Duplicate at the end appends a copy of the operation itself.
    auto chain = chainOf ({ "Delay", "Flip" });
    // Set before duplicating, so that the check on the copy shows settings travel with it and not
    // just the type.
    static_cast<Flip&> (*chain->devices[1]).mode = 3;
    duplicateChainDevice (chain.get(), 1);
    ASSERT_EQ (namesIn (*chain), juce::StringArray ({ "Delay", "Flip", "Flip" }));
    EXPECT_EQ (static_cast<Flip&> (*chain->devices[2]).mode, 3);
    EXPECT_NE (chain->devices[1].get(), chain->devices[2].get());

    // Empty clipboard: Paste and Replace change nothing.
    pasteDeviceAfter (chain.get(), 0);
    replaceDeviceWithClipboard (chain.get(), 0);
    EXPECT_EQ (namesIn (*chain), juce::StringArray ({ "Delay", "Flip", "Flip" }));

    // Cut moves the operation to the clipboard; Replace puts a clone of it in another's slot.
    chain->devices[0]->enabled = false;
    // The muted Delay leaves index 0 and both Flips move down by one, so the Replace below aims at
    // index 1, the last slot.
    cutDevice (chain.get(), 0);
    EXPECT_EQ (namesIn (*chain), juce::StringArray ({ "Flip", "Flip" }));
    ASSERT_NE (deviceClipboard(), nullptr);
    EXPECT_EQ (deviceClipboard()->typeId, "delay");
    EXPECT_FALSE (deviceClipboard()->enabled);
    replaceDeviceWithClipboard (chain.get(), 1);
    EXPECT_EQ (namesIn (*chain), juce::StringArray ({ "Flip", "Delay" }));
    // The clone keeps the muted state that the operation had when it was cut.
    EXPECT_FALSE (chain->devices[1]->enabled);
    EXPECT_NE (chain->devices[1].get(), deviceClipboard().get());
    EXPECT_TRUE (wiredInto (*chain));

    // Indexes outside the chain are ignored by every edit.
    for (int index : { -1, 2 })
    {
        cutDevice (chain.get(), index);
        duplicateChainDevice (chain.get(), index);
        replaceDeviceWithClipboard (chain.get(), index);
        wrapDeviceInContainer (chain.get(), index, "group");
    }
    EXPECT_EQ (namesIn (*chain), juce::StringArray ({ "Flip", "Delay" }));
}

TEST (DeviceMenus, WrapPutsTheOperationAloneIntoANewContainerInItsPlace)
{
    // The last entry is not a container type; the wrap then falls back to a group.
    for (const juce::String type : { "multi", "group", "choke", "other" })
    {
        SCOPED_TRACE (type);
        auto chain = chainOf ({ "Delay", "Flip" });
        // The raw pointer stays usable after the wrap only because ownership of the operation
        // moves into the container. It is compared with the inner operation further down.
        auto* flip = chain->devices[1].get();
        flip->enabled = false;
        flip->collapsed = true;
        wrapDeviceInContainer (chain.get(), 1, type);

        ASSERT_EQ (chain->devices.size(), 2u);
        auto* container = chain->devices[1].get();
        EXPECT_EQ (container->typeId, type == "other" ? juce::String ("group") : type);
        // The mute stays on the wrapped operation. The new container and its inner chain both
        // start enabled.
        EXPECT_TRUE (container->enabled);
        EXPECT_TRUE (wiredInto (*chain));

        Chain* inner = nullptr;
        // A Choke holds one innerChain while a Group holds a list, so they are read differently. A
        // Multi is also a Group, goes through the second branch and gets its extra checks there.
        if (auto* choke = dynamic_cast<Choke*> (container))
        {
            EXPECT_EQ (choke->target, 1);
            inner = choke->innerChain.get();
        }
        else if (auto* group = dynamic_cast<Group*> (container))
        {
            ASSERT_EQ (group->chains.size(), 1u);
            inner = group->chains[0].get();
            if (auto* multi = dynamic_cast<Multi*> (group))
            {
                EXPECT_EQ (multi->mode, Multi::forward);
                EXPECT_TRUE (multi->preprocess->devices.empty());
            }
        }
        ASSERT_NE (inner, nullptr);
        EXPECT_TRUE (inner->enabled);
        // Both links have to be set: the chain points to the container that owns it, and the
        // operation points to its new chain instead of the outer one.
        EXPECT_EQ (inner->owner, container);
        ASSERT_EQ (inner->devices.size(), 1u);
        EXPECT_EQ (inner->devices[0].get(), flip);       // the operation itself, not a copy
        EXPECT_FALSE (flip->enabled);
        EXPECT_TRUE (flip->collapsed);
        EXPECT_EQ (flip->chain, inner);
    }
}

TEST_F (Clipboards, InnerChainsOfAGroupCopyThroughTheirJsonForm)
{
    Multi multi;
    multi.add (chainOf ({ "Flip" }));
    multi.add (chainOf ({ "Rotate", "Paint" }));
    auto& muted = *multi.chains[1];
    // The mute and the route key are set on the source so that the paste can be checked for
    // leaving both behind.
    muted.enabled = false;
    muted.routeKeys[5] = true;

    EXPECT_FALSE (performChainMenuAction (&multi, 0, "Paste"));     // nothing copied yet
    // The result says whether the group changed. Copy fills the clipboard but leaves the group
    // alone, so it returns false even when it succeeds.
    EXPECT_FALSE (performChainMenuAction (&multi, 1, "Copy"));
    EXPECT_TRUE (performChainMenuAction (&multi, 0, "Paste"));
    ASSERT_EQ (multi.chains.size(), 3u);
    // Pasting at index 0 puts the new chain in slot 1 and moves the copied one to slot 2. The
    // pasted chain has the same operations as new objects, but starts enabled and without route
    // key 5.
    auto& pasted = *multi.chains[1];
    EXPECT_EQ (namesIn (pasted), juce::StringArray ({ "Rotate", "Paint" }));
    EXPECT_TRUE (pasted.enabled);
    EXPECT_FALSE (pasted.routeKeys[5]);
    EXPECT_NE (pasted.devices[0].get(), multi.chains[2]->devices[0].get());
    EXPECT_EQ (pasted.owner, &multi);

    EXPECT_TRUE (performChainMenuAction (&multi, 2, "Unmute"));
    EXPECT_TRUE (multi.chains[2]->enabled);
    // Replace swaps the Flip chain in slot 0 for one built from the clipboard and keeps the count
    // at three; the new chain must also be given its owner.
    EXPECT_TRUE (performChainMenuAction (&multi, 0, "Replace"));
    EXPECT_EQ (namesIn (*multi.chains[0]), juce::StringArray ({ "Rotate", "Paint" }));
    EXPECT_EQ (multi.chains[0]->owner, &multi);
    EXPECT_TRUE (performChainMenuAction (&multi, 0, "Duplicate"));
    EXPECT_TRUE (performChainMenuAction (&multi, 2, "Cut"));
    // Duplicate raises the three chains to four and Cut brings them back to three.
    EXPECT_EQ (multi.chains.size(), 3u);

    // Index 3 is one past the last chain, -1 lies before the first, and Rename is not a menu item.
    // The count after these calls shows that nothing was edited.
    for (const auto& [index, item] : std::vector<std::pair<int, juce::String>> { { 3, "Copy" }, { -1, "Cut" }, { 0, "Rename" } })
        EXPECT_FALSE (performChainMenuAction (&multi, index, item)) << item;
    EXPECT_FALSE (performChainMenuAction (nullptr, 0, "Cut"));
    EXPECT_EQ (multi.chains.size(), 3u);
}

TEST_F (Clipboards, ChokePasteReplacesItsOnlyChainAndCutOrDuplicateDoNothing)
{
    // The clipboard takes the written form of the chain, not the chain itself, so the temporary
    // can be destroyed at the end of this statement.
    chainClipboard() = writeChain (chainOf ({ "Paint", "Fade" }).get());
    // With a single slot there is no place after the chain to paste into, so Paste and Replace
    // must give the same result.
    for (const juce::String item : { "Paste", "Replace" })
    {
        Choke choke (2, chainOf ({ "Flip" }));
        auto* before = choke.innerChain.get();
        for (const juce::String refused : { "Cut", "Duplicate" })
            EXPECT_FALSE (performSingleChainMenuAction (&choke, refused));
        // Comparing the pointer shows that the refused items left the very same chain object in
        // place, not an equal one.
        EXPECT_EQ (choke.innerChain.get(), before);

        EXPECT_TRUE (performSingleChainMenuAction (&choke, item)) << item;
        EXPECT_EQ (namesIn (*choke.innerChain), juce::StringArray ({ "Paint", "Fade" }));
        EXPECT_EQ (choke.innerChain->owner, &choke);
        EXPECT_TRUE (wiredInto (*choke.innerChain));
    }

    Choke choke;
    EXPECT_TRUE (performSingleChainMenuAction (&choke, "Mute"));
    EXPECT_FALSE (choke.innerChain->enabled);
    // A plain string cannot be read as a chain, so Paste has to report no change.
    chainClipboard() = juce::var ("not a chain");
    EXPECT_FALSE (performSingleChainMenuAction (&choke, "Paste"));
    EXPECT_FALSE (performSingleChainMenuAction (nullptr, "Copy"));
}

TEST_F (Clipboards, ChainEditorAppliesCopyAndMuteAtOnceAndPostsStructuralItems)
{
    auto chain = chainOf ({ "Delay" });
    ChainEditor editor (chain.get());
    editor.setSize (600, 200);
    int changes = 0;
    editor.onChanged = [&] { ++changes; };

    MenuPicker picker;
    // No runPosted follows this pick: the mute must show in the operation and on its control as
    // soon as the callback returns.
    editor.content.controls[0]->showMenu ({ 10, 10 });
    picker.pick ("Mute");
    EXPECT_FALSE (chain->devices[0]->enabled);
    EXPECT_TRUE (editor.content.controls[0]->muted);
    editor.handleDeviceMenu (0, "Copy");
    EXPECT_NE (deviceClipboard(), nullptr);
    // Mute and Copy do not call onChanged; the counter first moves with the posted Cut below.
    EXPECT_EQ (changes, 0);

    // Cut the only operation: nothing happens inside the menu's callback, the control survives
    // it; afterwards the chain is empty and the editor shows its centred add button.
    juce::Component::SafePointer<DeviceControl> control (editor.content.controls[0].get());
    control->showMenu ({ 10, 10 });
    picker.pick ("Cut");
    EXPECT_NE (control, nullptr);
    EXPECT_EQ (chain->devices.size(), 1u);
    runPosted();
    EXPECT_EQ (control, nullptr);
    EXPECT_TRUE (chain->devices.empty());
    ASSERT_NE (deviceClipboard(), nullptr);
    EXPECT_EQ (deviceClipboard()->typeId, "delay");
    // The operation was muted earlier in this test, and the cut carries that state to the
    // clipboard.
    EXPECT_FALSE (deviceClipboard()->enabled);
    EXPECT_TRUE (editor.addButton.isVisible());
    EXPECT_FALSE (editor.viewport.isVisible());
    // The 24 by 24 button is centred in the 600 by 200 editor: (600 - 24) / 2 = 288 and (200 - 24)
    // / 2 = 88.
    EXPECT_EQ (editor.addButton.getBounds(), juce::Rectangle<int> (288, 88, 24, 24));
    EXPECT_EQ (changes, 1);

    // An unknown text neither edits nor reports a change.
    chain->add (createDevice ("Flip"));
    // The operation was added to the chain directly, so the editor has to be told to rebuild its
    // strip.
    editor.refresh();
    editor.handleDeviceMenu (0, "Rename");
    runPosted();
    EXPECT_EQ (changes, 1);

    // An editor deleted while its edit is pending: the edit is dropped.
    auto doomed = std::make_unique<ChainEditor> (chain.get());
    doomed->handleDeviceMenu (0, "Duplicate");
    // The chain outlives the editor, so a Duplicate that still ran would show up as a second Flip.
    doomed.reset();
    runPosted();
    EXPECT_EQ (namesIn (*chain), juce::StringArray ({ "Flip" }));
}

TEST_F (Clipboards, PagePostsStructuralItemsAndSurvivesItsControlsGoingFirst)
{
    auto page = std::make_unique<BriselLightEffects> (nullptr, nullptr, std::make_unique<ManualLightClock>());
    page->setSize (800, 500);
    // This reference points into the page's project, so it must not be used once the page is reset
    // at the end.
    auto& chain = *page->selectedChain();
    chain.add (createDevice ("Delay"));
    chain.add (createDevice ("Flip"));
    page->refreshChainView();

    MenuPicker picker;
    // Control 1 belongs to the Flip; the pointer is used to follow its deletion through the
    // rebuild below.
    juce::Component::SafePointer<DeviceControl> control (page->chainContent.controls[1].get());
    control->showMenu ({ 5, 5 });
    picker.pick ("Mute");
    EXPECT_FALSE (chain.devices[1]->enabled);
    EXPECT_TRUE (control->muted);

    control->showMenu ({ 5, 5 });
    picker.pick ("Multi");
    EXPECT_NE (control, nullptr);                      // not deleted inside its own callback
    EXPECT_EQ (namesIn (chain), juce::StringArray ({ "Delay", "Flip" }));
    // The row is rebuilt (the control deleted) before the pending edit runs.
    page->refreshChainView();
    EXPECT_EQ (control, nullptr);
    runPosted();
    // The wrap still reaches the Flip although the control whose menu asked for it was deleted
    // first, so a posted edit must not depend on that control.
    EXPECT_EQ (namesIn (chain), juce::StringArray ({ "Delay", "Multi" }));
    EXPECT_EQ (page->chainContent.controls.size(), 2u);

    page->handleDeviceMenu (0, "Duplicate");
    // Index 2 is outside the two operations present at this call, but would be valid once the
    // first Duplicate has run and made three. The expected row has no second Multi, so the index
    // must be judged when the item is handled, not when the posted edit runs.
    page->handleDeviceMenu (2, "Duplicate");           // outside the chain: ignored
    runPosted();
    EXPECT_EQ (namesIn (chain), juce::StringArray ({ "Delay", "Delay", "Multi" }));

    // The page deleted while an edit is pending.
    page->handleDeviceMenu (0, "Cut");
    page.reset();
    runPosted();
    // Nothing was copied earlier in this test, so an empty clipboard shows that the pending Cut
    // was dropped along with the page.
    EXPECT_EQ (deviceClipboard(), nullptr);
}

// Import on an operation's menu, on the page and in a chain editor: the strip keeps showing the
// chain while the file chooser is open. An Import that gives no operation (cancelled, or a file
// that is refused) leaves the chain as it was, and the page does not even rebuild its row; an
// accepted file's operation comes in after the one whose menu was used. The chain editor
// refreshes and reports a change after every posted menu edit, this one included.
TEST_F (Clipboards, ImportKeepsTheStripWhileTheChooserIsOpenAndChangesNothingWithoutAnOperation)
{
    juce::TemporaryFile operationFile (".briseldev"), otherFile (".briseldev");
    ASSERT_TRUE (writeLightFile (operationFile.getFile(), deviceFileContent (*createDevice ("Paint"))));
    // Well-formed JSON, but an array of numbers and not an operation, so the file can be read and
    // still has to be refused.
    ASSERT_TRUE (otherFile.getFile().replaceWithText ("[1, 2]"));

    ScriptedDialogLayer dialogs;
    MenuPicker picker;
    // One way the chooser can end: its answer, the operations expected afterwards, and the title
    // of the refusal box, or null when no box may appear.
    struct Case { const char* what; std::optional<juce::File> answer; juce::StringArray after; const char* refusal; };
    const Case cases[] {
        { "cancelled",     std::nullopt,               { "Delay", "Flip" },          nullptr },
        { "refused file",  otherFile.getFile(),        { "Delay", "Flip" },          "Cannot Import Effect" },
        { "accepted file", operationFile.getFile(),    { "Delay", "Paint", "Flip" }, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The chain starts with two operations, so a third in the expected list means that the
        // import went through.
        const bool imported = c.after.size() == 3;

        // What a strip shows at each box or chooser, and the Import through a control's menu.
        std::vector<juce::StringArray> shown;
        const auto importThroughMenu = [&] (ChainContent& content)
        {
            // Drops the requests and boxes of the previous run, so the counts checked below belong
            // to this import alone.
            dialogs.clear();
            dialogs.addChooserAnswer (c.answer);
            shown.clear();
            // Records the strip whenever a dialog is up. The first record is taken at the chooser;
            // a refused file adds its message box after that.
            dialogs.setWhileShown ([&] { shown.push_back (stripOf (content)); });
            content.controls[0]->showMenu ({ 5, 5 });
            // The menu belongs to the Delay at index 0, which is why an accepted Paint ends up
            // between Delay and Flip.
            picker.pick ("Import");
            runPosted();
            // The hook refers to a strip that goes away with the block that owns it, so it is
            // removed before the lambda returns.
            dialogs.setWhileShown (nullptr);

            const auto requests = dialogs.getChooserRequests();
            // A failed ASSERT leaves only this lambda; the checks that follow the call still run.
            ASSERT_EQ (requests.size(), 1u);
            EXPECT_EQ (requests[0].title, "Import Effect");
            ASSERT_FALSE (shown.empty());
            EXPECT_EQ (shown[0], juce::StringArray ({ "Delay", "Flip" }));   // while the chooser is open
            const auto boxes = dialogs.getMessageBoxes();
            ASSERT_EQ (boxes.size(), c.refusal != nullptr ? 1u : 0u);
            if (c.refusal != nullptr)
            {
                EXPECT_EQ (boxes[0].title, c.refusal);
            }
        };

        {
            SCOPED_TRACE ("page");
            BriselLightEffects page (nullptr, nullptr, std::make_unique<ManualLightClock>());
            page.setSize (800, 500);
            auto& chain = *page.selectedChain();
            chain.add (createDevice ("Delay"));
            chain.add (createDevice ("Flip"));
            page.refreshChainView();
            // Names alone cannot tell an untouched row from one rebuilt with the same operations.
            // The first control's survival can.
            juce::Component::SafePointer<DeviceControl> firstControl (page.chainContent.controls[0].get());

            importThroughMenu (page.chainContent);
            EXPECT_EQ (namesIn (chain), c.after);
            EXPECT_TRUE (wiredInto (chain));
            EXPECT_EQ (stripOf (page.chainContent), c.after);
            EXPECT_EQ (firstControl == nullptr, imported);   // the row is rebuilt only for an operation
        }
        {
            SCOPED_TRACE ("chain editor");
            auto chain = chainOf ({ "Delay", "Flip" });
            ChainEditor editor (chain.get());
            editor.setSize (600, 200);
            int changes = 0;
            editor.onChanged = [&] { ++changes; };

            importThroughMenu (editor.content);
            EXPECT_EQ (namesIn (*chain), c.after);
            EXPECT_TRUE (wiredInto (*chain));
            EXPECT_EQ (stripOf (editor.content), c.after);
            // Unlike the page, which keeps its row without an operation, the editor counts one
            // change in all three cases, cancelled and refused included.
            EXPECT_EQ (changes, 1);
        }
    }
}
