/*
 * Lays out, paints and handles the mouse for the frame around a device's editor panel. The
 * collapsed flag picks between two forms in the size, paint, layout and hit-test code, so these
 * have to agree on the same margins and header height. The frame edits no chain itself: a close
 * click, a collapse or a menu choice goes out through callbacks, and the owner acts on it. The
 * activity dot runs through the fade member, which changes the activity level and asks for a
 * repaint of the dot's area.
 */
#include "DeviceControl.h"
#include "DeviceMenus.h"

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    constexpr juce::uint32 mutedGrey = 0xFF888888;
    constexpr juce::uint32 controlFace = 0xFF3A3A3A;
    constexpr juce::uint32 separatorColour = 0xFF555555;
}

DeviceControl::DeviceControl (const juce::String& displayName) : name (displayName)
{
    // The styled label lets mouse clicks through, so a press on the title still reaches
    // mouseDown() here. It is added before the close button, which therefore lies above it where
    // the two overlap.
    styleTitleLabel (titleLabel, name, 14.0f, juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    // The close request deletes this control's row, so it runs after the click has returned.
    closeButton.onClick = [this]
    {
        juce::Component::SafePointer<DeviceControl> self (this);
        juce::MessageManager::callAsync ([self]
        {
            // A copy, because the request usually deletes this control and its members.
            if (self != nullptr && self->onClose)
                if (auto request = self->onClose)
                    request();
        });
    };
    addAndMakeVisible (closeButton);
}

DeviceControl::~DeviceControl() = default;

int DeviceControl::preferredWidth() const
{
    if (collapsed)
        return 30;
    // The 16 is the 8 pixel margin on both sides in contentBounds(), and the 42 used for the
    // height is the header's 26 plus the same 16. An editor of 180 by 90 asks for 196 by 132,
    // which leaves it exactly 180 by 90.
    return editor != nullptr ? editorWidth + 16 : 160;
}

int DeviceControl::preferredHeight() const
{
    if (collapsed)
        return 220;
    return editor != nullptr ? editorHeight + 42 : 120;
}

void DeviceControl::setEditor (std::unique_ptr<DeviceEditor> newEditor, int width, int height)
{
    // The assignment deletes the previous editor, if any. A null editor is allowed and leaves the
    // frame with its fallback size.
    editor = std::move (newEditor);
    editorWidth = width;
    editorHeight = height;
    if (editor != nullptr)
    {
        addAndMakeVisible (*editor);
        // addAndMakeVisible() has just shown the editor, so a collapsed control must hide it
        // again.
        editor->setVisible (! collapsed);
    }
    // Called directly, because the control's own bounds may stay the same and JUCE would then not
    // lay out the new editor.
    resized();
}

void DeviceControl::setCollapsed (bool c)
{
    if (c == collapsed)
        return;
    collapsed = c;
    titleLabel.setVisible (! collapsed);
    if (editor != nullptr)
        editor->setVisible (! collapsed);
    resized();
    repaint();
    // Comes after the state has changed, so an owner that asks for the preferred size here gets
    // the new one.
    if (onCollapsedChanged)
        onCollapsedChanged (c);
}

void DeviceControl::setMuted (bool m)
{
    muted = m;
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (m ? mutedGrey : editorAccent));
    // The label recolours itself, but the collapsed bar draws the name in paint() and needs this
    // repaint.
    repaint();
}

void DeviceControl::flashActivity()
{
    fade.flash();
}

juce::Rectangle<int> DeviceControl::activityArea() const noexcept
{
    return collapsed ? juce::Rectangle<int> { 0, 4, getWidth(), 8 } : juce::Rectangle<int> { 0, 0, headerHeight, headerHeight };
}

void DeviceControl::showMenu (juce::Point<int> screenPosition)
{
    if (onContextMenu)
    {
        onContextMenu();
        return;
    }
    showTextMenu (buildDeviceMenu (muted), contextMenuOptionsAt (screenPosition), *this, [this] (const juce::String& item)
    {
        // A copy: the owner's handling may rebuild the row and so delete this control.
        if (auto callback = onMenuItem)
            callback (item);
    });
}

