#pragma once

#include "PreviewControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace Lumenstation
{
namespace Brisel
{

/** The row of one chain: a control per operation, in chain order and centred on a common line,
    with a plus button before the first and after the last. It is rebuilt from scratch after every
    structural change of its chain. */
class ChainContent : public juce::Component
{
public:
    /** A plus button was clicked: 0 for the left one, the control count for the right one. */
    std::function<void (int index)> onAddRequest;
    /** A press or release on one of the row's preview controls. */
    std::function<void (int pad, bool on)> onPreviewPad;

    void setDeviceNames (std::vector<juce::String> names) { deviceNames = std::move (names); }
    /** Recreates every control ("Preview" makes a PreviewControl) and both plus buttons. */
    void rebuild();
    /** Rebuilds from the display names of the chain's operations; no controls without a chain. */
    void rebuildFor (const Chain* chain);

    int preferredWidth() const;
    int getPreferredHeight() const;

    void resized() override;

    std::vector<juce::String> deviceNames;
    std::vector<std::unique_ptr<DeviceControl>> controls;
    std::vector<std::unique_ptr<PlusButton>> plusButtons;
    std::vector<PreviewControl*> previewControls;

private:
    void addPlusButton (int index);
};

/** A chain's row in a horizontally scrolling viewport, bound to one chain, with a single plus
    button in place of the row while the chain is empty. Controls are wired to the operations at
    their index, so every structural change rebuilds the row. */
class ChainEditor : public juce::Component
{
public:
    explicit ChainEditor (Chain* chainToShow);
    ~ChainEditor() override;

    /** The shown chain or its layout changed through this editor. */
    std::function<void()> onChanged;
    std::function<void (int pad, bool on)> onPreviewPad;

    void setChain (Chain* newChain);
    /** Forgets the chain and empties the row without laying out, right before the chain is
        deleted or replaced; setChain shows a chain again. */
    void releaseChain();
    /** Rebuilds the row from the chain; an empty chain empties the row as well, so no control
        outlives its operation. */
    void refresh();
    /** Inserts a new operation by display name; unknown names do nothing. */
    void addDevice (int index, const juce::String& displayName);
    /** An operation-menu result of control index: Copy, Mute, Unmute and Export at once, every
        other item posted to handleDeviceMenuEdit, which runs only while this editor exists. */
    void handleDeviceMenu (int index, const juce::String& item);
    /** The structural menu items, outside the callbacks of the control that asked for them; the
        row is rebuilt and onChanged called after every known item. */
    void handleDeviceMenuEdit (int index, const juce::String& item);
    void updateLayout();

    void resized() override;

    /** The operation kinds as a menu of categories; the chosen display name goes to done. */
    static void showAddDeviceMenuFor (juce::Component& target, std::function<void (const juce::String&)> done);

    Chain* chain = nullptr;
    juce::Viewport viewport;
    ChainContent content;
    PlusButton addButton;

private:
    bool isEmpty() const noexcept { return chain == nullptr || chain->devices.empty(); }
    void rebuildDeviceRow();
    void changed();

    JUCE_DECLARE_WEAK_REFERENCEABLE (ChainEditor)
};

/** One entry of a container editor's list of inner chains: activity dot, "Chain n" and a close
    button. A right click asks for the chain menu; the whole entry takes the clicks. */
class ChainListItem : public juce::Component
{
public:
    explicit ChainListItem (const juce::String& text);

    std::function<void()> onClick;
    /** Called straight from the close button's click; the owner posts the deletion. */
    std::function<void()> onDelete;
    std::function<void (const juce::String&)> onMenuItem;
    /** A right click; when set, the owner shows a menu of its own in place of the chain menu. */
    std::function<void()> onContextMenu;

    /** The inner-chain menu on the given screen point; the chosen text goes to onMenuItem later,
        while this item still exists. */
    void showMenu (juce::Point<int> screenPosition);
    void setSelected (bool shouldBeSelected);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    juce::Label label;
    ActivityDot activityDot;
    CloseButton closeButton;
    bool selected = false;
    bool muted = false;
};

/** Wires a control to the operation it shows: muted look, activity flashes and the collapsed
    flag written back through onCollapsedChanged (left to the caller). Installs the operation's
    panel, unless it is a Preview, and keeps the control's recorded panel size in step. */
void bindControlToDevice (DeviceControl& control, Device& device);

/** A new operation by display name inserted at index limited to the chain; false (and nothing
    done) without a chain or for an unknown name. */
bool insertNewDevice (Chain* chain, int index, const juce::String& displayName);
/** Removes and deletes the operation at index; false without a chain or outside it. */
bool removeDeviceAt (Chain* chain, int index);

/** The k-th Preview operation of the chain draws into the k-th preview control. */
void bindPreviews (Chain& chain, const std::vector<PreviewControl*>& previewControls);

} // namespace Brisel
} // namespace Lumenstation
