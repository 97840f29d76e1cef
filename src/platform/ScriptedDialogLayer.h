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
    real one is open. Installs itself as the program's dialog layer for its
    lifetime. */
class ScriptedDialogLayer : public DialogLayer
{
public:
    enum class ChooserKind { open, save, directory };

    struct ChooserRequest
    {
        ChooserKind kind;
        juce::String title;
        juce::File start;
        juce::String patterns;
    };

    ScriptedDialogLayer();
    ~ScriptedDialogLayer() override;

    void showMessageBoxAsync (Icon icon, const juce::String& title, const juce::String& text,
                              const juce::String& button, juce::Component* parent) override;
    void showOkCancelBoxAsync (Icon icon, const juce::String& title, const juce::String& text,
                               const juce::String& okButton, const juce::String& cancelButton,
                               juce::Component* parent, std::function<void (bool)> onResult) override;
    void showThreeButtonBoxAsync (Icon icon, const juce::String& title, const juce::String& text,
                                  const juce::String& firstButton, const juce::String& secondButton,
                                  const juce::String& cancelButton, juce::Component* parent,
                                  std::function<void (int)> onResult) override;

    std::optional<juce::File> chooseFileToOpen (const juce::String& title, const juce::File& start,
                                                const juce::String& patterns) override;
    std::optional<juce::File> chooseFileToSave (const juce::String& title, const juce::File& start,
                                                const juce::String& patterns) override;
    std::optional<juce::File> chooseDirectory (const juce::String& title, const juce::File& start) override;

    /** Scripts the next chooser answer (any kind); nullopt is a cancel. */
    void addChooserAnswer (std::optional<juce::File> answer);
    /** Scripts the next OK/Cancel answer: true presses the first button. */
    void addOkCancelAnswer (bool ok);
    /** Scripts the next three-button answer: 1 first, 2 second, 0 the cancelling button. */
    void addThreeButtonAnswer (int answer);
    /** Code run each time a box or chooser is shown, after it is recorded and before it answers:
        the events that come in while a real one is open (a modal one runs the message loop).
        Null for none. */
    void setWhileShown (std::function<void()> action);

    std::vector<MessageBox> getMessageBoxes() const;
    std::vector<ChooserRequest> getChooserRequests() const;
    void clear();

private:
    void runWhileShown();
    std::optional<juce::File> takeChooserAnswer (ChooserKind, const juce::String& title,
                                                 const juce::File& start, const juce::String& patterns);

    juce::CriticalSection lock;
    std::vector<MessageBox> boxes;
    std::vector<ChooserRequest> chooserRequests;
    std::deque<std::optional<juce::File>> chooserAnswers;
    std::deque<bool> okCancelAnswers;
    std::deque<int> threeButtonAnswers;
    std::function<void()> whileShown;
    DialogLayer* previous = nullptr;
};

} // namespace Lumenstation
