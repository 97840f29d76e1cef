#pragma once

#include "ChooserStart.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>
#include <optional>

namespace Lumenstation
{

/** Message boxes, file choosers and the progress window of work done on the message thread go
    through this layer (work on a thread of its own has the framework's thread with a progress
    window). The real one (JuceDialogLayer) uses the framework's asynchronous message boxes and
    modal file choosers; the scripted one (ScriptedDialogLayer) records what was shown and returns scripted
    answers, so no test blocks in a modal loop. */
class DialogLayer
{
public:
    enum class Icon { none, info, warning, question };

    struct MessageBox
    {
        Icon icon = Icon::none;
        juce::String title, text, button;
        juce::String cancelButton; // empty for one-button boxes
        juce::String middleButton; // three-button boxes only: the second button
    };

    /** A progress window on screen; destroying it takes the window away. */
    class ProgressWindow
    {
    public:
        virtual ~ProgressWindow() = default;
    };

    virtual ~DialogLayer() = default;

    // Each box shown is counted (boxesShown) before the layer opens it. A box is centred on its
    // parent's window: a window's own boxes name a component of it; a box without a parent (as the
    // device manager, a page or a device's work raise them) and each progress window is centred
    // on the program's main window, whichever window has the focus (setMainWindow).

    /** An asynchronous message box with one button; returns at once. */
    void showMessageBoxAsync (Icon icon, const juce::String& title, const juce::String& text,
                              const juce::String& button = "OK", juce::Component* parent = nullptr)
    {
        noteBoxShown();
        openMessageBox (icon, title, text, button, parent);
    }

    /** An asynchronous box with two buttons; onResult gets true for the first button. */
    void showOkCancelBoxAsync (Icon icon, const juce::String& title, const juce::String& text,
                               const juce::String& okButton, const juce::String& cancelButton,
                               juce::Component* parent, std::function<void (bool)> onResult)
    {
        noteBoxShown();
        openOkCancelBox (icon, title, text, okButton, cancelButton, parent, std::move (onResult));
    }

    /** An asynchronous box with three buttons; onResult gets 1 for the first button, 2 for the
        second and 0 for the third (the cancelling one, also the answer when the box is dismissed). */
    void showThreeButtonBoxAsync (Icon icon, const juce::String& title, const juce::String& text,
                                  const juce::String& firstButton, const juce::String& secondButton,
                                  const juce::String& cancelButton, juce::Component* parent,
                                  std::function<void (int)> onResult)
    {
        noteBoxShown();
        openThreeButtonBox (icon, title, text, firstButton, secondButton, cancelButton, parent, std::move (onResult));
    }

    /** The number of message boxes shown through any layer since the program started. A caller
        that hands work to code which may tell the user about a problem itself compares two
        readings to learn whether it did, so that the user is not told twice. */
    static unsigned int boxesShown() noexcept;

    /** A modal window with a progress bar and one button; returns at once. The bar shows `progress`,
        which must outlive the window. onDismissed is called on the message thread once the window's
        modal state has ended, by its button or by the window being taken away: the framework calls
        it asynchronously, possibly after the window and whoever opened it are gone, so it must check
        that what it touches still exists. Null where no window can be shown (no display). */
    virtual std::unique_ptr<ProgressWindow> showProgressWindow (const juce::String& title, double& progress,
                                                                const juce::String& button,
                                                                std::function<void()> onDismissed) = 0;

    /** Modal choosers; an empty optional when the user cancelled. The file opened is the one
        the user names (typed, or the row picked); a name of nothing that exists opens nothing
        and the user is told. A file chooser starts where its caller says, in a folder or at a
        file (ChooserStart); the folder chooser in the folder given. */
    virtual std::optional<juce::File> chooseFileToOpen (const juce::String& title, const ChooserStart& start,
                                                        const juce::String& patterns) = 0;
    virtual std::optional<juce::File> chooseFileToSave (const juce::String& title, const ChooserStart& start,
                                                        const juce::String& patterns) = 0;
    virtual std::optional<juce::File> chooseDirectory (const juce::String& title, const juce::File& start) = 0;

    /** The same choosers for a page or panel that may be deleted while one is open: a chooser
        runs the message loop, during which a device answer with another firmware version can
        replace the device's implementation and delete the pages it owns. The chosen file comes
        back only when asker still exists once the chooser has closed; otherwise nothing, as if
        the user had cancelled, so the caller goes on only with a live page (and, as its
        implementation owns it, a live implementation). */
    std::optional<juce::File> chooseFileToOpenFor (juce::Component& asker, const juce::String& title,
                                                   const ChooserStart& start, const juce::String& patterns);
    std::optional<juce::File> chooseFileToSaveFor (juce::Component& asker, const juce::String& title,
                                                   const ChooserStart& start, const juce::String& patterns);

    /** The layer the program uses; the real one unless a test installed another. */
    static DialogLayer& get();
    /** Installs a layer (tests); null restores the real one. The caller keeps ownership. */
    static void set (DialogLayer* layer);

protected:
    /** What a layer does to show each kind of box; the public functions count it first. */
    virtual void openMessageBox (Icon icon, const juce::String& title, const juce::String& text,
                                 const juce::String& button, juce::Component* parent) = 0;
    virtual void openOkCancelBox (Icon icon, const juce::String& title, const juce::String& text,
                                  const juce::String& okButton, const juce::String& cancelButton,
                                  juce::Component* parent, std::function<void (bool)> onResult) = 0;
    virtual void openThreeButtonBox (Icon icon, const juce::String& title, const juce::String& text,
                                     const juce::String& firstButton, const juce::String& secondButton,
                                     const juce::String& cancelButton, juce::Component* parent,
                                     std::function<void (int)> onResult) = 0;

private:
    static void noteBoxShown() noexcept;
};

} // namespace Lumenstation
