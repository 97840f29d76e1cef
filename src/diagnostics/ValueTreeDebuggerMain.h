#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** The value-tree debugger's content: a tree view of a value tree's nodes
    above a property editor for the selected node, with a bar between them. */
class ValueTreeDebuggerMain : public juce::Component
{
public:
    /** One text row per property of a node; rows of properties that hold an
        object show "not editable" and are disabled. */
    class PropertyEditor : public juce::PropertyPanel
    {
    public:
        PropertyEditor();
        void setSource (juce::ValueTree& node);

    private:
        juce::Value noEditValue;
        juce::ValueTree source;
    };

    /** One tree-view row per node: the node's type and its properties. */
    class Item : public juce::TreeViewItem,
                 public juce::ValueTree::Listener
    {
    public:
        Item (PropertyEditor* editor, juce::ValueTree node);
        ~Item() override;

        bool mightContainSubItems() override;
        juce::String getUniqueName() const override;
        void itemOpennessChanged (bool isNowOpen) override;
        void paintItem (juce::Graphics&, int width, int height) override;
        void itemSelectionChanged (bool isNowSelected) override;

        void valueTreePropertyChanged (juce::ValueTree& changedNode, const juce::Identifier& property) override;
        void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
        void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
        void valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex) override;
        void valueTreeParentChanged (juce::ValueTree& node) override;
        void valueTreeRedirected (juce::ValueTree& node) override;

        void refreshSubItems();

        /** The blank-led "name=value" list of the node's properties that the row shows. */
        juce::String getPropertySummary() const;
        const juce::ValueTree& getNode() const noexcept { return tree; }

    private:
        void treeStructureChanged();

        PropertyEditor* propertiesEditor;
        juce::ValueTree tree;
    };

    ValueTreeDebuggerMain();
    ~ValueTreeDebuggerMain() override;

    void setSource (juce::ValueTree tree);
    void resized() override;

    juce::TreeView& getTreeView() noexcept          { return treeView; }
    PropertyEditor& getPropertyEditor() noexcept    { return propertyEditor; }
    Item* getRootItem() const noexcept              { return rootItem.get(); }

private:
    std::unique_ptr<Item> rootItem;
    juce::ValueTree source;
    juce::TreeView treeView;
    PropertyEditor propertyEditor;
    juce::StretchableLayoutManager layout;
    juce::StretchableLayoutResizerBar layoutResizer { &layout, 1, false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueTreeDebuggerMain)
};

} // namespace Lumenstation
