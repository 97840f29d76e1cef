/*
 * Exercises two diagnostic views through their components. The log monitor appends rows and shows
 * a status line; the tree debugger mirrors a juce::ValueTree as tree items and a property editor,
 * and has to follow the changes made to its source. Where a result may come through the message
 * queue, the tests run the dispatch loop briefly before they look. The windows differ on closing:
 * the log window is deleted, the debugger window is only hidden.
 */
#include <gtest/gtest.h>
#include "diagnostics/LoggerMonitorWindow.h"
#include "diagnostics/ValueTreeDebugger.h"

using namespace Lumenstation;

TEST (LoggerMonitor, rowsHaveNoLimitClearRestartsIdsAndMarginClickSelectsFirstRow)
{
    LoggerMonitor monitor;
    auto& table = *monitor.getTable();
    for (int i = 0; i < 10000; ++i)
        monitor.addItem ("In", "line " + juce::String (i));
    EXPECT_EQ (table.getNumRows(), 10000);
    // Column 1 holds the id and column 3 the text. Ids start from 1, so row 9999 has id 10000.
    EXPECT_EQ (table.getCellText (9999, 1), "10000");
    EXPECT_EQ (table.getCellText (9999, 3), "line 9999");
    EXPECT_EQ (table.getTable().getVerticalPosition(), 0.0);   // it does not scroll by itself

    // A press on the 8-pixel margin selects row 0.
    table.setBounds (0, 0, 400, 300);
    const juce::Point<float> margin (3.0f, 3.0f);
    // The event is built by hand with the log table itself as its target, as when a press misses
    // the inner list.
    table.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), margin,
                                       juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                       &table, &table, juce::Time::getCurrentTime(), margin,
                                       juce::Time::getCurrentTime(), 1, false));
    EXPECT_EQ (table.getTable().getSelectedRows().size(), 1);
    EXPECT_TRUE (table.getTable().isRowSelected (0));

    monitor.getClearButton().triggerClick();
    // triggerClick only posts the click, so the loop must run before the rows are gone.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (table.getNumRows(), 0);
    monitor.addItem ("Out", "again");
    EXPECT_EQ (table.getCellText (0, 1), "1");
}

TEST (LoggerMonitor, statusLineAndLayout)
{
    LoggerMonitor monitor;
    EXPECT_EQ (monitor.getStatusLabel().getText(), "Device Status : ---");
    monitor.setDeviceStatus ("");
    EXPECT_EQ (monitor.getStatusLabel().getText(), "Device Status : ");
    monitor.setDeviceStatus ("DEVICE_READY");
    EXPECT_EQ (monitor.getStatusLabel().getText(), "Device Status : DEVICE_READY");

    // At 600 x 400 the table gets 400 - 40 - 40 = 320. At 50 x 70 that would be -10 and is held at
    // 0, the button shrinks to 50, and the label keeps its width of 200 even past the edge.
    struct Case { int w, h; juce::Rectangle<int> clear, label, table; };
    for (auto c : { Case { 600, 400, { 0, 0, 80, 40 }, { 80, 0, 200, 40 }, { 0, 40, 600, 320 } },
                    Case { 50, 70, { 0, 0, 50, 40 }, { 50, 0, 200, 40 }, { 0, 40, 50, 0 } } })
    {
        monitor.setSize (c.w, c.h);
        EXPECT_EQ (monitor.getClearButton().getBounds(), c.clear);
        EXPECT_EQ (monitor.getStatusLabel().getBounds(), c.label);
        EXPECT_EQ (monitor.getTable()->getBounds(), c.table);
    }
}

TEST (LoggerMonitor, closeButtonDeletesTheWindow)
{
    // The test never deletes the window itself. The SafePointer turns null once the component is
    // gone, which a raw pointer could not show.
    juce::Component::SafePointer<LoggerMonitorWindow> window (
        new LoggerMonitorWindow ("Log", juce::Colours::grey, juce::DocumentWindow::allButtons));
    window->addItem ("In", "x");
    window->setDeviceStatus ("1");
    EXPECT_EQ (window->getMonitor()->getStatusLabel().getText(), "Device Status : 1");
    window->closeButtonPressed();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (window.getComponent(), nullptr);
}

namespace
{
/** A root with three children, the second with two children of its own. */
juce::ValueTree makeTree()
{
    juce::ValueTree root ("ROOT");
    root.setProperty ("name", "lumen", nullptr).setProperty ("count", 3, nullptr);
    for (auto type : { "A", "B", "C" })
        root.appendChild (juce::ValueTree (type), nullptr);
    root.getChild (1).appendChild (juce::ValueTree ("B0"), nullptr);
    root.getChild (1).appendChild (juce::ValueTree ("B1"), nullptr);
    return root;
}

// The cast is unchecked: it relies on the sub-items being of type ValueTreeDebuggerMain::Item.
juce::StringArray childTypes (juce::TreeViewItem& item)
{
    juce::StringArray types;
    for (int i = 0; i < item.getNumSubItems(); ++i)
        types.add (static_cast<ValueTreeDebuggerMain::Item*> (item.getSubItem (i))->getNode().getType().toString());
    return types;
}
}

