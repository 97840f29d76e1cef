#pragma once

#include "DialogLayer.h"

#include <deque>
#include <vector>

namespace Lumenstation
{

/** Dialogs for tests: records every box and chooser request and answers from
    queues of scripted answers, never entering a modal loop.

    An OK/Cancel or three-button box takes the next scripted answer of its kind
    (Cancel when none is left) and reports it asynchronously on the message
    thread, as a real box would.
    A chooser takes the next scripted file; an empty queue or an empty
    optional means the user cancelled. While a box or chooser is shown, a test
    can run code of its own, as the program would run whatever arrives while a
    real one is open.
    A progress window is recorded and stays "open" until its handle is destroyed;
    its callback runs only when the test calls dismissProgressWindow, at any time,
    as the framework calls it when the button is pressed or, late, after the window
    was taken away. Installs itself as the program's dialog layer for its lifetime. */
class ScriptedDialogLayer : public DialogLayer
{
public:
    enum class ChooserKind { open, save, directory };

    struct ChooserRequest
    {
        ChooserKind kind;
        juce::String title;
        ChooserStart start;
        juce::String patterns;
    };

    struct ProgressWindowRecord
    {
        juce::String title, button;
        bool open = true;   // the handle has not been destroyed yet
    };

    ScriptedDialogLayer();
    ~ScriptedDialogLayer() override;

    std::unique_ptr<ProgressWindow> showProgressWindow (const juce::String& title, double& progress,
                                                        const juce::String& button,
                                                        std::function<void()> onDismissed) override;

    std::optional<juce::File> chooseFileToOpen (const juce::String& title, const ChooserStart& start,
                                                const juce::String& patterns) override;
    std::optional<juce::File> chooseFileToSave (const juce::String& title, const ChooserStart& start,
                                                const juce::String& patterns) override;
    std::optional<juce::File> chooseDirectory (const juce::String& title, const juce::File& start) override;

    /** Scripts the next chooser answer (any kind); nullopt is a cancel. */
    void addChooserAnswer (std::optional<juce::File> answer);
    /** Scripts the next OK/Cancel answer: true presses the first button. */
    void addOkCancelAnswer (bool ok);
    /** While on, an OK/Cancel box stands open, its scripted answer kept until releaseHeldAnswer:
        a box that its user has not answered yet. */
    void holdAnswers (bool on);
    /** Gives the answer of the box held open, if any, as its user's click would. */
    void releaseHeldAnswer();
    /** Scripts the next three-button answer: 1 first, 2 second, 0 the cancelling button. */
    void addThreeButtonAnswer (int answer);
    /** Code run each time a box or chooser is shown, after it is recorded and before it answers:
        the events that come in while a real one is open (a modal one runs the message loop).
        Null for none. */
    void setWhileShown (std::function<void()> action);

    /** Ends the modal state of the index-th progress window shown (0 the first): calls its
        onDismissed on this thread, once; later calls for it do nothing. */
    void dismissProgressWindow (size_t index);

    std::vector<MessageBox> getMessageBoxes() const;
    std::vector<ProgressWindowRecord> getProgressWindows() const;
    std::vector<ChooserRequest> getChooserRequests() const;
    void clear();

protected:
    void openMessageBox (Icon icon, const juce::String& title, const juce::String& text,
                         const juce::String& button, juce::Component* parent) override;
    void openOkCancelBox (Icon icon, const juce::String& title, const juce::String& text,
                          const juce::String& okButton, const juce::String& cancelButton,
                          juce::Component* parent, std::function<void (bool)> onResult) override;
    void openThreeButtonBox (Icon icon, const juce::String& title, const juce::String& text,
                             const juce::String& firstButton, const juce::String& secondButton,
                             const juce::String& cancelButton, juce::Component* parent,
                             std::function<void (int)> onResult) override;

private:
    void runWhileShown();
    std::optional<juce::File> takeChooserAnswer (ChooserKind, const juce::String& title,
                                                 const ChooserStart& start, const juce::String& patterns);

    juce::CriticalSection lock;
    std::vector<MessageBox> boxes;
    struct ProgressEntry;
    class ProgressHandle;
    std::vector<ChooserRequest> chooserRequests;
    std::vector<std::shared_ptr<ProgressEntry>> progressWindows;
    std::deque<std::optional<juce::File>> chooserAnswers;
    std::deque<bool> okCancelAnswers;
    std::deque<int> threeButtonAnswers;
    std::function<void()> whileShown;
    bool holding = false;
    std::function<void()> heldAnswer;
    DialogLayer* previous = nullptr;
};

} // namespace Lumenstation
