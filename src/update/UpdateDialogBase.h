#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace Lumenstation
{

/** The content of the dialogs that offer a new version: a heading, the question, the release
    notes and two buttons. It only reports the answer: 1 from the accepting button, -1 from
    "Cancel", as the modal result of its host window. UpdateDialog and FirmwareUpdateDialog
    differ only in their texts. */
class UpdateDialogBase : public juce::Component
{
public:
    ~UpdateDialogBase() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void setHostWindow (juce::DialogWindow* window);

    juce::Label headingLabel, questionLabel, notesCaptionLabel { {}, "Release notes:" };
    juce::TextEditor notesView;
    juce::TextButton acceptButton, cancelButton { "Cancel" };
    const juce::Rectangle<int> pictureArea { 10, 10, 64, 64 };

    /** Opens a modal window (centred, Escape closes it, native title bar, not resizable) around
        the content and calls onResult with the modal result when it ends. The caller owns the
        window and may delete it in onResult. */
    static std::unique_ptr<juce::DialogWindow> openWindowFor (std::unique_ptr<UpdateDialogBase> content,
                                                              const juce::String& title,
                                                              std::function<void (int)> onResult);

protected:
    UpdateDialogBase (const juce::String& heading, const juce::String& question,
                      const juce::String& acceptText, const juce::String& notes);

private:
    juce::Component::SafePointer<juce::DialogWindow> hostWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateDialogBase)
};

} // namespace Lumenstation
