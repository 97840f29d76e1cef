#include "JuceDialogLayer.h"
#include "DesktopWindows.h"
#include "FileChooserWindow.h"
#include "SystemFileChooser.h"

namespace Lumenstation
{

namespace
{
    /** An alert window with a progress bar and a button that ends its modal state; the framework
        calls the callback also when the window is deleted while it is up. */
    struct AlertProgressWindow : DialogLayer::ProgressWindow
    {
        AlertProgressWindow (const juce::String& title, double& progress, const juce::String& button,
                             std::function<void()> onDismissed)
            : window (title, juce::String(), juce::MessageBoxIconType::NoIcon)
        {
            window.addProgressBarComponent (progress);
            window.addButton (button, 0);
            takeOffDesktopUntilOpened (window);
            openModalWindow (window, juce::ModalCallbackFunction::create ([onDismissed] (int)
                             {
                                 if (onDismissed)
                                     onDismissed();
                             }), false);
        }

        juce::AlertWindow window;
    };
}

juce::MessageBoxIconType JuceDialogLayer::toIconType (Icon icon)
{
    switch (icon)
    {
        case Icon::info:     return juce::MessageBoxIconType::InfoIcon;
        case Icon::warning:  return juce::MessageBoxIconType::WarningIcon;
        case Icon::question: return juce::MessageBoxIconType::QuestionIcon;
        case Icon::none:     break;
    }
    return juce::MessageBoxIconType::NoIcon;
}

void JuceDialogLayer::openBox (Icon icon, const juce::String& title, const juce::String& text,
                               const juce::StringArray& buttons, juce::Component* parent,
                               std::function<void (int)> onResult)
{
    // The framework's box, as its asynchronous message boxes build it (its result is the
    // button's: 1 for the first of two or three, 2 for the second of three, 0 for the last),
    // opened once it has its size, centred on its parent's window, else as openWindow centres a
    // window without a window of its own (on the main window).
    auto& lookAndFeel = parent != nullptr ? parent->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
    auto* box = lookAndFeel.createAlertWindow (title, text, buttons[0], buttons[1], buttons[2], toIconType (icon),
                                               buttons.size(), parent);
    takeOffDesktopUntilOpened (*box);
    openModalWindow (*box, juce::ModalCallbackFunction::create ([onResult] (int result)
                     {
                         if (onResult)
                             onResult (result);
                     }), true, parent);
}

void JuceDialogLayer::openMessageBox (Icon icon, const juce::String& title, const juce::String& text,
                                      const juce::String& button, juce::Component* parent)
{
    openBox (icon, title, text, { button }, parent, nullptr);
}

void JuceDialogLayer::openOkCancelBox (Icon icon, const juce::String& title, const juce::String& text,
                                       const juce::String& okButton, const juce::String& cancelButton,
                                       juce::Component* parent, std::function<void (bool)> onResult)
{
    openBox (icon, title, text, { okButton, cancelButton }, parent, [onResult] (int result)
    {
        if (onResult)
            onResult (result == 1);
    });
}

void JuceDialogLayer::openThreeButtonBox (Icon icon, const juce::String& title, const juce::String& text,
                                          const juce::String& firstButton, const juce::String& secondButton,
                                          const juce::String& cancelButton, juce::Component* parent,
                                          std::function<void (int)> onResult)
{
    openBox (icon, title, text, { firstButton, secondButton, cancelButton }, parent, std::move (onResult));
}

std::unique_ptr<DialogLayer::ProgressWindow> JuceDialogLayer::showProgressWindow (const juce::String& title, double& progress,
                                                                                 const juce::String& button,
                                                                                 std::function<void()> onDismissed)
{
    // A window needs a display to go on.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr
        || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return nullptr;
    return std::make_unique<AlertProgressWindow> (title, progress, button, std::move (onDismissed));
}

// The system's own chooser where it has one; where it has none (on Linux, no chooser program on
// the PATH), the program's own chooser window in place of the framework's chooser box, whose
// file field loses the name that the user typed.
std::optional<juce::File> JuceDialogLayer::choose (FileChooserWindow::Kind kind, const juce::String& title,
                                                   const ChooserStart& start, const juce::String& patterns)
{
    if (! canAddWindowsToDesktop())
        return std::nullopt;
    if (SystemFileChooser::isAvailable())
        return SystemFileChooser::run (kind, title, start, patterns);
    return FileChooserWindow (title, start, patterns, kind, *this).run();
}

std::optional<juce::File> JuceDialogLayer::chooseFileToOpen (const juce::String& title, const ChooserStart& start,
                                                             const juce::String& patterns)
{
    return choose (FileChooserWindow::Kind::open, title, start, patterns);
}

std::optional<juce::File> JuceDialogLayer::chooseFileToSave (const juce::String& title, const ChooserStart& start,
                                                             const juce::String& patterns)
{
    return choose (FileChooserWindow::Kind::save, title, start, patterns);
}

std::optional<juce::File> JuceDialogLayer::chooseDirectory (const juce::String& title, const juce::File& start)
{
    return choose (FileChooserWindow::Kind::folder, title, ChooserStart::inFolder (start), {});
}

} // namespace Lumenstation
