/*
 * Shows a value tree as rows of a tree view and lets the selected node's properties be edited. An
 * Item makes the Items below it when it is opened or its own children change, and passes them the
 * same editor pointer. Selecting an Item hands its node to that editor, whose text fields are
 * bound to the properties, so an edit goes straight into the tree and comes back to the Item's
 * listener as a repaint.
 */
#include "ValueTreeDebuggerMain.h"

namespace Lumenstation
{

//==============================================================================
ValueTreeDebuggerMain::PropertyEditor::PropertyEditor() : noEditValue ("not editable") {}

void ValueTreeDebuggerMain::PropertyEditor::setSource (juce::ValueTree& node)
{
    clear();
    source = node;

    juce::Array<juce::PropertyComponent*> rows;

    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);
        // Bound to the property itself, so typed text is written into the node; with no undo
        // manager given, the edit cannot be undone.
        auto value = source.getPropertyAsValue (name, nullptr, false);

        if (value.getValue().isObject())
        {
            // These rows share the one noEditValue: were they enabled, text typed into one would
            // show in the others.
            auto* row = new juce::TextPropertyComponent (noEditValue, name.toString(), 200, false, true);
            row->setEnabled (false);
            rows.add (row);
        }
        else
        {
            rows.add (new juce::TextPropertyComponent (value, name.toString(), 200, false, true));
        }
    }

    addProperties (rows, 0);   // one unnamed section
}

//==============================================================================
ValueTreeDebuggerMain::Item::Item (PropertyEditor* editor, juce::ValueTree node)
    : propertiesEditor (editor), tree (std::move (node))
{
    tree.addListener (this);
}

ValueTreeDebuggerMain::Item::~Item()
{
    tree.removeListener (this);
    clearSubItems();
}

bool ValueTreeDebuggerMain::Item::mightContainSubItems()
{
    // Asks the node, as the sub-items may not be made until the row is opened; the view offers to
    // open a row only where this is true.
    return tree.getNumChildren() > 0;
}

juce::String ValueTreeDebuggerMain::Item::getUniqueName() const
{
    const auto parent = tree.getParent();
    // The view finds items by this name when it restores which were open: a third child is "2", a
    // node without a parent "1".
    return parent.isValid() ? juce::String (parent.indexOf (tree)) : juce::String ("1");
}

void ValueTreeDebuggerMain::Item::itemOpennessChanged (bool isNowOpen)
{
    if (isNowOpen)
        refreshSubItems();
}

juce::String ValueTreeDebuggerMain::Item::getPropertySummary() const
{
    juce::String summary;

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        summary << " " << name.toString() << "=" << tree.getProperty (name).toString();
    }

    return summary;
}

void ValueTreeDebuggerMain::Item::paintItem (juce::Graphics& g, int width, int height)
{
    if (isSelected())
        g.fillAll (juce::Colour (0xffffffff));

    const juce::Font font;   // the framework's default, 14 high
    g.setFont (font);

    const auto type = tree.getType().toString();
    g.setColour (juce::Colour (0xff000000));
    g.drawText (type, 0, 0, width, height, juce::Justification::left, false);

    // A type 50 pixels wide puts the summary at 70, with 230 left for it in a row of 300.
    const int x = (int) (font.getStringWidthFloat (type) + 20.0f);
    g.setColour (juce::Colour (0xff0000ff));
    g.drawText (getPropertySummary(), x, 0, width - x, height, juce::Justification::left, true);
}

void ValueTreeDebuggerMain::Item::itemSelectionChanged (bool isNowSelected)
{
    if (! isNowSelected || propertiesEditor == nullptr)
        return;

    tree.removeListener (this);
    propertiesEditor->setSource (tree);
    tree.addListener (this);
}

void ValueTreeDebuggerMain::Item::treeStructureChanged()
{
    treeHasChanged();
}

void ValueTreeDebuggerMain::Item::valueTreePropertyChanged (juce::ValueTree& changedNode, const juce::Identifier&)
{
    // A listener also hears of changes in the nodes below its own; their rows have Items that
    // listen for themselves.
    if (changedNode != tree)
        return;

    tree.removeListener (this);
    repaintItem();
    tree.addListener (this);
}

void ValueTreeDebuggerMain::Item::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    if (parent == tree)
        refreshSubItems();
    treeStructureChanged();
}

void ValueTreeDebuggerMain::Item::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    if (parent == tree)
        refreshSubItems();
    treeStructureChanged();
}

void ValueTreeDebuggerMain::Item::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)
{
    if (parent == tree)
        refreshSubItems();
    treeStructureChanged();
}

void ValueTreeDebuggerMain::Item::valueTreeParentChanged (juce::ValueTree&)
{
    treeStructureChanged();
}

void ValueTreeDebuggerMain::Item::valueTreeRedirected (juce::ValueTree& node)
{
    if (node == tree)
        refreshSubItems();
    treeStructureChanged();
}

void ValueTreeDebuggerMain::Item::refreshSubItems()
{
    // Taken before the sub-items are deleted. Restoring it opens the new ones that were open, and
    // each of those makes its own sub-items through itemOpennessChanged.
    const auto openness = getOpennessState();
    clearSubItems();

    for (int i = 0; i < tree.getNumChildren(); ++i)
        addSubItem (new Item (propertiesEditor, tree.getChild (i)));

    if (openness != nullptr)
        restoreOpennessState (*openness);
}

//==============================================================================
ValueTreeDebuggerMain::ValueTreeDebuggerMain()
{
    // Negative sizes are shares of the whole, positive ones pixels: of a height of 700 the tree
    // view prefers 420 and may have 70 to 630.
    layout.setItemLayout (0, -0.1, -0.9, -0.6);
    layout.setItemLayout (1, 5, 5, 5);
    layout.setItemLayout (2, -0.1, -0.9, -0.4);

    // Calls resized(), so the layout has to be set up by now.
    setSize (1000, 700);
    addAndMakeVisible (treeView);
    addAndMakeVisible (propertyEditor);
    addAndMakeVisible (layoutResizer);
}

ValueTreeDebuggerMain::~ValueTreeDebuggerMain()
{
    // The view does not own its root item and must not be left pointing to it.
    treeView.setRootItem (nullptr);
}

void ValueTreeDebuggerMain::setSource (juce::ValueTree tree)
{
    if (! tree.isValid())
    {
        treeView.setRootItem (nullptr);
        return;
    }

    if (tree == source)
        return;

    source = tree;

    if (rootItem == nullptr)
    {
        rootItem = std::make_unique<Item> (&propertyEditor, source);
        treeView.setRootItem (rootItem.get());
    }
}

void ValueTreeDebuggerMain::resized()
{
    // The order matches the layout's item numbers; the bar was built to move item 1.
    juce::Component* parts[] { &treeView, &layoutResizer, &propertyEditor };
    layout.layOutComponents (parts, 3, 0, 0, getWidth(), getHeight(), true, true);
}

} // namespace Lumenstation
