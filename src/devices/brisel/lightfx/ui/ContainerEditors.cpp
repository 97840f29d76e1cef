/*
 * Builds the panels that edit chain-holding operations, plus two small parameter panels, with the
 * controls writing user changes straight into the operation they show. In the two list panels
 * control runs one way: a structural change leads to rebuildChainList, which limits the selection,
 * applies it through setSelectedChain and ends in updateLayout, where the preferred size is worked
 * out and the owner told if it differs. The chain editors refer to chains owned by the operation,
 * so a chain must be released from its editor before it is deleted or replaced, and shown again
 * afterwards. Layout measures the chain editors, so the chain has to be set first.
 */
#include "ContainerEditors.h"

#include "DeviceMenus.h"
#include "EditorControls.h"

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    constexpr juce::uint32 panelBackground = 0xFF2A2A2A;
    constexpr juce::uint32 separatorColour = 0xFF555555;
    constexpr juce::uint32 mutedEntryColour = 0xFF888888;
    constexpr juce::uint32 rangeTrackColour = 0xFF1AA3FF;
    /** The side of the area an empty chain's add button is given. */
    constexpr int emptyChainSide = 56;

    void paintPanelBackground (juce::Graphics& g, const juce::Component& c)
    {
        g.setColour (juce::Colour (panelBackground));
        g.fillRoundedRectangle (c.getLocalBounds().toFloat(), 6.0f);
    }

    // The line runs from y 4 to 4 above the preferred height, but at least down to 40: a height of
    // 120 gives 4 to 116, a height of 30 still gives 4 to 40.
    void paintSeparator (juce::Graphics& g, int x, int preferredHeight)
    {
        g.setColour (juce::Colour (separatorColour));
        g.drawLine ((float) x, 4.0f, (float) x, (float) std::max (preferredHeight - 4, 40), 1.0f);
    }

    /** Every activity of the chain flashes the dot while the dot exists. */
    void flashOnActivity (Chain& chain, ActivityDot& dot)
    {
        // The callback stays in the chain after the panel and its dot are deleted, so it holds a
        // pointer that turns null with the dot. A chain has one such callback: connecting another
        // dot replaces the earlier one.
        juce::Component::SafePointer<ActivityDot> safe (&dot);
        chain.onActivity = [safe]
        {
            if (safe != nullptr)
                safe->flash();
        };
    }

    /** The size of the chain an editor shows: its row's preferred size, or the empty chain's
        add-button area. */
    juce::Point<int> shownChainSize (const ChainEditor& editor)
    {
        // The null test has to come first, and a chain without devices counts as empty, so callers
        // get 56 by 56 in both cases.
        if (editor.chain == nullptr || editor.chain->devices.empty())
            return { emptyChainSide, emptyChainSide };
        return { editor.content.preferredWidth(), editor.content.getPreferredHeight() };
    }

    void setUpTextSlider (juce::Slider& slider, double min, double max, int value, juce::uint32 trackColour,
                          std::function<void (int)> write)
    {
        styleEditorSlider (slider, trackColour, 44, 16);
        // The range is set before the value because the slider limits a value to its range. The
        // callback is attached last and the value set without notification, so opening a panel
        // doesn't write to the operation: a stored value outside the range is shown limited but
        // kept until the user moves the slider.
        slider.setRange (min, max, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.onValueChange = [&slider, write] { write ((int) slider.getValue()); };
    }

    /** A combo box of the texts (ids 1, 2, ...) that shows selectedId without notification and
        hands the id of every user choice to write. */
    void setUpChoiceBox (juce::ComboBox& box, const juce::StringArray& texts, int selectedId, std::function<void (int)> write)
    {
        // Ids start at 1 because a JUCE combo box uses 0 for "nothing selected". The items must
        // exist before an id can be selected.
        for (int i = 0; i < texts.size(); ++i)
            box.addItem (texts[i], i + 1);
        box.setSelectedId (selectedId, juce::dontSendNotification);
        styleEditorComboBox (box);
        box.onChange = [&box, write] { write (box.getSelectedId()); };
    }

    // Gives "1" up to count. As setUpChoiceBox also numbers from 1, the id of an entry equals the
    // number it shows and can be stored unconverted.
    juce::StringArray numberTexts (int count)
    {
        juce::StringArray texts;
        for (int i = 1; i <= count; ++i)
            texts.add (juce::String (i));
        return texts;
    }

    /** Stores a new preferred size and tells the panel's owner, only when it changed. */
    void storePreferredSize (DeviceEditor& editor, int& prefWidth, int& prefHeight, int width, int height)
    {
        // Leaving early also ends recursion: if the owner answers onSizeChanged by resizing the
        // panel, the new layout arrives here with the same size and stops.
        if (width == prefWidth && height == prefHeight)
            return;
        // Both fields are stored before the callback, so an owner that asks for the preferred size
        // inside it gets the new one.
        prefWidth = width;
        prefHeight = height;
        if (editor.onSizeChanged)
            editor.onSizeChanged();
    }

    void layoutRow (juce::Rectangle<int>& area, juce::Component& label, juce::Component& control)
    {
        layoutLabelledControl (area, label, control, 48, 4, 24);
    }
}

