/*
 * Settles the final name of a file to save and asks before replacing one that the chooser didn't
 * ask about. Control either calls onAnswer directly or passes it to a dialog box that calls it
 * later.
 */
#include "SaveUnderExtension.h"
#include "DialogLayer.h"

namespace Lumenstation
{

void saveUnderExtension (const juce::File& chosen, const juce::String& extension, const juce::String& title,
                         juce::Component* page, std::function<void (std::optional<juce::File>)> onAnswer)
{
    const auto file = chosen.withFileExtension (extension);
    if (file == chosen || ! file.exists())
    {
        onAnswer (file);
        return;
    }

    // A SafePointer turns null when its component is deleted. It is also null when no page was
    // given, so hasPage is captured to tell the two apart; without it, a save with no page would
    // never get its answer.
    const juce::Component::SafePointer<juce::Component> asker (page);
    auto* parent = page != nullptr && page->isShowing() ? page : nullptr;
    DialogLayer::get().showOkCancelBoxAsync (DialogLayer::Icon::warning, title,
                                             file.getFileName() + " already exists. Do you want to replace it?",
                                             "Replace", "Cancel", parent,
                                             [asker, hasPage = page != nullptr, file, onAnswer] (bool replace)
                                             {
                                                 if (hasPage && asker == nullptr)
                                                     return;
                                                 onAnswer (replace ? std::optional<juce::File> (file) : std::nullopt);
                                             });
}

} // namespace Lumenstation
