/*
 * Operates the panels of operations that hold or route chains and compares the operation's data,
 * the panel's layout and the chain shown by the inner chain editor. A menu pick or a delete is
 * posted to the message queue instead of running inside the entry's callback, so a test has to run
 * the queue before it looks at the outcome. The clipboard and the menu presenter are global: tests
 * that paste fill the clipboard first, and MenuPicker puts the presenter back. Chains are told
 * apart by the layer number of their first device, which survives copying.
 */
#include "UiTestSupport.h"
#include "../LightTestSupport.h"
#include "devices/brisel/lightfx/engine/LightEffectJson.h"
#include "devices/brisel/lightfx/engine/OperationCatalogue.h"
#include "devices/brisel/lightfx/ui/ContainerEditors.h"
#include "devices/brisel/lightfx/ui/DeviceMenus.h"

using namespace Lumenstation::Brisel;
using namespace LightTest;

namespace
{
    // Lets the message loop run for 20 ms, which delivers what the panels have posted. Checks
    // placed before this call see the state from before the action.
    void runPosted() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    using Rect = juce::Rectangle<int>;
    using Size = std::pair<int, int>;

    juce::MouseEvent rightClickAt (juce::Component& c, juce::Point<int> p)
    {
        return { juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), juce::ModifierKeys::rightButtonModifier,
                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), p.toFloat(),
                 juce::Time::getCurrentTime(), 1, false };
    }

    /** Stands in for the popup while alive: records each menu shown and picks the item with
        the given text, as a user would. */
    struct MenuPicker
    {
        // Saves the current presenter before replacing it. The replacement captures this object,
        // so the picker must not be moved while it is installed, and pickers that overlap have to
        // end in reverse order.
        explicit MenuPicker (juce::String itemToPick) : pick (std::move (itemToPick))
        {
            saved = menuPresenter();
            menuPresenter() = [this] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&, std::function<void (int)> done)
            {
                shown.push_back (menu);
                // 0 is what a JUCE menu reports when it is dismissed, so a text that is not in the
                // menu acts like a click beside it. The answer is given before the presenter
                // returns, while a real popup answers later.
                int chosen = 0;
                for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                    if (it.getItem().text == pick)
                        chosen = it.getItem().itemID;
                done (chosen);
            };
        }
        ~MenuPicker() { menuPresenter() = saved; }

        juce::String pick;
        std::vector<juce::PopupMenu> shown;
        MenuPresenter saved;
    };

    Size sizeOf (const DeviceEditor& e) { return { e.preferredWidth(), e.preferredHeight() }; }

    /** A chain of one Layer on the given layer: tells chains apart after copies. */
    std::unique_ptr<Chain> layerChain (int layerNumber)
    {
        auto chain = std::make_unique<Chain>();
        chain->add (std::make_unique<Layer> (layerNumber));
        return chain;
    }

    // Gives -1 for an empty chain and for one whose first device is not a Layer, so neither can be
    // mistaken for a numbered chain.
    int layerOf (const Chain& chain)
    {
        if (chain.devices.empty())
            return -1;
        auto* l = dynamic_cast<Layer*> (chain.devices.front().get());
        return l != nullptr ? l->target : -1;
    }

    std::vector<int> layersIn (const Group& g)
    {
        std::vector<int> layers;
        for (auto& c : g.chains)
            layers.push_back (layerOf (*c));
        return layers;
    }

    /** A Group of chains on layers 1, 2, 3 ... and its panel, sized as its owner would. */
    struct GroupFixture
    {
        explicit GroupFixture (int chains)
        {
            for (int i = 1; i <= chains; ++i)
                group.add (layerChain (i));
            // The panel is created after the chains are in place, so it lists them from the start.
            // The callback is set after construction, so sizeChanges counts what happens from then
            // on.
            editor = std::make_unique<GroupEditor> (&group);
            editor->onSizeChanged = [this] { ++sizeChanges; };
            editor->setSize (editor->preferredWidth(), editor->preferredHeight());
        }

        // Selection takes effect inside the click, so unlike menu() this needs no run of the
        // queue.
        void select (int index)
        {
            editor->chainItems[(size_t) index]->onClick();
        }

        // Hands the item's text to the entry as if the popup had returned it, then runs the queue,
        // so the group and the list are up to date on return. The popup itself is skipped.
        void menu (int index, const juce::String& item)
        {
            editor->chainItems[(size_t) index]->onMenuItem (item);
            runPosted();
        }

        // Must stay ahead of the editor, which holds a pointer to it: members are destroyed in
        // reverse order, so the panel goes first.
        Group group;
        std::unique_ptr<GroupEditor> editor;
        int sizeChanges = 0;
    };
}