//==============================================================================
InnerChainListEditor::InnerChainListEditor (Group* g, int initialWidth, int initialHeight)
    : DeviceEditor (g), container (g), prefWidth (initialWidth), prefHeight (initialHeight)
{
    addChainButton.thickness = 1.5f;
    addChainButton.onClick = [this] { appendChain(); };
    addAndMakeVisible (addChainButton);
}

// Runs directly inside the button's click, since the rebuild deletes the entries but not this
// button. With three chains the new one goes in at 3, the count becomes 4 and 3 is selected.
void InnerChainListEditor::appendChain()
{
    container->insert (chainCount(), std::make_unique<Chain>());
    selectedChain = chainCount() - 1;
    rebuildChainList();
}

// Called by the derived constructors rather than the base one, because it relies on
// limitedSelection and setSelectedChain, which are pure virtual here. The entries' callbacks
// capture their index as it is now, so any insertion or removal must be followed by a new rebuild.
void InnerChainListEditor::rebuildChainList()
{
    chainItems.clear();

    juce::WeakReference<InnerChainListEditor> self (this);
    for (int b = 0; b < chainCount(); ++b)
    {
        auto& chain = *container->chains[(size_t) b];
        auto item = std::make_unique<ChainListItem> ("Chain " + juce::String (b + 1));

        // Selecting leaves the entries in place, so it can run within the entry's own click
        // without being posted.
        item->onClick = [this, b]
        {
            selectedChain = b;
            setSelectedChain();
        };
        // The entry's own close button starts this, and the rebuild deletes the entry.
        item->onDelete = [self, b]
        {
            juce::MessageManager::callAsync ([self, b]
            {
                // By the time the posted call runs, the panel may be gone or the list may have
                // become shorter, so both are checked again.
                auto* editor = self.get();
                if (editor == nullptr || ! editor->hasChain (b))
                    return;
                // Must precede the removal: the chain editor may be showing the very chain that is
                // about to go.
                editor->releaseShownChain();
                editor->container->remove (b);
                // Selects the entry before the deleted one: deleting 2 selects 1. Deleting 0 keeps
                // 0, now the former second chain; if none is left, limitedSelection settles the
                // value.
                editor->selectedChain = std::max (0, b - 1);
                editor->rebuildChainList();
            });
        };
        // Connecting again on each rebuild points the chain at its new entry's dot, as the old dot
        // went with the old entries.
        flashOnActivity (chain, item->activityDot);
        item->muted = ! chain.enabled;
        item->label.setColour (juce::Label::textColourId, juce::Colour (item->muted ? mutedEntryColour : editorAccent));
        item->repaint();
        item->onMenuItem = [this, b] (const juce::String& text) { handleChainMenuResult (b, text); };
        item->onContextMenu = [entry = item.get()]
        {
            showTextMenu (buildChainMenu (entry->muted), contextMenuOptionsAt (juce::Desktop::getMousePosition()), *entry,
                          [entry] (const juce::String& text)
                          {
                              if (entry->onMenuItem)
                                  entry->onMenuItem (text);
                          });
        };

        addAndMakeVisible (*item);
        // The vector owns the entry, while the parent component only refers to it. Position in the
        // vector equals the chain's index, which markSelection depends on.
        chainItems.push_back (std::move (item));
    }

    // The list may have shrunk, so the selection is limited before it is applied and written back
    // to the operation.
    selectedChain = limitedSelection();
    setSelectedChain();
}

