/*
 * Shows a chain of operations as a row of controls with an add button at each end, and carries
 * edits from the row back to the chain. ChainContent builds the controls from names alone;
 * bindControlToDevice() and bindPreviews() then connect them to the operations, in matching order.
 * ChainEditor puts this together for a chain it does not own: an edit changes the chain, refresh()
 * rebuilds the row, and changed() tells the owner last. The free functions hold the steps that
 * need no editor of their own, and ChainListItem is a selectable entry for a list of chains.
 */
#include "ChainEditor.h"
#include "DeviceMenus.h"

#include "devices/brisel/lightfx/engine/OperationCatalogue.h"
#include "devices/brisel/lightfx/engine/RoutingOperations.h"

namespace Lumenstation
{
namespace Brisel
{

// Destroys all controls and makes new ones that are not yet bound to operations, so the owner has
// to bind them afterwards. It must not run inside a callback of one of these controls. There are
// two add buttons whatever the number of names: for three names they insert at 0 and at 3.
void ChainContent::rebuild()
{
    controls.clear();
    plusButtons.clear();
    previewControls.clear();

    addPlusButton (0);
    for (const auto& name : deviceNames)
    {
        std::unique_ptr<DeviceControl> control;
        if (name == "Preview")
        {
            auto preview = std::make_unique<PreviewControl>();
            preview->onPadInput = [this] (int pad, bool on)
            {
                if (onPreviewPad)
                    onPreviewPad (pad, on);
            };
            // A borrowed pointer to a control that controls owns, kept in row order for
            // bindPreviews(). Both lists are cleared together, so it does not outlast a rebuild.
            previewControls.push_back (preview.get());
            control = std::move (preview);
        }
        else
        {
            control = std::make_unique<DeviceControl> (name);
        }
        addAndMakeVisible (*control);
        controls.push_back (std::move (control));
    }
    addPlusButton ((int) deviceNames.size());

    // The content only grows here; the owner sets the final size. The explicit resized() places
    // the new controls even when the size stays the same.
    setSize (std::max (preferredWidth(), getWidth()), std::max (getHeight(), 1));
    resized();
}

// Copies the names and keeps no pointer to the chain. Null empties the row, which is how callers
// remove the controls before an edit destroys operations.
void ChainContent::rebuildFor (const Chain* chain)
{
    deviceNames.clear();
    if (chain != nullptr)
        for (auto& d : chain->devices)
            deviceNames.push_back (d->name);
    rebuild();
}

void ChainContent::addPlusButton (int index)
{
    auto button = std::make_unique<PlusButton>();
    button->thickness = 1.5f;
    button->repaint();
    button->onClick = [this, index]
    {
        if (onAddRequest)
            onAddRequest (index);
    };
    addAndMakeVisible (*button);
    plusButtons.push_back (std::move (button));
}

// The 40 covers the left margin of 8, the 24 pixel button and a gap of 8; the 32 covers the right
// button and its margin. Controls of 100 and 150 give 72 + 108 + 158 = 338, and resized() must use
// the same numbers.
int ChainContent::preferredWidth() const
{
    int width = 40 + 32;
    for (const auto& c : controls)
        width += c->preferredWidth() + 8;
    return width;
}

int ChainContent::getPreferredHeight() const
{
    int height = 120;
    for (const auto& c : controls)
        height = std::max (height, c->preferredHeight());
    return height;
}

// Centres the row, or starts it at 0 when it is larger than the content, so the overflow lies to
// the right and below, where a viewport can scroll. At a width of 338 with controls of 100 and
// 150, they start at 40 and 148 and the right button at 306, which leaves its margin of 8.
void ChainContent::resized()
{
    const int left = std::max (0, (getWidth() - preferredWidth()) / 2);
    const int rowH = getPreferredHeight();
    const int top = std::max (0, (getHeight() - rowH) / 2);
    const int plusY = top + (rowH - 24) / 2;

    // Both buttons exist only after a rebuild, and a resize can come earlier.
    if (plusButtons.size() < 2)
        return;
    plusButtons[0]->setBounds (left + 8, plusY, 24, 24);

    int x = left + 40;
    for (auto& c : controls)
    {
        const int w = c->preferredWidth();
        const int h = std::min (c->preferredHeight(), rowH);
        c->setBounds (x, top + (rowH - h) / 2, w, h);
        x += w + 8;
    }
    plusButtons[1]->setBounds (x, plusY, 24, 24);
}

// Expects a freshly built control. The operation's callbacks are replaced, so it reports to the
// control bound last, and through a safe pointer, because the operation normally outlives the
// control.
void bindControlToDevice (DeviceControl& control, Device& device)
{
    control.setMuted (! device.enabled);

    juce::Component::SafePointer<DeviceControl> safe (&control);
    device.onActivity = [safe]
    {
        if (safe != nullptr)
            safe->flashActivity();
    };

    if (device.typeId != "preview")
    {
        if (auto panel = createDeviceEditor (&device))
        {
            // Taken before the move, after which panel is empty. The callback below is stored in
            // the panel itself, so p is valid whenever it runs.
            auto* p = panel.get();
            control.setEditor (std::move (panel), p->preferredWidth(), p->preferredHeight());
            p->onSizeChanged = [p, &control]
            {
                const int w = p->preferredWidth(), h = p->preferredHeight();
                // An unchanged size ends here, so a panel that reports its size during a layout
                // does not start another one.
                if (w == control.editorWidth && h == control.editorHeight)
                    return;
                control.editorWidth = w;
                control.editorHeight = h;
                control.resized();
                if (control.onLayoutChanged)
                    control.onLayoutChanged();
            };
        }
    }

    if (device.collapsed)
        control.setCollapsed (true);
}

// Returns false and leaves the chain as it was when there is no chain or createDevice() gives
// nothing for the name. The index is limited because the chain may have changed while the menu was
// open: 7 in a chain of three becomes 3, the end.
bool insertNewDevice (Chain* chain, int index, const juce::String& displayName)
{
    if (chain == nullptr)
        return false;
    auto device = createDevice (displayName);
    if (device == nullptr)
        return false;
    chain->insert (juce::jlimit (0, (int) chain->devices.size(), index), std::move (device));
    return true;
}

bool removeDeviceAt (Chain* chain, int index)
{
    if (chain == nullptr || ! juce::isPositiveAndBelow (index, (int) chain->devices.size()))
        return false;
    chain->remove (index);
    return true;
}

// Pairs the first preview operation with the first preview control, the second with the second,
// and so on. This needs rebuild(), which goes by the name "Preview", and the typeId test here to
// pick out the same operations.
void bindPreviews (Chain& chain, const std::vector<PreviewControl*>& previewControls)
{
    size_t k = 0;
    for (auto& d : chain.devices)
    {
        if (d->typeId != "preview")
            continue;
        if (k < previewControls.size())
        {
            if (auto* preview = dynamic_cast<Preview*> (d.get()))
            {
                juce::Component::SafePointer<PreviewControl> safe (previewControls[k]);
                preview->onDisplay = [safe] (const std::vector<RawUpdate>&, const std::array<Color, numPads>& colours)
                {
                    if (safe != nullptr)
                        safe->setColours (colours);
                };
            }
        }
        // Counts each preview operation, even one that got no control, so the later pairs stay
        // aligned.
        ++k;
    }
}

ChainListItem::ChainListItem (const juce::String& text)
{
    styleTitleLabel (label, text, 13.0f, juce::Justification::centredLeft);
    addAndMakeVisible (label);

    // Clicks on the dot fall through to the item, so they select it or open its menu like clicks
    // beside it.
    activityDot.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (activityDot);

    closeButton.onClick = [this]
    {
        if (onDelete)
            onDelete();
    };
    addAndMakeVisible (closeButton);
}

void ChainListItem::showMenu (juce::Point<int> screenPosition)
{
    // An owner that sets onContextMenu replaces the built-in menu altogether, and onMenuItem is
    // then not called from here.
    if (onContextMenu)
    {
        onContextMenu();
        return;
    }
    showTextMenu (buildChainMenu (muted), contextMenuOptionsAt (screenPosition), *this, [this] (const juce::String& item)
    {
        // A copy: the owner's handling may delete this item.
        if (auto callback = onMenuItem)
            callback (item);
    });
}

void ChainListItem::setSelected (bool s)
{
    selected = s;
    repaint();
}

void ChainListItem::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds();
    g.setColour (juce::Colour (selected ? 0xFF5A5A5A : 0xFF3A3A3A));
    g.fillRoundedRectangle (b.toFloat(), 5.0f);
    if (selected)
    {
        g.setColour (juce::Colour (editorAccent));
        // Half of the 1.5 pixel line falls outside the rectangle it follows, so an inset of 1
        // keeps the outline within the item.
        g.drawRoundedRectangle (juce::Rectangle<int> (b.getX() + 1, b.getY() + 1, std::max (0, b.getWidth() - 2), std::max (0, b.getHeight() - 2)).toFloat(),
                                5.0f, 1.5f);
    }
}

// The min and max calls keep the widths from going negative in a narrow item. At a width of 150
// the dot lies at 6..16, the label at 16..126 and the close button at 127..143.
void ChainListItem::resized()
{
    const int h = std::max (getHeight(), 0);
    auto inner = getLocalBounds().withTrimmedLeft (6).withWidth (std::max (0, getWidth() - 12));
    const auto slot = inner.removeFromRight (std::min (inner.getWidth(), 18));
    closeButton.setBounds (slot.getX() + (slot.getWidth() - 16) / 2, (h - 16) / 2, 16, 16);
    activityDot.setBounds (inner.removeFromLeft (std::min (inner.getWidth(), 10)));
    label.setBounds (inner);
}

// Acts on the press, not the release. A right click opens the menu without selecting the item.
void ChainListItem::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        showMenu (e.getScreenPosition());
    else if (onClick)
        onClick();
}