// Follows the panel from no chain to three. Empty, it is a plain 160 x 120 box with the add button
// at its centre, 68 + 12 = 80 across and 48 + 12 = 60 down. With a chain, the entries and the
// button form a column on the left and the chain editor stands to its right.
TEST (ContainerEditors, GroupSizesFollowItsChains)
{
    GroupFixture f (0);
    EXPECT_EQ (sizeOf (*f.editor), Size (160, 120));
    EXPECT_EQ (f.editor->addChainButton.getBounds(), Rect (68, 48, 24, 24));
    EXPECT_FALSE (f.editor->chainEditor.isVisible());

    // triggerClick posts the click, so the chain appears once the queue has run. The calls to
    // appendChain further down act at once.
    f.editor->addChainButton.triggerClick();
    runPosted();
    ASSERT_EQ (f.group.chains.size(), 1u);
    EXPECT_TRUE (f.group.chains[0]->enabled);
    EXPECT_EQ (f.editor->selectedChain, 0);
    EXPECT_EQ (f.group.selectedChainIndex, 0);
    EXPECT_TRUE (f.editor->chainItems[0]->selected);
    EXPECT_EQ (f.editor->chainItems[0]->label.getText(), "Chain 1");
    // The chain editor ends at 116 + 60 = 176, plus 14 makes 190. One entry and the button need 30
    // + 24 = 54, less than the editor's 56, so the editor sets the height: 56 + 8 = 64.
    EXPECT_EQ (sizeOf (*f.editor), Size (190, 64));
    EXPECT_EQ (f.editor->chainEditor.getBounds(), Rect (116, 4, 60, 56));
    EXPECT_EQ (f.editor->chainEditor.chain, f.group.chains[0].get());
    EXPECT_EQ (f.sizeChanges, 1);

    f.editor->appendChain();
    f.editor->appendChain();
    EXPECT_EQ (f.editor->selectedChain, 2);
    // Now the list is the taller part: three entries 30 apart and the button of 24 make 114. The
    // chain editor is stretched to match, and the panel becomes 114 + 8 = 122 high.
    EXPECT_EQ (sizeOf (*f.editor), Size (190, 122));
    EXPECT_EQ (f.editor->chainEditor.getBounds(), Rect (116, 4, 60, 114));
    EXPECT_EQ (f.editor->chainItems[2]->getBounds(), Rect (4, 64, 100, 26));
    EXPECT_EQ (f.editor->addChainButton.getBounds(), Rect (42, 94, 24, 24));

    // A relayout that finds the same size does not tell the owner.
    const int changes = f.sizeChanges;
    f.editor->updateLayout();
    EXPECT_EQ (f.sizeChanges, changes);
}

// The chosen index is stored in the Group and not just in the panel, because panels are thrown
// away and rebuilt. A clone carries the index along but must show its own chain, not the one of
// the original.
TEST (ContainerEditors, GroupSelectionLivesInTheOperation)
{
    GroupFixture f (3);
    f.select (1);
    EXPECT_EQ (f.group.selectedChainIndex, 1);
    EXPECT_EQ (f.editor->chainEditor.chain, f.group.chains[1].get());

    // A rebuilt panel and a panel of a clone show the same chain again.
    auto rebuilt = createDeviceEditor (&f.group);
    EXPECT_EQ (static_cast<GroupEditor&> (*rebuilt).chainEditor.chain, f.group.chains[1].get());
    auto copy = f.group.clone();
    auto copyPanel = createDeviceEditor (copy.get());
    auto& copyGroup = static_cast<Group&> (*copy);
    EXPECT_EQ (static_cast<GroupEditor&> (*copyPanel).chainEditor.chain, copyGroup.chains[1].get());

    // A stored selection past the end is limited to the last chain.
    Group stale;
    stale.add (layerChain (1));
    stale.selectedChainIndex = 5;
    GroupEditor panel (&stale);
    EXPECT_EQ (panel.selectedChain, 0);
    // The limited index is written back to the operation, so the panel and the Group agree again.
    EXPECT_EQ (stale.selectedChainIndex, 0);
}