void InnerChainListEditor::handleChainMenuResult (int index, const juce::String& item)
{
    juce::WeakReference<InnerChainListEditor> self (this);
    juce::MessageManager::callAsync ([self, index, item]
    {
        // Tested before the file is chosen too, so that no chooser opens for a panel that has
        // already closed.
        if (self == nullptr)
            return;
        // An Import's chooser runs the message loop: the panel may be gone when it closes.
        const auto imported = chainFileFor (item);
        // The release is passed in as a callback, so the shown chain is let go as part of the
        // action. A false result means there is nothing to rebuild.
        auto* editor = self.get();
        if (editor == nullptr || ! performChainMenuAction (editor->container, index, item, imported, [editor] { editor->releaseShownChain(); }))
            return;
        // Duplicate on entry 1 selects 2, the new chain's place. Other results keep the selected
        // number, which the rebuild limits to the chains that remain.
        if (item == "Duplicate" || item == "Paste")
            editor->selectedChain = index + 1;
        editor->rebuildChainList();
    });
}

void InnerChainListEditor::releaseShownChain()
{
    chainEditor.releaseChain();
}

// In an empty Multi the selection is -1; that value is stored as it is and matches no entry.
void InnerChainListEditor::markSelection()
{
    container->selectedChainIndex = selectedChain;
    for (size_t i = 0; i < chainItems.size(); ++i)
        chainItems[i]->setSelected ((int) i == selectedChain);
}

void InnerChainListEditor::setPreferredSize (int width, int height)
{
    storePreferredSize (*this, prefWidth, prefHeight, width, height);
}

//==============================================================================
GroupEditor::GroupEditor (Group* g) : InnerChainListEditor (g, 160, 120), group (g)
{
    chainEditor.onChanged = [this] { updateLayout(); };
    addAndMakeVisible (chainEditor);

    // The stored index has to be read before the rebuild, which ends by writing selectedChain back
    // into the operation.
    selectedChain = group->selectedChainIndex;
    rebuildChainList();
}

int GroupEditor::limitedSelection() const
{
    // The inner maximum keeps the upper limit from dropping below 0 in an empty group. The result
    // is then 0, which hasChain rejects, so no chain is shown.
    return juce::jlimit (0, std::max (0, chainCount() - 1), selectedChain);
}

void GroupEditor::setSelectedChain()
{
    markSelection();
    chainEditor.setChain (hasChain (selectedChain) ? group->chains[(size_t) selectedChain].get() : nullptr);
    updateLayout();
}

void GroupEditor::updateLayout()
{
    const bool hasChains = chainCount() > 0;
    chainEditor.setVisible (hasChains);

    int width = 160, height = 120;
    if (! hasChains)
    {
        // The button is centred in the actual size, not the preferred one, so it needs a new
        // layout whenever the panel is resized.
        addChainButton.setBounds (getWidth() / 2 - 12, getHeight() / 2 - 12, 24, 24);
    }
    else
    {
        // Entries are 26 high at steps of 30, so y ends at 4 + 30 per chain, the top of the add
        // button.
        int y = 4;
        for (auto& item : chainItems)
        {
            item->setBounds (4, y, 100, 26);
            y += 30;
        }
        addChainButton.setBounds (42, y, 24, 24);

        const auto shown = shownChainSize (chainEditor);
        const int colW = std::max (shown.x, 60);
        const int rowH = std::max (shown.y, 40);
        // The taller of list and chain sets the height. Two chains give y = 64, so the list needs
        // 92: a chain 100 high gives a panel of 108, while one 56 high gives 92, its editor
        // stretched to 84 so that it ends level with the add button.
        if (y + 28 < rowH + 8)
        {
            chainEditor.setBounds (116, 4, colW, rowH);
            height = rowH + 8;
        }
        else
        {
            chainEditor.setBounds (116, 4, colW, y + 20);
            height = y + 28;
        }
        width = colW + 130;
    }

    setPreferredSize (width, height);
    repaint();
}