void DeviceControl::paintActivity (juce::Graphics& g, juce::Rectangle<int> area)
{
    if (activity <= 0.0f)
        return;
    g.setColour (juce::Colour (editorAccent).withAlpha (juce::jlimit (0.0f, 1.0f, activity)));
    // A 6 pixel dot, 7 pixels from the left and centred vertically: the 26 pixel header square
    // puts its top at 0 + 13 - 3 = 10.
    g.fillEllipse ((float) (area.getX() + 7), (float) (area.getY() + area.getHeight() / 2 - 3), 6.0f, 6.0f);
}

void DeviceControl::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    g.setColour (juce::Colour (controlFace));
    g.fillRoundedRectangle (bounds.toFloat(), 8.0f);

    if (collapsed)
    {
        paintActivity (g, activityArea());
        g.setColour (juce::Colour (muted ? mutedGrey : editorAccent));
        g.setFont (juce::Font (13.0f, juce::Font::bold));
        const float cx = (float) bounds.getX() + (float) bounds.getWidth() / 2.0f;
        const float cy = (float) bounds.getY() + (float) bounds.getHeight() / 2.0f;
        const float h = (float) bounds.getHeight();
        juce::Graphics::ScopedSaveState saved (g);
        // A quarter turn anticlockwise about the centre makes the name read upwards. In a bar of
        // 30 by 220 the text box is 220 wide and 20 high before the turn, and covers x 5 to 25
        // over the full height after it. The saved state undoes the transform on return.
        g.addTransform (juce::AffineTransform::rotation (-1.5707964f, cx, cy));
        g.drawText (name, juce::Rectangle<float> (cx - h / 2.0f, cy - 10.0f, h, 20.0f), juce::Justification::centred, false);
        return;
    }

    g.setColour (juce::Colour (separatorColour));
    g.drawLine ((float) (bounds.getX() + 6), (float) headerHeight, (float) (bounds.getRight() - 6), (float) headerHeight, 1.0f);
    paintActivity (g, activityArea());
    paintContent (g, contentBounds());
}

juce::Rectangle<int> DeviceControl::contentBounds() const
{
    const auto b = getLocalBounds();
    const int hh = std::min (b.getHeight(), headerHeight);
    // The sizes stop at zero when the control is too small: a height of 40 would give 40 - 26 - 16
    // = -2.
    return { b.getX() + 8, b.getY() + hh + 8, std::max (0, b.getWidth() - 16), std::max (0, b.getHeight() - hh - 16) };
}

void DeviceControl::resized()
{
    const auto b = getLocalBounds();
    if (collapsed)
    {
        const int strip = std::min (b.getHeight(), 22);
        closeButton.setBounds ((b.getWidth() - 18) / 2, (strip - 18) / 2, 18, 18);
        return;
    }

    const int hh = std::min (b.getHeight(), headerHeight);
    const int corner = std::min (b.getWidth(), headerHeight);
    titleLabel.setBounds (b.getX(), b.getY(), b.getWidth(), hh);
    // The button sits 5 pixels inside the header's right corner square: at a width of 196 it
    // starts at 196 - 26 + 5 = 175 and is 16 by 16.
    closeButton.setBounds (b.getX() + b.getWidth() - corner + 5, b.getY() + 5, std::max (0, corner - 10), std::max (0, hh - 10));
    const auto content = contentBounds();
    if (editor != nullptr)
        editor->setBounds (content);
    setContentArea (content);
}

void DeviceControl::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() && inMenuArea (e.getPosition()))
        showMenu (e.getScreenPosition());
}

void DeviceControl::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (inMenuArea (e.getPosition()))
        setCollapsed (! collapsed);
}

} // namespace Brisel
} // namespace Lumenstation
