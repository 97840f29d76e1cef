#pragma once

#include "EditorButtons.h"
#include "devices/brisel/lightfx/engine/LightDevice.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Lumenstation
{
namespace Brisel
{

/** The base of every operation's editor panel. It keeps a plain pointer to the operation it
    edits, so its row is rebuilt whenever operations are deleted. */
class DeviceEditor : public juce::Component
{
public:
    explicit DeviceEditor (Device* d) : device (d) {}

    /** Called by the panel whenever its preferred size changed. */
    std::function<void()> onSizeChanged;
    Device* const device;

    virtual int preferredWidth() const { return 180; }
    virtual int preferredHeight() const { return 90; }
};

/** The panel for an operation: the generic panel, or null for a Preview (its control draws the
    picture itself) and for no operation. */
std::unique_ptr<DeviceEditor> createDeviceEditor (Device* device);

/** The framed entry of one operation in a chain's row: a header with the operation's name, an
    activity dot and a close button above the operation's panel. It collapses to a narrow
    vertical bar and draws its title grey while the operation is muted. */
class DeviceControl : public juce::Component
{
public:
    static constexpr int headerHeight = 26;

    explicit DeviceControl (const juce::String& displayName);
    ~DeviceControl() override;

    /** Close request; posted after the close button's click, so it may delete this control. */
    std::function<void()> onClose;
    std::function<void (bool)> onCollapsedChanged;
    /** The preferred size changed because the panel's did. */
    std::function<void()> onLayoutChanged;
    /** The text of the chosen context-menu item. */
    std::function<void (const juce::String&)> onMenuItem;
    /** A right click on the header, or anywhere while collapsed. When set, the owner shows a
        menu of its own in place of the operation menu. */
    std::function<void()> onContextMenu;

    void setEditor (std::unique_ptr<DeviceEditor> newEditor, int width, int height);
    void setCollapsed (bool shouldBeCollapsed);
    bool isCollapsed() const noexcept { return collapsed; }
    void setMuted (bool shouldBeMuted);
    /** Lights the activity dot fully; it fades out over 9 ticks at 30 Hz. */
    void flashActivity();
    /** The operation menu on the given screen point; the chosen text goes to onMenuItem later,
        while this control still exists. */
    void showMenu (juce::Point<int> screenPosition);
    void paintActivity (juce::Graphics&, juce::Rectangle<int> area);

    virtual int preferredWidth() const;
    virtual int preferredHeight() const;
    virtual void paintContent (juce::Graphics&, juce::Rectangle<int>) {}
    virtual void setContentArea (juce::Rectangle<int>) {}

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    /** One tick of the activity fade. */
    void timerCallback() { fade.step(); }

    /** The body below the header for the current size. */
    juce::Rectangle<int> contentBounds() const;
    bool isFading() const noexcept { return fade.isFading(); }
    /** Where the activity dot is drawn: in the header, or at the top of the collapsed bar. */
    juce::Rectangle<int> activityArea() const noexcept;

    const juce::String name;
    juce::Label titleLabel;
    CloseButton closeButton;
    std::unique_ptr<DeviceEditor> editor;
    int editorWidth = 160;
    int editorHeight = 90;
    bool collapsed = false;
    bool muted = false;
    float activity = 0.0f;
    ActivityFade fade { activity, [this] { repaint (activityArea()); } };

private:
    bool inMenuArea (juce::Point<int> p) const noexcept { return collapsed || p.y <= headerHeight; }

    JUCE_DECLARE_WEAK_REFERENCEABLE (DeviceControl)
};

} // namespace Brisel
} // namespace Lumenstation
