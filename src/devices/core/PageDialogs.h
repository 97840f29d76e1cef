#pragma once

#include "AppEnvironment.h"
#include "platform/DialogLayer.h"

#include <functional>
#include <optional>

namespace Lumenstation
{

/** The file choosers and questions of a device's page, through the dialog layer.

    A page acts for the device that is current when it asks, but every family message goes out
    to whichever device is current when it is sent. While a chooser or box is open, the page's
    device may be unplugged and another device become the current one. So what the user chose or
    answered is handed on only while the page still exists and the device that was current when
    it asked is still the connected, current one (AppEnvironment::isStillCurrent, the check the
    menu commands make); otherwise nothing is handed on, so the page sends, writes and shows
    nothing more for it, and the log says why under the caller's name.

    Made for one question at the moment the page asks:
        PageDialogs (*this, &sender, "Class::method").confirm (...); */
class PageDialogs
{
public:
    /** page: the page that asks (the box's parent while it is on screen); sender: the page's
        environment, which outlives the page (a page made without one has no device to lose, so
        then only the page's existence counts); caller: "Class::method" for the log. */
    PageDialogs (juce::Component& page, AppEnvironment* sender, juce::String caller);

    /** Modal choosers: the file, or nothing as after a cancel. */
    std::optional<juce::File> chooseFileToOpen (const juce::String& title, const ChooserStart& start, const juce::String& patterns);
    std::optional<juce::File> chooseFileToSave (const juce::String& title, const ChooserStart& start, const juce::String& patterns);

    /** A box with two buttons; returns at once. onAnswer gets true for okButton and false for
        cancelButton once the box is answered, or is not called at all. */
    void confirm (DialogLayer::Icon icon, const juce::String& title, const juce::String& text,
                  const juce::String& okButton, const juce::String& cancelButton, std::function<void (bool)> onAnswer);

    /** The same box, waited for: the message loop runs until it is answered (a quitting program
        answers Cancel). The answer, or nothing when it is not to be acted on. */
    std::optional<bool> confirmAndWait (DialogLayer::Icon icon, const juce::String& title, const juce::String& text,
                                        const juce::String& okButton, const juce::String& cancelButton);

private:
    /** Opens the box; onOutcome gets the answer when it may be acted on, otherwise nothing. */
    void ask (DialogLayer::Icon icon, const juce::String& title, const juce::String& text, const juce::String& okButton,
              const juce::String& cancelButton, std::function<void (std::optional<bool>)> onOutcome);
    std::optional<juce::File> keptIfStillCurrent (std::optional<juce::File> chosen) const;
    /** Whether what the user gave may be acted on; if not, `dropped` tells the log what is not. */
    bool goesOn (const juce::String& dropped) const;

    juce::Component::SafePointer<juce::Component> page;
    AppEnvironment* sender;
    juce::String caller;
    AppEnvironment::OpenedFor openedFor;
};

} // namespace Lumenstation