TEST (ContainerEditors, GroupMenuResultsRebuildAndReselect)
{
    struct Case
    {
        const char* name;
        int chains, entry;
        std::vector<juce::String> items;
        std::vector<int> layers;
        int selected;
    };
    // A duplicate and a paste go in directly after the entry and become the selection: entry 1 of
    // { 1, 2, 3 } gives { 1, 2, 2, 3 } with index 2 selected. Cutting the last entry selects the
    // one before it, and a replaced chain keeps its index.
    const std::vector<Case> cases {
        { "duplicate the second", 3, 1, { "Duplicate" }, { 1, 2, 2, 3 }, 2 },
        { "paste after the second", 3, 1, { "Copy", "Paste" }, { 1, 2, 2, 3 }, 2 },
        { "cut the selected third", 3, 2, { "Cut" }, { 1, 2 }, 1 },
        { "replace the first", 2, 0, { "Replace" }, { 9, 2 }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The clipboard outlives a test, so each case starts it with a chain on layer 9. The
        // replace case takes that 9; in the paste case Copy overwrites it first, so the pasted
        // chain is on layer 2.
        chainClipboard() = writeChain (layerChain (9).get());
        GroupFixture f (c.chains);
        f.select (c.entry);
        for (const auto& item : c.items)
            f.menu (c.entry, item);

        EXPECT_EQ (layersIn (f.group), c.layers);
        EXPECT_EQ (f.editor->selectedChain, c.selected);
        EXPECT_EQ (f.group.selectedChainIndex, c.selected);
        ASSERT_EQ (f.editor->chainItems.size(), f.group.chains.size());
        // Names follow the place in the list, counted from 1, so four chains end with Chain 4
        // wherever the new one went in.
        EXPECT_EQ (f.editor->chainItems.back()->label.getText(), "Chain " + juce::String (c.layers.size()));
        EXPECT_EQ (f.editor->chainEditor.chain, f.group.chains[(size_t) c.selected].get());
    }
}

TEST (ContainerEditors, EntryContextMenuReachesTheGroup)
{
    GroupFixture f (2);
    MenuPicker picker ("Duplicate");
    auto& entry = *f.editor->chainItems[1];
    // Takes the whole way from the right-click through the menu presenter to the group, which the
    // other tests shorten by calling onMenuItem themselves.
    entry.mouseDown (rightClickAt (entry, { 30, 10 }));
    ASSERT_EQ (picker.shown.size(), 1u);
    runPosted();
    EXPECT_EQ (layersIn (f.group), (std::vector<int> { 1, 2, 2 }));
    EXPECT_EQ (f.editor->selectedChain, 2);
}

TEST (ContainerEditors, GroupMenuWithoutStructuralResultLeavesThePanel)
{
    GroupFixture f (2);
    chainClipboard() = juce::var();
    // Keeps the address of the entry: finding the same object afterwards shows that the list was
    // not rebuilt. Neither a paste from an empty clipboard nor a copy changes the chains, so
    // neither has a reason to rebuild.
    auto* firstEntry = f.editor->chainItems[0].get();
    f.menu (0, "Paste");        // empty clipboard
    f.menu (0, "Copy");
    EXPECT_EQ (f.editor->chainItems[0].get(), firstEntry);
    EXPECT_EQ (layersIn (f.group), (std::vector<int> { 1, 2 }));

    // Mute rebuilds the list with the entry's muted look.
    f.menu (1, "Mute");
    EXPECT_FALSE (f.group.chains[1]->enabled);
    EXPECT_TRUE (f.editor->chainItems[1]->muted);
    EXPECT_EQ (f.editor->chainItems[1]->label.findColour (juce::Label::textColourId), juce::Colour (0xFF888888));
    EXPECT_EQ (f.editor->chainItems[0]->label.findColour (juce::Label::textColourId), juce::Colour (0xFFFFB608));
}

TEST (ContainerEditors, DeletingInnerChainsSelectsTheOneBefore)
{
    GroupFixture f (3);
    f.select (2);
    f.editor->chainItems[2]->onDelete();
    // The entry's callback is still running when the delete is requested. Removing the chain right
    // there would destroy the entry inside its own click.
    EXPECT_EQ (f.group.chains.size(), 3u);          // posted, not run inside the entry's click
    runPosted();
    EXPECT_EQ (layersIn (f.group), (std::vector<int> { 1, 2 }));
    EXPECT_EQ (f.editor->selectedChain, 1);

    f.select (0);
    f.editor->chainItems[0]->onDelete();
    runPosted();
    EXPECT_EQ (layersIn (f.group), (std::vector<int> { 2 }));
    // There is no chain before the first one, so index 0 stays selected and now means the chain
    // that moved up.
    EXPECT_EQ (f.editor->selectedChain, 0);

    f.editor->chainItems[0]->onDelete();
    runPosted();
    EXPECT_TRUE (f.group.chains.empty());
    EXPECT_EQ (sizeOf (*f.editor), Size (160, 120));
    EXPECT_FALSE (f.editor->chainEditor.isVisible());
    EXPECT_EQ (f.editor->chainEditor.chain, nullptr);
}

// Two actions wait in the queue when the panel goes. Had either still run, it would have reached a
// destroyed panel or changed the group, which outlives the panel here and can therefore be
// checked.
TEST (ContainerEditors, PostedActionsOfADeletedPanelAreDropped)
{
    GroupFixture f (2);
    chainClipboard() = writeChain (layerChain (9).get());
    f.editor->chainItems[0]->onDelete();
    f.editor->chainItems[1]->onMenuItem ("Paste");
    f.editor.reset();
    runPosted();
    EXPECT_EQ (layersIn (f.group), (std::vector<int> { 1, 2 }));
}

// Holds replacing and removing to one order: the chain editor must drop its pointer and its
// controls before the chain is destroyed, because the controls refer to the chain's devices. A
// device that takes notes in its destructor makes that moment visible, which the state afterwards
// would not.
TEST (ContainerEditors, AChainGoesOnlyAfterItsEditorLetGoOfIt)
{
    // What the inner chain editor showed at the moment the chain it showed was destroyed.
    struct Seen { bool destroyed = false; const Chain* shown = nullptr; size_t rows = 0; };
    struct WatchedLayer : Layer
    {
        WatchedLayer (ChainEditor& e, Seen& s) : Layer (7), editor (e), seen (s) {}
        // Runs while the chain is being torn down and reads the editor at that instant. The first
        // call alone is recorded, so a later one cannot overwrite it. The editor and the record
        // are held by reference and must still exist when the chain goes.
        ~WatchedLayer() override
        {
            if (! seen.destroyed)
                seen = { true, editor.chain, editor.content.controls.size() };
        }
        ChainEditor& editor;
        Seen& seen;
    };
    const auto watchedChain = [] (ChainEditor& editor, Seen& seen)
    {
        auto chain = std::make_unique<Chain>();
        chain->add (std::make_unique<WatchedLayer> (editor, seen));
        // The second layer gives the chain two controls, so its rows cannot be confused with the
        // single row of a pasted chain or of the one on layer 1.
        chain->add (std::make_unique<Layer> (8));
        return chain;
    };

    // Group and Multi: the selected second chain is cut, replaced or closed.
    for (const bool isMulti : { false, true })
    {
        for (const juce::String action : { "Cut", "Replace", "close" })
        {
            SCOPED_TRACE ((isMulti ? "Multi " : "Group ") + action.toStdString());
            chainClipboard() = writeChain (layerChain (9).get());
            // Multi is a Group, so one pointer type serves both runs and the steps after
            // construction are the same.
            std::unique_ptr<Group> container;
            if (isMulti)
                container = std::make_unique<Multi> (std::make_unique<Chain>());
            else
                container = std::make_unique<Group>();
            std::unique_ptr<InnerChainListEditor> editor;
            Seen seen;
            container->add (layerChain (1));
            // An empty chain holds the second place for now. The watched chain needs a reference
            // to the chain editor, which exists once the panel has been built.
            container->add (std::make_unique<Chain>());
            container->selectedChainIndex = 1;
            if (isMulti)
                editor = std::make_unique<MultiEditor> (static_cast<Multi*> (container.get()));
            else
                editor = std::make_unique<GroupEditor> (container.get());
            container->chains[1] = watchedChain (editor->chainEditor, seen);
            // Chains were exchanged behind the panel's back, so the list is rebuilt to show the
            // watched one. The check after it makes sure that its two controls really are on
            // screen before the action starts.
            editor->rebuildChainList();
            ASSERT_EQ (editor->chainEditor.content.controls.size(), 2u);

            if (action == "close")
                editor->chainItems[1]->onDelete();
            else
                editor->chainItems[1]->onMenuItem (action);
            runPosted();

            ASSERT_TRUE (seen.destroyed);
            // No chain and no rows: the editor had let go completely when the destructor ran.
            EXPECT_EQ (seen.shown, nullptr);
            EXPECT_EQ (seen.rows, 0u);
            // After a cut or close this is the first chain, after a replace the new second one. In
            // both cases the editor must have moved on to it and show one control per device.
            const auto* shown = container->chains[(size_t) editor->selectedChain].get();
            EXPECT_EQ (editor->chainEditor.chain, shown);
            EXPECT_EQ (editor->chainEditor.content.controls.size(), shown->devices.size());
        }
    }

    // Choke: Paste and Replace put a new chain in place of the only one.
    for (const juce::String action : { "Paste", "Replace" })
    {
        SCOPED_TRACE ("Choke " + action.toStdString());
        chainClipboard() = writeChain (layerChain (9).get());
        Choke choke (1);
        ChokeEditor editor (&choke);
        Seen seen;
        choke.innerChain = watchedChain (editor.chainEditor, seen);
        // The panel was built around the Choke's first inner chain, so it has to be told about the
        // watched one.
        editor.chainEditor.setChain (choke.innerChain.get());
        editor.handleMenuResult (action);
        runPosted();

        ASSERT_TRUE (seen.destroyed);
        EXPECT_EQ (seen.shown, nullptr);
        EXPECT_EQ (seen.rows, 0u);
        EXPECT_EQ (editor.chainEditor.chain, choke.innerChain.get());
        EXPECT_EQ (layerOf (*choke.innerChain), 9);
        EXPECT_EQ (editor.chainEditor.content.controls.size(), 1u);
    }
}

TEST (ContainerEditors, MultiColumnsAndRouteKeys)
{
    Multi multi (std::make_unique<Chain>());
    MultiEditor editor (&multi);
    EXPECT_EQ (editor.selectedChain, -1);
    EXPECT_EQ (multi.selectedChainIndex, -1);
    // The pre-process column ends at the separator at 72 and the list column at 198, which is
    // where the chain editor begins once a chain is selected.
    EXPECT_EQ (sizeOf (editor), Size (198, 82));
    EXPECT_FALSE (editor.chainEditor.isVisible());
    EXPECT_FALSE (editor.selectionShown);
    EXPECT_EQ (editor.firstSeparatorX, 72);
    EXPECT_EQ (editor.preprocessEditor.chain, multi.preprocess.get());

    editor.appendChain();
    EXPECT_EQ (editor.selectedChain, 0);
    EXPECT_TRUE (editor.selectionShown);
    EXPECT_EQ (editor.chainItems[0]->getBounds(), Rect (78, 30, 100, 26));
    EXPECT_EQ (editor.addChainButton.getBounds(), Rect (116, 60, 24, 24));
    // 198 for the two columns, 60 for the chain editor and 14 after it make 272; the height is 88
    // + 8.
    EXPECT_EQ (sizeOf (editor), Size (272, 96));      // list height 88 rules
    EXPECT_EQ (editor.chainEditor.getBounds(), Rect (198, 4, 60, 88));
    EXPECT_FALSE (editor.keyGrid.isVisible());

    // Key mode shows the selected chain's route keys above it and widens its column.
    editor.modeBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (multi.mode, Multi::byKey);
    EXPECT_TRUE (editor.keyGrid.isVisible());
    EXPECT_TRUE (editor.routeKeysLabel.isVisible());
    // In key mode the third column stacks the label from 4 to 20, the grid from 22 to 125 and the
    // chain editor from 131 to 187. The grid, 200 wide, now sets the width: 198 + 200 + 14 = 412,
    // and the height is 187 + 4 = 191.
    EXPECT_EQ (editor.keyGrid.getBounds(), Rect (198, 22, 200, 103));
    EXPECT_EQ (editor.routeKeysLabel.getBounds(), Rect (198, 4, 200, 16));
    EXPECT_EQ (editor.chainEditor.getBounds(), Rect (198, 131, 60, 56));
    EXPECT_EQ (sizeOf (editor), Size (412, 191));
    // The grid works on the chain's own array and holds no copy, so it has to be pointed at
    // another chain whenever the selection changes.
    EXPECT_EQ (editor.keyGrid.keys, multi.chains[0]->routeKeys.data());

    editor.modeBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_FALSE (editor.keyGrid.isVisible());
    EXPECT_EQ (sizeOf (editor), Size (272, 96));

    // The last chain deleted: only the pre-process and list columns remain.
    editor.chainItems[0]->onDelete();
    runPosted();
    EXPECT_EQ (editor.selectedChain, -1);
    EXPECT_EQ (sizeOf (editor), Size (198, 82));
    EXPECT_FALSE (editor.chainEditor.isVisible());
}

TEST (ContainerEditors, MultiMenuDuplicatesIntoTheNextSlot)
{
    Multi multi (std::make_unique<Chain>());
    multi.add (layerChain (1));
    multi.add (layerChain (2));
    MultiEditor editor (&multi);
    editor.chainItems[0]->onMenuItem ("Duplicate");
    runPosted();
    // The copy lands at index 1 and pushes the chain on layer 2 back, instead of going to the end
    // of the list.
    EXPECT_EQ (layersIn (multi), (std::vector<int> { 1, 1, 2 }));
    EXPECT_EQ (editor.selectedChain, 1);
    EXPECT_EQ (multi.selectedChainIndex, 1);
}

TEST (ContainerEditors, ChokeSizeTargetAndMenu)
{
    Choke choke (20);
    ChokeEditor editor (&choke);
    // The frame around the chain editor adds 12 to its width and 38 to its height: 122 + 12 = 134
    // and 56 + 38 = 94. The sizes after the paste below follow the same sums.
    EXPECT_EQ (sizeOf (editor), Size (134, 94));
    EXPECT_EQ (editor.chainEditor.getBounds(), Rect (6, 32, 122, 56));

    // A target outside 1..16 is shown limited, and kept until the user picks one.
    EXPECT_EQ (editor.targetBox.getSelectedId(), 16);
    EXPECT_EQ (choke.target, 20);
    editor.targetBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (choke.target, 3);

    // Paste makes a new inner chain: the panel shows it and flashes for it.
    chainClipboard() = writeChain (layerChain (9).get());
    auto* before = choke.innerChain.get();
    int changes = 0;
    editor.onSizeChanged = [&] { ++changes; };
    editor.handleMenuResult ("Paste");
    runPosted();
    ASSERT_NE (choke.innerChain.get(), before);
    EXPECT_EQ (layerOf (*choke.innerChain), 9);
    EXPECT_EQ (editor.chainEditor.chain, choke.innerChain.get());
    EXPECT_EQ (editor.chainEditor.content.controls.size(), 1u);
    const int colW = editor.chainEditor.content.preferredWidth();
    EXPECT_EQ (sizeOf (editor), Size (colW + 12, editor.chainEditor.content.getPreferredHeight() + 38));
    EXPECT_EQ (editor.chainEditor.getWidth(), colW);
    // One paste reports one change of size, although both the chain and the layout were replaced.
    EXPECT_EQ (changes, 1);
    // The activity callback belongs to the chain object, so a new inner chain starts without one
    // and the panel must attach it again, or the dot would stay dark.
    ASSERT_TRUE (choke.innerChain->onActivity != nullptr);
    choke.innerChain->onActivity();
    EXPECT_FLOAT_EQ (editor.activityDot.level, 1.0f);

    // The menu opens on the target row only; its Cut and Duplicate cannot be chosen.
    {
        MenuPicker picker ("Cut");
        // At y 40 the point lies inside the chain editor's area, which starts at 32; at y 27 it is
        // still on the target row.
        editor.mouseDown (rightClickAt (editor, { 60, 40 }));
        EXPECT_TRUE (picker.shown.empty());
        editor.mouseDown (rightClickAt (editor, { 60, 27 }));
        ASSERT_EQ (picker.shown.size(), 1u);
        for (int id : { 1, 3 })
            EXPECT_EQ (menuItemText (picker.shown[0], id), "");
        EXPECT_EQ (menuItemText (picker.shown[0], 4), "Paste");
        runPosted();
        // The picker's choice led to no relayout, so the inner chain was left alone.
        EXPECT_EQ (changes, 1);
    }

    // Cut and Duplicate do nothing to a Choke.
    auto* pasted = choke.innerChain.get();
    editor.handleMenuResult ("Cut");
    editor.handleMenuResult ("Duplicate");
    runPosted();
    EXPECT_EQ (choke.innerChain.get(), pasted);
    EXPECT_EQ (changes, 1);
}

TEST (ContainerEditors, LayerRangeFollowsBlending)
{
    Layer layer (0, 0, 50);
    LayerEditor editor (&layer);
    editor.setSize (editor.preferredWidth(), editor.preferredHeight());
    EXPECT_FALSE (editor.rangeSlider.isEnabled());
    // JUCE keeps a component's alpha in 8 bits, so 0.5 comes back as about 0.502 and needs a
    // tolerance. The full alpha further down is exact.
    EXPECT_NEAR (editor.rangeLabel.getAlpha(), 0.5f, 0.01f);
    EXPECT_EQ (editor.rangeSlider.getBounds(), Rect (48, 56, 172, 24));

    // Id 2 stands for blending 1, one lower than the id. Any lasting use of the range depends on
    // blending, so the slider is unlocked in the same step.
    editor.blendBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (layer.blending, 1);
    EXPECT_TRUE (editor.rangeSlider.isEnabled());
    EXPECT_FLOAT_EQ (editor.rangeLabel.getAlpha(), 1.0f);
}

// One row per panel: a control moved as a user would, the parameter it writes, and what the
// chain then emits for the same input.
TEST (EditorEffects, Container)
{
    // feed runs twice on the same chain, once on either side of move, so a row shows that a change
    // in the panel reaches an operation already in use. The feeds therefore have to cope with what
    // the first input left behind.
    struct Row
    {
        const char* name;
        std::function<Device& (OperationFixture&)> build;
        std::function<void (DeviceEditor&)> move;
        std::function<bool (Device&)> parameterWritten;
        std::function<std::vector<int> (OperationFixture&)> feed;
        std::vector<int> before, after;
    };

    // Clears the earlier output first, so the result belongs to this input alone. An input that
    // leaves through several chains gives one number per signal, in the order of arrival.
    auto layersOut = [] (OperationFixture& fx, SignalList in)
    {
        fx.out.clear();
        fx.chain.receive (std::move (in));
        std::vector<int> layers;
        for (auto& e : fx.out)
            for (auto& s : e.list.signals)
                layers.push_back (s.layer);
        return layers;
    };

    // The other member of the choke group, open on pad 20; the row reports what it switches off.
    auto otherChoke = std::make_shared<Chain>();
    auto otherOut = std::make_shared<std::vector<int>>();

    const std::vector<Row> rows {
        { "Layer target",
          [] (OperationFixture& fx) -> Device& { return fx.use<Layer> (0); },
          [] (DeviceEditor& e) { static_cast<LayerEditor&> (e).targetSlider.setValue (7, juce::sendNotificationSync); },
          [] (Device& d) { return static_cast<Layer&> (d).target == 7; },
          [&] (OperationFixture& fx) { return layersOut (fx, listOf ({ sig (11) })); },
          { 0 }, { 7 } },
        { "Switch value",
          [] (OperationFixture& fx) -> Device&
          {
              auto& s = fx.use<Switch> (1, 1);
              // Placed after the Switch in the chain, so the macro value is read from signals that
              // have passed both devices.
              fx.use<Refresh> (std::array<bool, 4> { true, false, false, false });
              return s;
          },
          [] (DeviceEditor& e) { static_cast<SwitchEditor&> (e).valueSlider.setValue (42, juce::sendNotificationSync); },
          [] (Device& d) { return static_cast<Switch&> (d).value == 42; },
          [] (OperationFixture& fx)
          {
              fx.out.clear();
              fx.chain.receive (listOf ({ sig (11, black) }));
              std::vector<int> macros;
              for (auto& e : fx.out)
                  for (auto& s : e.list.signals)
                      macros.push_back (s.macros[0]);
              return macros;
          },
          { 1 }, { 42 } },
        { "Group add chain",
          [] (OperationFixture& fx) -> Device&
          {
              auto& g = fx.use<Group>();
              g.add (layerChain (5));
              return g;
          },
          [] (DeviceEditor& e)
          {
              // The click is posted, so the queue runs inside move and the second chain exists
              // before the parameter is checked. Being empty, that chain passes the signal on at
              // layer 0, which gives { 5, 0 }.
              static_cast<GroupEditor&> (e).addChainButton.triggerClick();
              runPosted();
          },
          [] (Device& d) { return static_cast<Group&> (d).chains.size() == 2; },
          [&] (OperationFixture& fx) { return layersOut (fx, listOf ({ sig (11) })); },
          { 5 }, { 5, 0 } },
        { "Multi mode",
          [] (OperationFixture& fx) -> Device&
          {
              auto& m = fx.use<Multi> (std::make_unique<Chain>());
              // The chains sit on layers 1, 2 and 3, so the layer that comes out names the chain
              // that was chosen. The counter in feed moves on to a new pad per press, 11 and then
              // 12, so the second press does not repeat a pad that is still held.
              for (int i = 1; i <= 3; ++i)
                  m.add (layerChain (i));
              return m;
          },
          [] (DeviceEditor& e) { static_cast<MultiEditor&> (e).modeBox.setSelectedId (2, juce::sendNotificationSync); },
          [] (Device& d) { return static_cast<Multi&> (d).mode == Multi::backward; },
          // Forward takes the first chain, then the second; backward goes from the first to the last.
          [&, presses = std::make_shared<int> (10)] (OperationFixture& fx) { return layersOut (fx, listOf ({ sig (++*presses) })); },
          { 1 }, { 3 } },
        { "Choke target",
          [otherChoke, otherOut] (OperationFixture& fx) -> Device&
          {
              // Both chains use the same project parameters.
              otherChoke->params = &fx.project.params;
              otherChoke->add (std::make_unique<Choke> (1));
              otherChoke->onOutput = [otherOut] (SignalList l)
              {
                  // Unlit signals alone are kept, so the record names the pads that were switched
                  // off and leaves out the press itself.
                  for (auto& s : l.signals)
                      if (! s.color.isLit())
                          otherOut->push_back (s.pad);
              };
              return fx.use<Choke> (1);
          },
          [] (DeviceEditor& e) { static_cast<ChokeEditor&> (e).targetBox.setSelectedId (2, juce::sendNotificationSync); },
          [] (Device& d) { return static_cast<Choke&> (d).target == 2; },
          [otherChoke, otherOut] (OperationFixture& fx)
          {
              // Starts from a clean state, since the first feed left pad 11 pressed. Then the
              // other chain opens pad 20, its own output is discarded, and the press on 11
              // follows: with equal targets it switches 20 off, and after the move to target 2 it
              // leaves 20 alone.
              fx.chain.receive (SignalList::makeReset());
              otherChoke->receive (listOf ({ sig (20) }));
              otherOut->clear();
              fx.chain.receive (listOf ({ sig (11) }));
              return *otherOut;
          },
          { 20 }, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        OperationFixture fx;
        auto& device = row.build (fx);
        auto panel = createDeviceEditor (&device);
        ASSERT_NE (panel, nullptr);
        panel->setSize (panel->preferredWidth(), panel->preferredHeight());

        // Fed with the panel already open but untouched, so this also covers the operation's
        // behaviour beside an idle panel.
        EXPECT_EQ (row.feed (fx), row.before);
        row.move (*panel);
        EXPECT_TRUE (row.parameterWritten (device));
        EXPECT_EQ (row.feed (fx), row.after);
    }
}

TEST (ContainerEditors, NestedChangesTravelOutwards)
{
    Chain outer;
    auto group = std::make_unique<Group>();
    group->add (std::make_unique<Chain>());
    // Taken before the move below. Moving the unique_ptr hands over ownership but leaves the Group
    // at its address, so the reference stays valid.
    auto& g = *group;
    outer.add (std::move (group));

    ChainEditor strip (&outer);
    strip.setSize (600, 200);
    ASSERT_EQ (strip.content.controls.size(), 1u);
    auto& control = *strip.content.controls[0];
    auto* panel = dynamic_cast<GroupEditor*> (control.editor.get());
    ASSERT_NE (panel, nullptr);
    // The same 190 that a Group panel with one empty chain has on its own.
    EXPECT_EQ (control.editorWidth, 190);
    int outerChanges = 0;
    strip.onChanged = [&] { ++outerChanges; };

    // An operation added inside the Group's chain widens the Group's panel and its control.
    panel->chainEditor.addDevice (0, "Layer");
    ASSERT_EQ (g.chains[0]->devices.size(), 1u);
    const int innerRow = panel->chainEditor.content.preferredWidth();
    // The column of entries before the chain editor takes 116 and the margin after it 14, together
    // 130. The former width fits the same sum: 60 + 130 = 190.
    EXPECT_EQ (panel->preferredWidth(), innerRow + 130);
    EXPECT_EQ (control.editorWidth, innerRow + 130);
    EXPECT_EQ (control.editorHeight, panel->preferredHeight());
    // A lower limit, because one added device may be reported outwards more than once.
    EXPECT_GE (outerChanges, 1);
}
