#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace Lumenstation
{

/** Base of every settings view the custom-mode page's side panel hosts. */
class BriselDeviceSideView : public juce::Component
{
public:
    /** Called by a view after its Remove button has cleared the element's records. */
    std::function<void()> onRemoved;

    /** The height the view needs; a taller view scrolls inside the panel. */
    virtual int getPreferredHeight() = 0;

    void mouseDown (const juce::MouseEvent&) override;
};

} // namespace Lumenstation
