#include "ScriptedDialogLayer.h"

namespace Lumenstation
{

ScriptedDialogLayer::ScriptedDialogLayer()
{
    previous = &DialogLayer::get();
    DialogLayer::set (this);
}

ScriptedDialogLayer::~ScriptedDialogLayer()
{
    if (&DialogLayer::get() == this)
        DialogLayer::set (previous);
}

void ScriptedDialogLayer::showMessageBoxAsync (Icon icon, const juce::String& title, const juce::String& text,
                                               const juce::String& button, juce::Component*)
{
    {
        const juce::ScopedLock sl (lock);
        boxes.push_back ({ icon, title, text, button, {} });
    }
    runWhileShown();
}

void ScriptedDialogLayer::showOkCancelBoxAsync (Icon icon, const juce::String& title, const juce::String& text,
                                                const juce::String& okButton, const juce::String& cancelButton,
                                                juce::Component*, std::function<void (bool)> onResult)
{
    bool answer = false;
    {
        const juce::ScopedLock sl (lock);
        boxes.push_back ({ icon, title, text, okButton, cancelButton });
        if (! okCancelAnswers.empty())
        {
            answer = okCancelAnswers.front();
            okCancelAnswers.pop_front();
        }
    }

    runWhileShown();
    if (onResult)
        juce::MessageManager::callAsync ([onResult, answer] { onResult (answer); });
}

void ScriptedDialogLayer::showThreeButtonBoxAsync (Icon icon, const juce::String& title, const juce::String& text,
                                                   const juce::String& firstButton, const juce::String& secondButton,
                                                   const juce::String& cancelButton, juce::Component*,
                                                   std::function<void (int)> onResult)
{
    int answer = 0;
    {
        const juce::ScopedLock sl (lock);
        boxes.push_back ({ icon, title, text, firstButton, cancelButton, secondButton });
        if (! threeButtonAnswers.empty())
        {
            answer = threeButtonAnswers.front();
            threeButtonAnswers.pop_front();
        }
    }

    runWhileShown();
    if (onResult)
        juce::MessageManager::callAsync ([onResult, answer] { onResult (answer); });
}

std::optional<juce::File> ScriptedDialogLayer::takeChooserAnswer (ChooserKind kind, const juce::String& title,
                                                                  const juce::File& start, const juce::String& patterns)
{
    std::optional<juce::File> answer;
    {
        const juce::ScopedLock sl (lock);
        chooserRequests.push_back ({ kind, title, start, patterns });
        if (! chooserAnswers.empty())
        {
            answer = chooserAnswers.front();
            chooserAnswers.pop_front();
        }
    }

    runWhileShown();
    return answer;
}

void ScriptedDialogLayer::setWhileShown (std::function<void()> action)
{
    const juce::ScopedLock sl (lock);
    whileShown = std::move (action);
}

void ScriptedDialogLayer::runWhileShown()
{
    // A copy, run without the lock: the action may show further boxes or replace itself.
    std::function<void()> action;
    {
        const juce::ScopedLock sl (lock);
        action = whileShown;
    }
    if (action)
        action();
}

std::optional<juce::File> ScriptedDialogLayer::chooseFileToOpen (const juce::String& title, const juce::File& start,
                                                                 const juce::String& patterns)
{
    return takeChooserAnswer (ChooserKind::open, title, start, patterns);
}

std::optional<juce::File> ScriptedDialogLayer::chooseFileToSave (const juce::String& title, const juce::File& start,
                                                                 const juce::String& patterns)
{
    return takeChooserAnswer (ChooserKind::save, title, start, patterns);
}

std::optional<juce::File> ScriptedDialogLayer::chooseDirectory (const juce::String& title, const juce::File& start)
{
    return takeChooserAnswer (ChooserKind::directory, title, start, {});
}

void ScriptedDialogLayer::addChooserAnswer (std::optional<juce::File> answer)
{
    const juce::ScopedLock sl (lock);
    chooserAnswers.push_back (std::move (answer));
}

void ScriptedDialogLayer::addOkCancelAnswer (bool ok)
{
    const juce::ScopedLock sl (lock);
    okCancelAnswers.push_back (ok);
}

void ScriptedDialogLayer::addThreeButtonAnswer (int answer)
{
    const juce::ScopedLock sl (lock);
    threeButtonAnswers.push_back (answer);
}

std::vector<DialogLayer::MessageBox> ScriptedDialogLayer::getMessageBoxes() const
{
    const juce::ScopedLock sl (lock);
    return boxes;
}

std::vector<ScriptedDialogLayer::ChooserRequest> ScriptedDialogLayer::getChooserRequests() const
{
    const juce::ScopedLock sl (lock);
    return chooserRequests;
}

void ScriptedDialogLayer::clear()
{
    const juce::ScopedLock sl (lock);
    boxes.clear();
    chooserRequests.clear();
    chooserAnswers.clear();
    okCancelAnswers.clear();
    threeButtonAnswers.clear();
    whileShown = nullptr;
}

} // namespace Lumenstation