ChainEditor::ChainEditor (Chain* chainToShow) : chain (chainToShow)
{
    juce::WeakReference<ChainEditor> self (this);
    content.onAddRequest = [this, self] (int index)
    {
        showAddDeviceMenuFor (content, [self, index] (const juce::String& name)
        {
            if (self != nullptr)
                self->addDevice (index, name);
        });
    };
    // The editor does not play the chain itself; preview presses are handed up to whoever feeds
    // the effect.
    content.onPreviewPad = [this] (int pad, bool on)
    {
        if (onPreviewPad)
            onPreviewPad (pad, on);
    };

    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (false, true);
    viewport.setScrollBarThickness (8);
    addAndMakeVisible (viewport);

    addButton.thickness = 1.5f;
    // The button is visible only while the chain is empty, so the new operation goes in at 0.
    addButton.onClick = [this, self]
    {
        showAddDeviceMenuFor (addButton, [self] (const juce::String& name)
        {
            if (self != nullptr)
                self->addDevice (0, name);
        });
    };
    addAndMakeVisible (addButton);

    refresh();
}

ChainEditor::~ChainEditor()
{
    viewport.setViewedComponent (nullptr, false);
}

// The chain is borrowed and may be null. The old row is destroyed here, so the previous chain
// should still exist at this point. changed() is not called, since nothing was edited.
void ChainEditor::setChain (Chain* newChain)
{
    chain = newChain;
    refresh();
}

