#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace Lumenstation
{

/** Holds an owner's one offer window. Opening a new one deletes the old one; when the modal
    state of the window still held ends, the result goes to the owner's handler and the window
    is deleted after it. A window deleted early (replaced, or its owner gone) reports nothing. */
class OfferWindowHolder
{
public:
    using Opener = std::function<std::unique_ptr<juce::DialogWindow> (std::function<void (int)>)>;

    void open (const Opener& opener, std::function<void (int)> onResult);
    juce::DialogWindow* get() const noexcept { return window.get(); }
    void reset() { window.reset(); }

private:
    std::unique_ptr<juce::DialogWindow> window;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OfferWindowHolder)
};

} // namespace Lumenstation