void GroupEditor::paint (juce::Graphics& g)
{
    paintPanelBackground (g, *this);
    if (chainCount() > 0)
        paintSeparator (g, 108, prefHeight);
}

//==============================================================================
MultiEditor::MultiEditor (Multi* m) : InnerChainListEditor (m, 200, 140), multi (m)
{
    styleEditorLabel (preprocessLabel, "Preprocess", 12.0f);
    preprocessLabel.setFont (juce::Font (12.0f, juce::Font::bold));
    addAndMakeVisible (preprocessLabel);
    addAndMakeVisible (preprocessDot);
    // The pre-process chain isn't part of the list, so its dot is connected once here and rebuilds
    // leave it alone.
    if (multi->preprocess != nullptr)
        flashOnActivity (*multi->preprocess, preprocessDot);

    preprocessEditor.onChanged = [this] { updateLayout(); };
    preprocessEditor.setChain (multi->preprocess.get());
    addAndMakeVisible (preprocessEditor);

    // The mode is stored from 0 and the ids run from 1, so mode 4 shows id 5, "Key", and choosing
    // it writes 4. The texts must therefore stay in the order of the mode numbers. Reapplying the
    // selection shows or hides the key grid.
    setUpChoiceBox (modeBox, { "Forward", "Backward", "Random", "Random+", "Key" }, multi->mode + 1, [this] (int id)
    {
        multi->mode = id - 1;
        setSelectedChain();
    });
    addAndMakeVisible (modeBox);

    styleEditorLabel (routeKeysLabel, "Route keys", 11.0f);
    // Added hidden; setSelectedChain, reached through the rebuild below, decides whether they
    // appear.
    addChildComponent (routeKeysLabel);
    addChildComponent (keyGrid);

    chainEditor.onChanged = [this] { updateLayout(); };
    addAndMakeVisible (chainEditor);

    selectedChain = multi->selectedChainIndex;
    rebuildChainList();
}

void MultiEditor::releaseShownChain()
{
    // The grid points into the chain's own key array, so the pointer must go before the chain
    // does.
    keyGrid.keys = nullptr;   // the route keys of the shown chain
    InnerChainListEditor::releaseShownChain();
}

int MultiEditor::limitedSelection() const
{
    // An empty list is handled apart because the upper limit would be -1, below the lower one. The
    // result -1 means nothing is selected.
    return chainCount() == 0 ? -1 : juce::jlimit (0, chainCount() - 1, selectedChain);
}

void MultiEditor::setSelectedChain()
{
    markSelection();

    Chain* shown = hasChain (selectedChain) ? multi->chains[(size_t) selectedChain].get() : nullptr;
    chainEditor.setChain (shown);
    const bool showKeys = shown != nullptr && multi->mode == Multi::byKey;

    // Visibility must be set before updateLayout, which reads it back from the grid to decide
    // whether to reserve room.
    keyGrid.setVisible (showKeys);
    routeKeysLabel.setVisible (showKeys);
    // Clicks on the grid change the shown chain's route keys in place.
    keyGrid.keys = showKeys ? shown->routeKeys.data() : nullptr;
    keyGrid.repaint();

    updateLayout();
}

