#include "SystemFileChooser.h"

namespace Lumenstation
{

namespace
{
    /** Modal, off the desktop, while the system's chooser runs in a process of its own: the
        program's windows, blocked by it, take no click or menu command, and every key goes to
        it and stops there. A click on a blocked window neither beeps nor raises anything of the
        program's (the chooser is the system's window). */
    class InputBlocker : public juce::Component
    {
    public:
        bool keyPressed (const juce::KeyPress&) override { return true; }
        void inputAttemptWhenModal() override {}
    };
}

bool SystemFileChooser::isAvailable()
{
    return juce::FileChooser::isPlatformDialogAvailable();
}

std::optional<juce::File> SystemFileChooser::run (FileChooserWindow::Kind kind, const juce::String& title,
                                                  const juce::File& start, const juce::String& patterns)
{
    InputBlocker blocker;
    // Visible before it becomes modal: a modal component that becomes hidden (it is not showing,
    // being off the desktop) ends its modal state.
    blocker.setVisible (true);
    blocker.enterModalState (false);

    std::optional<juce::File> chosen;
    juce::FileChooser chooser (title, start, patterns, true);
    // The framework starts the chooser's process in the starting folder by making it the
    // program's working folder; the program keeps its own.
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();
    // Saving, the chooser asks before an existing file is replaced.
    const auto flags = FileChooserWindow::browserFlags (kind)
                       | (kind == FileChooserWindow::Kind::save ? juce::FileBrowserComponent::warnAboutOverwriting : 0);
    chooser.launchAsync (flags, [&chosen, &blocker] (const juce::FileChooser& finished)
    {
        if (! finished.getResults().isEmpty())
            chosen = finished.getResult();
        blocker.exitModalState (1);
    });
    workingFolder.setAsCurrentWorkingDirectory();

    // A quit ends the modal state with 0; the chooser, deleted on the way out, ends its process.
    const auto ended = blocker.runModalLoop();
    if (ended == 0)
        return std::nullopt;
    return chosen;
}

} // namespace Lumenstation
