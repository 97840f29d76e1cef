#pragma once

#include "DialogLayer.h"
#include "FileChooserWindow.h"

namespace Lumenstation
{

/** The real dialogs: the framework's alert windows, opened asynchronously through openWindow,
    and file choosers run modally: the system's own (SystemFileChooser) where it has one, else
    the program's own window with the framework's file browser (FileChooserWindow), opened
    through openWindow. */
class JuceDialogLayer : public DialogLayer
{
public:
    std::unique_ptr<ProgressWindow> showProgressWindow (const juce::String& title, double& progress,
                                                        const juce::String& button,
                                                        std::function<void()> onDismissed) override;

    std::optional<juce::File> chooseFileToOpen (const juce::String& title, const ChooserStart& start,
                                                const juce::String& patterns) override;
    std::optional<juce::File> chooseFileToSave (const juce::String& title, const ChooserStart& start,
                                                const juce::String& patterns) override;
    std::optional<juce::File> chooseDirectory (const juce::String& title, const juce::File& start) override;

    static juce::MessageBoxIconType toIconType (Icon icon);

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
    std::optional<juce::File> choose (FileChooserWindow::Kind kind, const juce::String& title,
                                      const ChooserStart& start, const juce::String& patterns);

    /** A box with one to three buttons, built, sized and placed before it goes on the desktop;
        onResult gets the button's result. */
    static void openBox (Icon icon, const juce::String& title, const juce::String& text,
                         const juce::StringArray& buttons, juce::Component* parent,
                         std::function<void (int)> onResult);
};

} // namespace Lumenstation