void MultiEditor::updateLayout()
{
    const bool hasSel = hasChain (selectedChain);
    const bool gridShown = keyGrid.isVisible();

    const auto pre = shownChainSize (preprocessEditor);
    const int preColW = std::max (pre.x, 60);
    const int preH = pre.y;
    // The 58 is the list's start at 30, the 24 high add button and a margin of 4. Three entries
    // need 148: the button spans 120 to 144.
    const int listH = 30 * (int) chainItems.size() + 58;

    int selColW0 = 0, selColW = 0, selH = 0, rightH = 0;
    if (hasSel)
    {
        const auto sel = shownChainSize (chainEditor);
        selColW0 = std::max (sel.x, 60);
        selH = sel.y;
        rightH = gridShown ? keyGridHeight + 24 + selH : selH;
        // The key grid widens the column to at least 200, but the chain editor below it keeps its
        // own width, selColW0.
        selColW = gridShown ? std::max (selColW0, 200) : selColW0;
    }
    // The tallest of the three columns sets h, and the panel becomes h + 8 high. Both chain
    // editors are stretched to end at h + 4, which leaves a margin of 4 below them.
    const int h = std::max ({ 40, preH + 18, listH, rightH });

    preprocessDot.setBounds (6, 4, 10, 16);
    preprocessLabel.setBounds (18, 4, preColW - 12, 16);
    preprocessEditor.setBounds (6, 22, preColW, std::max (preH, h - 18));
    firstSeparatorX = preColW + 12;

    modeBox.setBounds (preColW + 18, 4, 100, 22);
    int y = 30;
    for (auto& item : chainItems)
    {
        item->setBounds (preColW + 18, y, 100, 26);
        y += 30;
    }
    addChainButton.setBounds (preColW + 56, y, 24, 24);

    // Kept for paint, so that the separators match the last layout.
    selectionShown = hasSel;
    secondSeparatorX = preColW + 132;
    chainEditor.setVisible (hasSel);

    const int x = preColW + 138;
    int width = x;
    if (hasSel)
    {
        int top = 4;
        if (gridShown)
        {
            routeKeysLabel.setBounds (x, 4, selColW, 16);
            keyGrid.setBounds (x, 22, selColW, keyGridHeight);
            top = keyGridHeight + 28;
        }
        chainEditor.setBounds (x, top, selColW0, std::max (selH, h - top + 4));
        // A selection adds its column and a margin of 14 to x: with a pre-process column of 60, x
        // is 198, and a selected column of 200 makes the panel 412 wide.
        width = preColW + selColW + 152;
    }

    setPreferredSize (width, h + 8);
    repaint();
}

void MultiEditor::paint (juce::Graphics& g)
{
    paintPanelBackground (g, *this);
    paintSeparator (g, firstSeparatorX, prefHeight);
    if (selectionShown)
        paintSeparator (g, secondSeparatorX, prefHeight);
}

//==============================================================================
ChokeEditor::ChokeEditor (Choke* c) : DeviceEditor (c), choke (c)
{
    styleEditorLabel (targetLabel, "Target", 11.0f);
    addAndMakeVisible (targetLabel);

    // A target outside 1..16 is shown limited; the operation keeps it until the user picks one.
    setUpChoiceBox (targetBox, numberTexts (16), juce::jlimit (1, 16, choke->target), [this] (int id) { choke->target = id; });
    addAndMakeVisible (targetBox);
    addAndMakeVisible (activityDot);

    connectActivity();

    chainEditor.onChanged = [this] { updateLayout(); };
    chainEditor.setChain (choke->innerChain.get());
    addAndMakeVisible (chainEditor);
    updateLayout();
}

// The callback lives in the chain object, so this has to run again whenever the Choke gets a new
// inner chain.
void ChokeEditor::connectActivity()
{
    if (choke->innerChain != nullptr)
        flashOnActivity (*choke->innerChain, activityDot);
}

void ChokeEditor::showMenu (juce::Point<int> screenPosition)
{
    // A Choke has exactly one inner chain: the menu offers neither Cut nor Duplicate.
    const bool chainMuted = choke->innerChain != nullptr && ! choke->innerChain->enabled;
    showTextMenu (buildChainMenu (chainMuted, true), contextMenuOptionsAt (screenPosition), *this,
                  [this] (const juce::String& item) { handleMenuResult (item); });
}

void ChokeEditor::handleMenuResult (const juce::String& item)
{
    juce::WeakReference<ChokeEditor> self (this);
    juce::MessageManager::callAsync ([self, item]
    {
        if (self == nullptr)
            return;
        // An Import's chooser runs the message loop: the panel may be gone when it closes.
        const auto imported = chainFileFor (item);
        auto* editor = self.get();
        if (editor == nullptr || ! performSingleChainMenuAction (editor->choke, item, imported, [editor] { editor->chainEditor.releaseChain(); }))
            return;
        // Paste, Replace and Import make a new chain object.
        editor->chainEditor.setChain (editor->choke->innerChain.get());
        editor->connectActivity();
        editor->updateLayout();
    });
}

