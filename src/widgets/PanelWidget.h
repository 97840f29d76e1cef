#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace finchwork::widgets
{

/** The sizing side of a settings panel.

    A settings panel derives from juce::Component first and from PanelWidget
    second; a PanelViewport then measures and sizes it through these five
    operations without knowing its class. The interface holds no data. Its
    destructor is protected and not virtual: a panel is never deleted through
    this interface.
*/
class PanelWidget
{
public:
    /** Computes the panel's required width and height from its current layout.
        The value returned is not used by the viewport. */
    virtual int calculateSize() = 0;

    /** The height the panel's content needs, as computed by calculateSize(). */
    virtual int getRequiredHeight() = 0;

    /** The width the panel's content needs, as computed by calculateSize(). */
    virtual int getRequiredWidth() = 0;

    /** Sizes the panel component. */
    virtual void setPanelSize (int width, int height) = 0;

    /** Sets the panel component's bounds. */
    virtual void setPanelBounds (juce::Rectangle<int> bounds) = 0;

protected:
    PanelWidget() = default;
    ~PanelWidget() = default;
    PanelWidget (const PanelWidget&) = default;
    PanelWidget& operator= (const PanelWidget&) = default;
};

} // namespace finchwork::widgets
