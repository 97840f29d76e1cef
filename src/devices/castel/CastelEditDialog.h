#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace Lumenstation::Castel
{

class CastelEditDialog;

/** The name dialog's content: a hint, a one-line field of at most eight characters and the
    buttons "OK" and "Cancel". "OK" accepts only letters, digits, underscores and blanks and hands
    the name on in capitals. */
class CastelEditNameOptions : public juce::Component,
                              private juce::Button::Listener
{
public:
    CastelEditNameOptions (CastelEditDialog* dialog, const juce::String& currentName,
                           std::function<void (const juce::String&)> onNameAccepted);

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    /** Whether a trimmed name may be stored. */
    static bool isValidName (const juce::String& name);

    juce::Label hint { "hint", "Only numbers, letters and _ characters are allowed" };
    juce::TextEditor editor;
    juce::TextButton okButton { "OK" }, cancelButton { "Cancel" };

private:
    std::function<void (const juce::String&)> onNameAccepted;
    CastelEditDialog* dialog;
};

/** A small modal window holding the name options; it deletes itself when dismissed. */
class CastelEditDialog : public juce::DialogWindow
{
public:
    CastelEditDialog (const juce::String& title, const juce::String& currentName,
                      std::function<void (const juce::String&)> onNameAccepted);
    ~CastelEditDialog() override;

    void closeButtonPressed() override;
    CastelEditNameOptions& getOptions() noexcept { return *options; }

    /** Makes the dialog, centres it on the main window and enters its modal state. Where no
        window can go on the desktop (no display) the dialog is the same component, modal, off
        the desktop and without the keyboard focus. */
    static CastelEditDialog* show (const juce::String& title, const juce::String& currentName,
                                   std::function<void (const juce::String&)> onNameAccepted);

private:
    std::unique_ptr<CastelEditNameOptions> options;
};

} // namespace Lumenstation::Castel
