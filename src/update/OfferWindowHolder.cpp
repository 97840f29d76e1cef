/*
 * Keeps one offer window and passes on a result only if it comes from the window still held.
 */
#include "OfferWindowHolder.h"

namespace Lumenstation
{

void OfferWindowHolder::open (const Opener& opener, std::function<void (int)> onResult)
{
    // Set once the opener has returned; the callback compares it with the held window to recognise
    // a replaced one.
    auto identity = std::make_shared<juce::DialogWindow*> (nullptr);

    auto opened = opener ([weak = juce::WeakReference<OfferWindowHolder> (this), identity, onResult] (int result)
    {
        auto* self = weak.get();

        if (self == nullptr || self->window.get() != *identity)
            return;

        onResult (result);

        // onResult may have opened another window, which must not be deleted here.
        if (self->window.get() == *identity)
            self->window.reset();
    });

    *identity = opened.get();
    window = std::move (opened);
}

} // namespace Lumenstation
