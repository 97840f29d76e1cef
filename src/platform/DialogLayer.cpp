/*
 * Picks the dialog layer in use, keeps one box count across layers, and wraps the virtual choosers
 * so that a file chosen for a deleted asker is dropped.
 */
#include "DialogLayer.h"
#include "JuceDialogLayer.h"

#include <atomic>

namespace Lumenstation
{

namespace
{
    std::atomic<DialogLayer*> installedLayer { nullptr };
    std::atomic<unsigned int> boxCount { 0 };

    /** What a chooser gave, kept only when asker outlived the chooser's message loop. */
    template <typename Choose>
    std::optional<juce::File> keptWhileAskerLives (juce::Component& asker, Choose&& choose)
    {
        // Taken before choose() runs: the message loop in there may delete asker, after which this
        // pointer reads null while the reference would dangle.
        const juce::Component::SafePointer<juce::Component> alive (&asker);
        auto chosen = choose();
        if (alive == nullptr)
            return std::nullopt;
        return chosen;
    }
}

unsigned int DialogLayer::boxesShown() noexcept { return boxCount.load(); }
void DialogLayer::noteBoxShown() noexcept       { ++boxCount; }

DialogLayer& DialogLayer::get()
{
    if (auto* layer = installedLayer.load())
        return *layer;

    // Built at the first call that finds nothing installed, then reused, also after set (nullptr).
    static JuceDialogLayer realLayer;
    return realLayer;
}

std::optional<juce::File> DialogLayer::chooseFileToOpenFor (juce::Component& asker, const juce::String& title,
                                                         const ChooserStart& start, const juce::String& patterns)
{
    return keptWhileAskerLives (asker, [&] { return chooseFileToOpen (title, start, patterns); });
}

std::optional<juce::File> DialogLayer::chooseFileToSaveFor (juce::Component& asker, const juce::String& title,
                                                         const ChooserStart& start, const juce::String& patterns)
{
    return keptWhileAskerLives (asker, [&] { return chooseFileToSave (title, start, patterns); });
}

void DialogLayer::set (DialogLayer* layer)
{
    // Only the pointer is stored, so the layer must stay alive until another or null replaces it.
    installedLayer.store (layer);
}

} // namespace Lumenstation
