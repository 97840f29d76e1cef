/*
 * Opens choosers and boxes for a page and filters what comes back. The constructor notes the
 * current device, and after the user's reply goesOn checks that the page still exists and that
 * this device is still current. Both choosers pass their result through keptIfStillCurrent, while
 * confirm and confirmAndWait share ask, which turns a reply that no longer counts into an empty
 * optional.
 */
#include "PageDialogs.h"
#include "platform/DesktopWindows.h"

namespace Lumenstation
{

namespace
{
    juce::String notActedOn (const juce::String& button) { return "the answer \"" + button + "\" is not acted on"; }
}

PageDialogs::PageDialogs (juce::Component& asker, AppEnvironment* environment, juce::String callerName)
    : page (&asker), sender (environment), caller (std::move (callerName))
{
    // Noted at construction, so an object kept for a later question would compare against the
    // device of the earlier moment.
    if (sender != nullptr)
        openedFor = sender->noteCurrentDevice();
}

bool PageDialogs::goesOn (const juce::String& dropped) const
{
    // The page's owner outlives it, so the environment is only asked while the page is there.
    return page != nullptr && (sender == nullptr || sender->isStillCurrent (openedFor, caller, dropped));
}

std::optional<juce::File> PageDialogs::keptIfStillCurrent (std::optional<juce::File> chosen) const
{
    // A cancelled chooser stops at the first test, so goesOn isn't asked and there is no dropped
    // file to report.
    if (! chosen.has_value() || ! goesOn ("\"" + chosen->getFullPathName() + "\" is not used"))
        return std::nullopt;
    return chosen;
}

std::optional<juce::File> PageDialogs::chooseFileToOpen (const juce::String& title, const ChooserStart& start,
                                                         const juce::String& patterns)
{
    // The page must exist when the chooser opens; it may go while the chooser is open, which the
    // check on the result covers.
    return keptIfStillCurrent (DialogLayer::get().chooseFileToOpenFor (*page, title, start, patterns));
}

std::optional<juce::File> PageDialogs::chooseFileToSave (const juce::String& title, const ChooserStart& start,
                                                         const juce::String& patterns)
{
    return keptIfStillCurrent (DialogLayer::get().chooseFileToSaveFor (*page, title, start, patterns));
}

void PageDialogs::ask (DialogLayer::Icon icon, const juce::String& title, const juce::String& text,
                       const juce::String& okButton, const juce::String& cancelButton,
                       std::function<void (std::optional<bool>)> onOutcome)
{
    // A page not on screen yet (one that asks before it is shown) leaves the box where boxes
    // without a parent go: on the main window.
    auto* parent = page->isShowing() ? page.getComponent() : nullptr;
    // The callback holds a copy of this object because the original is often a temporary, gone
    // long before the box is answered. The copied page pointer still turns null when the page is
    // deleted.
    DialogLayer::get().showOkCancelBoxAsync (icon, title, text, okButton, cancelButton, parent,
                                             [asked = *this, okButton, cancelButton, onOutcome] (bool ok)
                                             {
                                                 const bool goesOn = asked.goesOn (notActedOn (ok ? okButton : cancelButton));
                                                 onOutcome (goesOn ? std::optional<bool> (ok) : std::nullopt);
                                             });
}

void PageDialogs::confirm (DialogLayer::Icon icon, const juce::String& title, const juce::String& text,
                           const juce::String& okButton, const juce::String& cancelButton,
                           std::function<void (bool)> onAnswer)
{
    ask (icon, title, text, okButton, cancelButton, [onAnswer] (std::optional<bool> answer)
    {
        // An empty answer ends here without a call, so the caller can't take it for Cancel.
        if (answer.has_value() && onAnswer != nullptr)
            onAnswer (*answer);
    });
}

std::optional<bool> PageDialogs::confirmAndWait (DialogLayer::Icon icon, const juce::String& title, const juce::String& text,
                                                 const juce::String& okButton, const juce::String& cancelButton)
{
    struct Outcome
    {
        // Needed beside answer, since an empty answer alone could mean either that the box is
        // still open or that the reply was dropped.
        bool arrived = false;
        std::optional<bool> answer;
    };
    // Shared with the callback, which may outlive this call when the program quits first; a local
    // variable would then be written to after it was gone.
    auto outcome = std::make_shared<Outcome>();
    ask (icon, title, text, okButton, cancelButton, [outcome] (std::optional<bool> answer)
    {
        outcome->arrived = true;
        outcome->answer = answer;
    });

    if (dispatchMessagesUntil ([&outcome] { return outcome->arrived; }))
        return outcome->answer;

    // The program quits: Cancel, on the same terms as an answer.
    if (! goesOn (notActedOn (cancelButton)))
        return std::nullopt;
    return false;
}

} // namespace Lumenstation