TEST (ValueTreeDebugger, itemsFollowTheTreeAndKeepOpenNodesOpen)
{
    auto tree = makeTree();
    ValueTreeDebuggerMain main;
    main.setSource (tree);
    auto* root = main.getRootItem();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (main.getTreeView().getRootItem(), root);
    EXPECT_EQ (root->getUniqueName(), "1");
    EXPECT_TRUE (root->mightContainSubItems());
    EXPECT_EQ (root->getNumSubItems(), 0);   // sub-items come with the first opening

    root->setOpen (true);
    EXPECT_EQ (childTypes (*root), juce::StringArray ({ "A", "B", "C" }));
    EXPECT_EQ (root->getSubItem (2)->getUniqueName(), "2");
    EXPECT_FALSE (root->getSubItem (0)->mightContainSubItems());

    // Sub-items appear only when a node is opened, so B has to be open before D is added for the
    // checks below to show that its open state survives the update.
    root->getSubItem (1)->setOpen (true);
    tree.appendChild (juce::ValueTree ("D"), nullptr);
    EXPECT_EQ (childTypes (*root), juce::StringArray ({ "A", "B", "C", "D" }));
    ASSERT_TRUE (root->getSubItem (1)->isOpen());
    EXPECT_EQ (childTypes (*root->getSubItem (1)), juce::StringArray ({ "B0", "B1" }));

    // Moving index 0 to index 3 turns A, B, C, D into B, C, D, A; removing index 1 then takes out
    // C.
    tree.moveChild (0, 3, nullptr);
    EXPECT_EQ (childTypes (*root), juce::StringArray ({ "B", "C", "D", "A" }));
    tree.removeChild (1, nullptr);
    EXPECT_EQ (childTypes (*root), juce::StringArray ({ "B", "D", "A" }));

    EXPECT_EQ (root->getPropertySummary(), " name=lumen count=3");
    // Sub-item 1 is now D, which has no properties.
    EXPECT_EQ (static_cast<ValueTreeDebuggerMain::Item*> (root->getSubItem (1))->getPropertySummary(), "");

    // An invalid tree empties the view; the root item stays.
    main.setSource ({});
    EXPECT_EQ (main.getTreeView().getRootItem(), nullptr);
    EXPECT_EQ (main.getRootItem(), root);
}

TEST (ValueTreeDebugger, propertyEditorShowsAndEditsTheSelectedNode)
{
    auto tree = makeTree();
    tree.setProperty ("object", new juce::DynamicObject(), nullptr);
    ValueTreeDebuggerMain main;
    main.setSource (tree);
    main.getRootItem()->setSelected (true, true);

    auto& editor = main.getPropertyEditor();
    editor.setSize (400, 300);
    juce::Array<juce::TextPropertyComponent*> rows;
    // The rows may sit at any depth inside the editor, so the search goes through all descendants.
    // It is a std::function because the lambda calls itself by name.
    std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
    {
        if (auto* text = dynamic_cast<juce::TextPropertyComponent*> (&c))
            rows.add (text);
        for (auto* child : c.getChildren())
            collect (*child);
    };
    collect (editor);
    ASSERT_EQ (rows.size(), 3);
    EXPECT_EQ (rows[0]->getName(), "name");
    EXPECT_EQ (rows[0]->getText(), "lumen");
    EXPECT_TRUE (rows[0]->isEnabled());
    EXPECT_EQ (rows[2]->getName(), "object");
    EXPECT_EQ (rows[2]->getText(), "not editable");
    EXPECT_FALSE (rows[2]->isEnabled());

    // The new text must reach the tree and the item's summary. The summary is compared only by its
    // start, because the object property was added after these two.
    rows[0]->setText ("edited");
    EXPECT_EQ (tree["name"].toString(), "edited");
    EXPECT_TRUE (main.getRootItem()->getPropertySummary().startsWith (" name=edited count=3"));
}

TEST (ValueTreeDebugger, windowHidesOnCloseAndKeepsItsTree)
{
    auto tree = makeTree();
    ValueTreeDebugger window (tree);
    EXPECT_EQ (window.getName(), "Value Tree Debugger");
    EXPECT_TRUE (window.isVisible());
    auto* root = window.getMain()->getRootItem();
    ASSERT_NE (root, nullptr);
    root->setOpen (true);
    window.closeButtonPressed();
    EXPECT_FALSE (window.isVisible());
    // Hiding must not rebuild the items: the root is the same object and still open.
    EXPECT_TRUE (root->isOpen());
    EXPECT_EQ (window.getMain()->getRootItem(), root);
}
