/*
 * Stands in for the dialog layer without showing anything: it records each request and answers
 * from queues filled beforehand. A box or chooser is recorded and its answer taken under the lock,
 * then the whileShown action runs with the lock released. Chooser answers are returned directly,
 * while box answers are posted to the message loop, so they arrive after the call has returned.
 * Progress windows are entries shared with the handle given to the caller.
 */
#include "ScriptedDialogLayer.h"

namespace Lumenstation
{

/** Shared by the layer's list and the window's handle, which may outlive the layer. */
struct ScriptedDialogLayer::ProgressEntry
{
    // Guards the record and the callback separately from the layer's lock, since the handle may
    // close after the layer has gone. Where both are needed, the layer's lock is taken first.
    juce::CriticalSection lock;
    ProgressWindowRecord record;
    // Emptied when the window is dismissed, so it runs at most once.
    std::function<void()> onDismissed;
};

// The caller's side of a progress window: destroying it marks the shared record as closed, even if
// the layer has dropped the entry by then.
class ScriptedDialogLayer::ProgressHandle : public DialogLayer::ProgressWindow
{
public:
    explicit ProgressHandle (std::shared_ptr<ProgressEntry> e) : entry (std::move (e)) {}

    ~ProgressHandle() override
    {
        const juce::ScopedLock sl (entry->lock);
        entry->record.open = false;
    }

private:
    std::shared_ptr<ProgressEntry> entry;
};

ScriptedDialogLayer::ScriptedDialogLayer()
{
    // Read before set, or previous would be this layer itself.
    previous = &DialogLayer::get();
    DialogLayer::set (this);
}

ScriptedDialogLayer::~ScriptedDialogLayer()
{
    // Restores the earlier layer only while this one is still installed, so a layer installed
    // later stays in place.
    if (&DialogLayer::get() == this)
        DialogLayer::set (previous);
}

void ScriptedDialogLayer::openMessageBox (Icon icon, const juce::String& title, const juce::String& text,
                                          const juce::String& button, juce::Component*)
{
    {
        const juce::ScopedLock sl (lock);
        boxes.push_back ({ icon, title, text, button, {} });
    }
    // Outside the lock's scope and after the box is recorded, so the action can already find it
    // with getMessageBoxes.
    runWhileShown();
}

void ScriptedDialogLayer::openOkCancelBox (Icon icon, const juce::String& title, const juce::String& text,
                                           const juce::String& okButton, const juce::String& cancelButton,
                                           juce::Component*, std::function<void (bool)> onResult)
{
    // The answer when the queue is empty. With true queued once, the first box gets true and the
    // next one false.
    bool answer = false;
    {
        const juce::ScopedLock sl (lock);
        boxes.push_back ({ icon, title, text, okButton, cancelButton });
        if (! okCancelAnswers.empty())
        {
            // Taken before the whileShown action runs, so an answer which that action queues goes
            // to a later box.
            answer = okCancelAnswers.front();
            okCancelAnswers.pop_front();
        }
    }

    runWhileShown();
    if (! onResult)
        return;
    std::function<void()> give = [onResult, answer] { onResult (answer); };
    {
        const juce::ScopedLock sl (lock);
        // Tested after the whileShown action, which can therefore switch holding on or off for
        // this very box. There is one slot for a held answer.
        if (holding)
        {
            heldAnswer = std::move (give);
            return;
        }
    }
    juce::MessageManager::callAsync (std::move (give));
}

// Affects only OK/Cancel boxes answered from now on. Switching it off doesn't deliver an answer
// already held; releaseHeldAnswer does that.
void ScriptedDialogLayer::holdAnswers (bool on)
{
    const juce::ScopedLock sl (lock);
    holding = on;
}

void ScriptedDialogLayer::releaseHeldAnswer()
{
    std::function<void()> give;
    {
        const juce::ScopedLock sl (lock);
        // The swap empties the slot, so a second release posts nothing.
        std::swap (give, heldAnswer);
    }
    if (give)
        juce::MessageManager::callAsync (std::move (give));
}

void ScriptedDialogLayer::openThreeButtonBox (Icon icon, const juce::String& title, const juce::String& text,
                                              const juce::String& firstButton, const juce::String& secondButton,
                                              const juce::String& cancelButton, juce::Component*,
                                              std::function<void (int)> onResult)
{
    // Given when no answer is queued. Three-button answers are posted even while holdAnswers is
    // on.
    int answer = 0;
    {
        const juce::ScopedLock sl (lock);
        // The cancel text keeps the fifth place that it has for an OK/Cancel box; the second
        // button's text goes last.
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

std::unique_ptr<DialogLayer::ProgressWindow> ScriptedDialogLayer::showProgressWindow (const juce::String& title, double&,
                                                                                     const juce::String& button,
                                                                                     std::function<void()> onDismissed)
{
    // Both the list and the handle own the entry, so either may go first. Its place in the list is
    // the index that dismissProgressWindow takes.
    auto entry = std::make_shared<ProgressEntry>();
    entry->record = { title, button, true };
    entry->onDismissed = std::move (onDismissed);

    const juce::ScopedLock sl (lock);
    progressWindows.push_back (entry);
    return std::make_unique<ProgressHandle> (entry);
}

// Plays the user's dismissal, calling the callback directly on the calling thread. An unknown
// index or a second dismissal does nothing, and the record stays open until the handle is
// destroyed.
void ScriptedDialogLayer::dismissProgressWindow (size_t index)
{
    std::function<void()> callback;
    {
        const juce::ScopedLock sl (lock);
        if (index >= progressWindows.size())
            return;
        auto& entry = *progressWindows[index];
        const juce::ScopedLock entryLock (entry.lock);
        std::swap (callback, entry.onDismissed);
    }

    // Called with both locks released, so the callback may destroy the handle or use the layer.
    if (callback)
        callback();
}

std::optional<juce::File> ScriptedDialogLayer::takeChooserAnswer (ChooserKind kind, const juce::String& title,
                                                                  const ChooserStart& start, const juce::String& patterns)
{
    // Stays empty when nothing is queued, which the caller sees just as it sees a queued empty
    // answer.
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

// The action stays set for each later box and chooser until it is replaced or cleared; progress
// windows don't run it. One that shows a box itself runs again for that box, so it must replace
// itself first to end the recursion.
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

std::optional<juce::File> ScriptedDialogLayer::chooseFileToOpen (const juce::String& title, const ChooserStart& start,
                                                                 const juce::String& patterns)
{
    return takeChooserAnswer (ChooserKind::open, title, start, patterns);
}

std::optional<juce::File> ScriptedDialogLayer::chooseFileToSave (const juce::String& title, const ChooserStart& start,
                                                                 const juce::String& patterns)
{
    return takeChooserAnswer (ChooserKind::save, title, start, patterns);
}

// Recorded with no patterns and the folder wrapped as a ChooserStart; it draws on the same answer
// queue as the file choosers.
std::optional<juce::File> ScriptedDialogLayer::chooseDirectory (const juce::String& title, const juce::File& start)
{
    return takeChooserAnswer (ChooserKind::directory, title, ChooserStart::inFolder (start), {});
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

// Copies each record under its entry's lock, as a handle may be closing on another thread; the
// copies don't follow later changes.
std::vector<ScriptedDialogLayer::ProgressWindowRecord> ScriptedDialogLayer::getProgressWindows() const
{
    const juce::ScopedLock sl (lock);
    std::vector<ProgressWindowRecord> records;
    for (auto& entry : progressWindows)
    {
        const juce::ScopedLock entryLock (entry->lock);
        records.push_back (entry->record);
    }
    return records;
}

std::vector<ScriptedDialogLayer::ChooserRequest> ScriptedDialogLayer::getChooserRequests() const
{
    const juce::ScopedLock sl (lock);
    return chooserRequests;
}

// Resets records and script but leaves the layer installed. A held answer is dropped undelivered,
// while answers already posted still arrive; live progress handles keep their entries, which are
// no longer listed.
void ScriptedDialogLayer::clear()
{
    const juce::ScopedLock sl (lock);
    boxes.clear();
    chooserRequests.clear();
    progressWindows.clear();
    chooserAnswers.clear();
    okCancelAnswers.clear();
    threeButtonAnswers.clear();
    whileShown = nullptr;
    holding = false;
    heldAnswer = nullptr;
}

} // namespace Lumenstation
