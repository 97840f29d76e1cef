#include "JuceDialogLayer.h"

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
            window.enterModalState (true, juce::ModalCallbackFunction::create ([onDismissed] (int)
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

void JuceDialogLayer::openMessageBox (Icon icon, const juce::String& title, const juce::String& text,
                                      const juce::String& button, juce::Component* parent)
{
    juce::AlertWindow::showMessageBoxAsync (toIconType (icon), title, text, button, parent);
}

void JuceDialogLayer::openOkCancelBox (Icon icon, const juce::String& title, const juce::String& text,
                                       const juce::String& okButton, const juce::String& cancelButton,
                                       juce::Component* parent, std::function<void (bool)> onResult)
{
    juce::AlertWindow::showOkCancelBox (toIconType (icon), title, text, okButton, cancelButton, parent,
                                        juce::ModalCallbackFunction::create ([onResult] (int result)
                                        {
                                            if (onResult)
                                                onResult (result == 1);
                                        }));
}

void JuceDialogLayer::openThreeButtonBox (Icon icon, const juce::String& title, const juce::String& text,
                                          const juce::String& firstButton, const juce::String& secondButton,
                                          const juce::String& cancelButton, juce::Component* parent,
                                          std::function<void (int)> onResult)
{
    // The framework's result is already 1, 2 and 0 for the three buttons.
    juce::AlertWindow::showYesNoCancelBox (toIconType (icon), title, text, firstButton, secondButton, cancelButton, parent,
                                           juce::ModalCallbackFunction::create ([onResult] (int result)
                                           {
                                               if (onResult)
                                                   onResult (result);
                                           }));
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

std::optional<juce::File> JuceDialogLayer::chooseFileToOpen (const juce::String& title, const juce::File& start,
                                                             const juce::String& patterns)
{
    juce::FileChooser chooser (title, start, patterns, true);
    if (chooser.browseForFileToOpen())
        return chooser.getResult();
    return std::nullopt;
}

std::optional<juce::File> JuceDialogLayer::chooseFileToSave (const juce::String& title, const juce::File& start,
                                                             const juce::String& patterns)
{
    juce::FileChooser chooser (title, start, patterns, true);
    if (chooser.browseForFileToSave (true))
        return chooser.getResult();
    return std::nullopt;
}

std::optional<juce::File> JuceDialogLayer::chooseDirectory (const juce::String& title, const juce::File& start)
{
    juce::FileChooser chooser (title, start, {}, true);
    if (chooser.browseForDirectory())
        return chooser.getResult();
    return std::nullopt;
}

} // namespace Lumenstation