void ChokeEditor::updateLayout()
{
    targetLabel.setBounds (6, 4, 46, 22);
    targetBox.setBounds (54, 4, 60, 22);
    activityDot.setBounds (118, 4, 12, 22);

    const bool empty = choke->innerChain == nullptr || choke->innerChain->devices.empty();
    const auto shown = shownChainSize (chainEditor);
    const int colW = std::max (shown.x, 60);
    const int rowH = std::max (shown.y, 40);

    const int width = std::max (colW + 12, 134);
    // An empty chain's editor fills the panel: its column is 60, the panel keeps its minimum of
    // 134 and the editor gets 122, leaving 6 on each side. A chain with devices keeps its own
    // width even in a wider panel.
    chainEditor.setBounds (6, 32, empty && colW + 12 <= 134 ? 122 : colW, rowH);

    storePreferredSize (*this, prefWidth, prefHeight, width, rowH + 38);
    repaint();
}

void ChokeEditor::paint (juce::Graphics& g)
{
    paintPanelBackground (g, *this);
}

void ChokeEditor::mouseDown (const juce::MouseEvent& e)
{
    // The controls of the target row end at y 26; the chain editor starts at 32 and is left out.
    if (e.mods.isRightButtonDown() && e.y <= 27)
        showMenu (e.getScreenPosition());
}

//==============================================================================
SwitchEditor::SwitchEditor (Switch* s) : DeviceEditor (s), switchOperation (s)
{
    styleEditorLabel (macroLabel, "Macro", 11.0f);
    styleEditorLabel (valueLabel, "Value", 11.0f);
    addAndMakeVisible (macroLabel);
    addAndMakeVisible (valueLabel);

    // A stored macro outside 1 to 4 is shown limited, and the operation keeps it until the user
    // picks another. The ids are the macro numbers themselves.
    setUpChoiceBox (macroBox, numberTexts (4), juce::jlimit (1, 4, switchOperation->target), [this] (int id) { switchOperation->target = id; });
    addAndMakeVisible (macroBox);

    setUpTextSlider (valueSlider, 1.0, 100.0, juce::jlimit (1, 100, switchOperation->value), editorAccent,
                     [this] (int v) { switchOperation->value = v; });
    addAndMakeVisible (valueSlider);
}

void SwitchEditor::resized()
{
    auto area = getLocalBounds();
    layoutRow (area, macroLabel, macroBox);
    layoutRow (area, valueLabel, valueSlider);
}

//==============================================================================
LayerEditor::LayerEditor (Layer* l) : DeviceEditor (l), layer (l)
{
    styleEditorLabel (targetLabel, "Target", 11.0f);
    styleEditorLabel (blendLabel, "Blend", 11.0f);
    styleEditorLabel (rangeLabel, "Range", 11.0f);
    addAndMakeVisible (targetLabel);
    addAndMakeVisible (blendLabel);
    addAndMakeVisible (rangeLabel);

    setUpTextSlider (targetSlider, -100.0, 100.0, layer->target, editorAccent, [this] (int v) { layer->target = v; });
    addAndMakeVisible (targetSlider);

    // Blending is stored from 0 and the ids run from 1: "Multiply" is id 3 and stored as 2. The
    // new value is written first because updateRangeEnablement reads it from the layer.
    setUpChoiceBox (blendBox, { "Normal", "Screen", "Multiply", "Mask" }, layer->blending + 1, [this] (int id)
    {
        layer->blending = id - 1;
        updateRangeEnablement();
    });
    addAndMakeVisible (blendBox);

    setUpTextSlider (rangeSlider, 1.0, 200.0, layer->range, rangeTrackColour, [this] (int v) { layer->range = v; });
    addAndMakeVisible (rangeSlider);

    // Setting up the box sends no notification, so the initial state of the range row has to be
    // applied here.
    updateRangeEnablement();
}

void LayerEditor::updateRangeEnablement()
{
    // Blending 0 is "Normal", the first text. Disabling the slider leaves the stored range
    // untouched, so it is there again when another blending is chosen.
    const bool ranged = layer->blending != 0;
    rangeSlider.setEnabled (ranged);
    rangeLabel.setAlpha (ranged ? 1.0f : 0.5f);
}

void LayerEditor::resized()
{
    auto area = getLocalBounds();
    layoutRow (area, targetLabel, targetSlider);
    layoutRow (area, blendLabel, blendBox);
    layoutRow (area, rangeLabel, rangeSlider);
}

} // namespace Brisel
} // namespace Lumenstation