// For an owner about to delete the chain: the row goes now, and the add button and layout are left
// until the next refresh().
void ChainEditor::releaseChain()
{
    chain = nullptr;
    content.rebuildFor (nullptr);
}

void ChainEditor::changed()
{
    if (onChanged)
        onChanged();
}

void ChainEditor::refresh()
{
    const bool empty = isEmpty();
    viewport.setVisible (! empty);
    addButton.setVisible (empty);

    content.rebuildFor (chain);

    if (! empty)
        rebuildDeviceRow();
    updateLayout();
}

void ChainEditor::rebuildDeviceRow()
{
    if (isEmpty())
        return;

    for (size_t i = 0; i < content.controls.size() && i < chain->devices.size(); ++i)
    {
        auto& control = *content.controls[i];
        // Done before the collapse and layout handlers below are attached, so restoring a stored
        // state is not reported to the owner as a change.
        bindControlToDevice (control, *chain->devices[i]);

        // The close request is posted by the control, so removing its own row here is safe.
        control.onClose = [this, i]
        {
            if (! removeDeviceAt (chain, (int) i))
                return;
            refresh();
            changed();
        };
        control.onMenuItem = [this, i] (const juce::String& item) { handleDeviceMenu ((int) i, item); };
        control.onCollapsedChanged = [this, i] (bool c)
        {
            if (chain != nullptr && i < chain->devices.size())
                chain->devices[i]->collapsed = c;
            updateLayout();
            changed();
        };
        control.onLayoutChanged = [this]
        {
            updateLayout();
            changed();
        };
    }
    bindPreviews (*chain, content.previewControls);
}

