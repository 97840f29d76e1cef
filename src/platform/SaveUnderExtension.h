#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <optional>

namespace Lumenstation
{

/** Saves under the extension that files of a kind have, after a save chooser gave `chosen`.

    The chooser asked before replacing the file as the user named it; the extension can make
    another name of it (a typed "live" becomes "live.brisel"), which the chooser never asked
    about. When it does and that file exists, the user is asked here, with the same box for every
    export: "<name> already exists. Do you want to replace it?", Replace or Cancel, under `title`.

    onAnswer gets the file to write, or nothing after Cancel (so nothing is written). It is called
    at once, before this returns, when there is nothing to ask; otherwise once the box is answered,
    which comes asynchronously as every box's answer does. A write that uses a page names it as
    `page`: the answer is then handed on only while the page still exists (and the box is the
    page's while it is on screen); a write of what was taken before the chooser opened gives none. */
void saveUnderExtension (const juce::File& chosen, const juce::String& extension, const juce::String& title,
                         juce::Component* page, std::function<void (std::optional<juce::File>)> onAnswer);

} // namespace Lumenstation
