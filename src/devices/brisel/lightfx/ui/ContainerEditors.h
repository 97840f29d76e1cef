#pragma once

#include "ChainEditor.h"
#include "DeviceControl.h"
#include "KeyGrid.h"
#include "devices/brisel/lightfx/engine/ContainerOperations.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Lumenstation
{
namespace Brisel
{

/** The common part of the Group and Multi panels: a list of the container's inner chains, one of
    which is selected (the selection lives in the operation, so it survives rebuilds and copies)
    and shown in a chain editor. Every structural change of the inner chains rebuilds the list;
    deletions and menu results are posted with a weak reference, so they never run inside the
    click of an entry they delete and are dropped once the panel is gone. */
class InnerChainListEditor : public DeviceEditor
{
public:
    InnerChainListEditor (Group* container, int initialWidth, int initialHeight);

    int preferredWidth() const override { return prefWidth; }
    int preferredHeight() const override { return prefHeight; }

    /** Recreates the entries, one per inner chain, then re-selects. */
    void rebuildChainList();
    /** Applies selectedChain to the operation, the entries and the chain editor, then lays out. */
    virtual void setSelectedChain() = 0;
    /** Layout and preferred size. */
    virtual void updateLayout() = 0;
    /** An entry's menu result, posted: applied through the chain menu actions; a structural
        result rebuilds the list, Duplicate and Paste selecting the new chain after the entry. */
    void handleChainMenuResult (int index, const juce::String& item);
    /** Appends a new empty chain and selects it. */
    void appendChain();
    /** Lets go of the chain shown and empties its rows, right before an inner chain is deleted
        or replaced; the rebuild after the change shows the selection again. */
    virtual void releaseShownChain();

    void resized() override { updateLayout(); }

    Group* const container;
    int selectedChain = 0;
    int prefWidth, prefHeight;
    std::vector<std::unique_ptr<ChainListItem>> chainItems;
    ChainEditor chainEditor { nullptr };
    PlusButton addChainButton;

protected:
    /** The selection after a rebuild, for the current number of chains. */
    virtual int limitedSelection() const = 0;
    int chainCount() const noexcept { return (int) container->chains.size(); }
    bool hasChain (int index) const noexcept { return juce::isPositiveAndBelow (index, chainCount()); }
    /** Writes the selection into the operation and marks the selected entry. */
    void markSelection();
    /** Stores a new preferred size and tells the owner, only when it changed. */
    void setPreferredSize (int width, int height);

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (InnerChainListEditor)
};

/** The panel of a Group: the list of its parallel chains and the selected chain. */
class GroupEditor : public InnerChainListEditor
{
public:
    explicit GroupEditor (Group* g);

    void setSelectedChain() override;
    void updateLayout() override;
    void paint (juce::Graphics&) override;

    Group* const group;

protected:
    int limitedSelection() const override;
};

/** The panel of a Multi: its pre-process chain and routing mode, the list of its inner chains
    and the selected chain, above which the chain's route keys are shown in Key mode. */
class MultiEditor : public InnerChainListEditor
{
public:
    static constexpr int keyGridHeight = 103;

    explicit MultiEditor (Multi* m);

    void setSelectedChain() override;
    void updateLayout() override;
    void handleChainMenu (int index, const juce::String& item) { handleChainMenuResult (index, item); }
    void releaseShownChain() override;
    void paint (juce::Graphics&) override;

    Multi* const multi;
    int firstSeparatorX = 0;
    int secondSeparatorX = 0;
    bool selectionShown = false;
    juce::Label preprocessLabel;
    ActivityDot preprocessDot;
    ChainEditor preprocessEditor { nullptr };
    juce::ComboBox modeBox;
    KeyGrid keyGrid;
    juce::Label routeKeysLabel;

protected:
    int limitedSelection() const override;
};

/** The panel of a Choke: its choke group and its one inner chain. A right click on the target
    row opens the inner chain's menu. */
class ChokeEditor : public DeviceEditor
{
public:
    explicit ChokeEditor (Choke* c);

    int preferredWidth() const override { return prefWidth; }
    int preferredHeight() const override { return prefHeight; }

    /** Flashes the activity dot when the inner chain receives signals. */
    void connectActivity();
    void showMenu (juce::Point<int> screenPosition);
    /** A menu result, posted: applied to the inner chain; when it made a new chain object or
        changed its state, the chain editor shows the Choke's chain again. */
    void handleMenuResult (const juce::String& item);
    void updateLayout();

    void paint (juce::Graphics&) override;
    void resized() override { updateLayout(); }
    void mouseDown (const juce::MouseEvent&) override;

    Choke* const choke;
    juce::Label targetLabel;
    juce::ComboBox targetBox;
    ActivityDot activityDot;
    ChainEditor chainEditor { nullptr };
    int prefWidth = 160;
    int prefHeight = 120;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ChokeEditor)
};

/** The panel of a Switch: the macro it sets and the value. */
class SwitchEditor : public DeviceEditor
{
public:
    explicit SwitchEditor (Switch* s);

    int preferredWidth() const override { return 200; }
    int preferredHeight() const override { return 52; }
    void resized() override;

    Switch* const switchOperation;
    juce::Label macroLabel, valueLabel;
    juce::ComboBox macroBox;
    juce::Slider valueSlider;
};

/** The panel of a Layer: layer number, blending and, for every blending but Normal, the range. */
class LayerEditor : public DeviceEditor
{
public:
    explicit LayerEditor (Layer* l);

    int preferredWidth() const override { return 220; }
    int preferredHeight() const override { return 80; }
    void resized() override;

    Layer* const layer;
    juce::Label targetLabel, blendLabel, rangeLabel;
    juce::Slider targetSlider, rangeSlider;
    juce::ComboBox blendBox;

private:
    void updateRangeEnablement();
};

} // namespace Brisel
} // namespace Lumenstation