void ChainEditor::addDevice (int index, const juce::String& displayName)
{
    if (! insertNewDevice (chain, index, displayName))
        return;
    refresh();
    changed();
}

void ChainEditor::handleDeviceMenu (int index, const juce::String& item)
{
    auto* control = juce::isPositiveAndBelow (index, (int) content.controls.size()) ? content.controls[(size_t) index].get() : nullptr;
    // What needs no rebuild is finished here. The rest is posted, because it destroys the control
    // whose callback is still running; texts that are not structural items are dropped in
    // handleDeviceMenuEdit().
    if (applyDeviceMenuItemAtOnce (chain, index, item, control))
        return;

    juce::WeakReference<ChainEditor> self (this);
    juce::MessageManager::callAsync ([self, index, item]
    {
        if (self != nullptr)
            self->handleDeviceMenuEdit (index, item);
    });
}

void ChainEditor::handleDeviceMenuEdit (int index, const juce::String& item)
{
    if (chain == nullptr || ! isStructuralDeviceMenuItem (item))
        return;
    if (item == "Import")
    {
        // The row stays while the chooser is open; the chooser runs the message loop, so the
        // editor and its chain are looked at again once it has closed.
        juce::WeakReference<ChainEditor> self (this);
        importDeviceAfter (index, [self] { return self != nullptr ? self->chain : nullptr; });
        // Members may be touched again only after this test, as the editor can be deleted while
        // the chooser is open.
        if (self == nullptr)
            return;
    }
    else
    {
        // The row goes before the edit, so no control or panel outlives an operation it shows.
        content.rebuildFor (nullptr);
        applyStructuralDeviceMenuItem (chain, index, item);
    }
    // Also when the edit did nothing (a cancelled Import, an index past the end).
    refresh();
    changed();
}

void ChainEditor::updateLayout()
{
    if (isEmpty())
    {
        const auto b = getLocalBounds();
        addButton.setBounds (b.getX() + b.getWidth() / 2 - 12, b.getY() + b.getHeight() / 2 - 12, 24, 24);
        return;
    }

    // The viewport gets its bounds first, since the visible size read below follows from them. The
    // content is at least that large, so a short row is centred: 338 in a view of 500 starts at
    // 81.
    viewport.setBounds (getLocalBounds());
    const int vw = viewport.getMaximumVisibleWidth();
    const int vh = viewport.getMaximumVisibleHeight();
    content.setSize (std::max (content.preferredWidth(), std::max (vw, 1)),
                     std::max (content.getPreferredHeight(), std::max (vh, 1)));
    content.resized();
}

void ChainEditor::resized()
{
    updateLayout();
}

void ChainEditor::showAddDeviceMenuFor (juce::Component& target, std::function<void (const juce::String&)> done)
{
    // Opens at the mouse position; the chosen display name arrives after the menu has closed and
    // only while target still exists.
    showTextMenu (buildAddDeviceMenu(), juce::PopupMenu::Options(), target, std::move (done));
}

} // namespace Brisel
} // namespace Lumenstation
