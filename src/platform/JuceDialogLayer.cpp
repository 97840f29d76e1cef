#include "JuceDialogLayer.h"
#include "DialogBoxCount.h"

namespace Lumenstation
{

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

void JuceDialogLayer::showMessageBoxAsync (Icon icon, const juce::String& title, const juce::String& text,
                                           const juce::String& button, juce::Component* parent)
{
    DialogBoxCount::noteShown();
    juce::AlertWindow::showMessageBoxAsync (toIconType (icon), title, text, button, parent);
}

void JuceDialogLayer::showOkCancelBoxAsync (Icon icon, const juce::String& title, const juce::String& text,
                                            const juce::String& okButton, const juce::String& cancelButton,
                                            juce::Component* parent, std::function<void (bool)> onResult)
{
    DialogBoxCount::noteShown();
    juce::AlertWindow::showOkCancelBox (toIconType (icon), title, text, okButton, cancelButton, parent,
                                        juce::ModalCallbackFunction::create ([onResult] (int result)
                                        {
                                            if (onResult)
                                                onResult (result == 1);
                                        }));
}

void JuceDialogLayer::showThreeButtonBoxAsync (Icon icon, const juce::String& title, const juce::String& text,
                                               const juce::String& firstButton, const juce::String& secondButton,
                                               const juce::String& cancelButton, juce::Component* parent,
                                               std::function<void (int)> onResult)
{
    DialogBoxCount::noteShown();
    // The framework's result is already 1, 2 and 0 for the three buttons.
    juce::AlertWindow::showYesNoCancelBox (toIconType (icon), title, text, firstButton, secondButton, cancelButton, parent,
                                           juce::ModalCallbackFunction::create ([onResult] (int result)
                                           {
                                               if (onResult)
                                                   onResult (result);
                                           }));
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
