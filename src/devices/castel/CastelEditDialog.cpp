/*
 * Asks for a name in a small modal window and hands an accepted one to a callback. The dialog owns
 * the content component, which keeps a plain pointer back to it so that both buttons can close it.
 * OK checks the name, calls the callback and then closes; Cancel only closes. Closing hides the
 * window at once and leaves its deletion to the message loop, so no caller has to delete it.
 */
#include "CastelEditDialog.h"
#include "platform/DesktopWindows.h"
#include "platform/DialogLayer.h"

namespace Lumenstation::Castel
{

CastelEditNameOptions::CastelEditNameOptions (CastelEditDialog* d, const juce::String& currentName,
                                              std::function<void (const juce::String&)> accepted)
    : onNameAccepted (std::move (accepted)), dialog (d)
{
    hint.setColour (juce::Label::textColourId, juce::Colour (0xFF9A9898));
    editor.setMultiLine (false);
    // Eight characters at most; which characters are allowed is tested only on OK.
    editor.setInputRestrictions (8);
    editor.setSelectAllWhenFocused (true);
    editor.setText (currentName, false);

    okButton.addListener (this);
    cancelButton.addListener (this);
    for (auto* c : std::initializer_list<juce::Component*> { &hint, &editor, &okButton, &cancelButton })
        addAndMakeVisible (c);
    setSize (360, 160);
}

void CastelEditNameOptions::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF2A2828));
}

void CastelEditNameOptions::resized()
{
    const int x = 0, y = 0, w = getWidth(), h = getHeight();
    // Margins of 20 leave 320 by 120 at the normal 360 by 160. Cancel then starts at x 260, OK at
    // 160, both at y 110, and the editor at y 50. The limits keep sizes from going negative in a
    // smaller window.
    const int iw = juce::jmax (0, w - 40), ih = juce::jmax (0, h - 40);
    const int lh = juce::jmin (ih, 20);
    hint.setBounds (x + 20, y + 20, iw, lh);

    const int bh = juce::jmin (ih - lh, 30);
    const int buttonTop = y + 20 + ih - bh;
    const int cw = juce::jmin (iw, 80);
    cancelButton.setBounds (x + 20 + iw - cw, buttonTop, cw, bh);
    const int gap = juce::jmin (iw - cw, 20);
    const int ow = juce::jmin (80, iw - cw - gap);
    okButton.setBounds (x + 20 + iw - cw - gap - ow, buttonTop, ow, bh);

    const int r = ih - lh - bh;
    editor.setBounds (x + 20, y + 20 + lh + juce::jmin (r, 10), iw, juce::jmin (r - juce::jmin (r, 10), 30));
}

// An empty name passes, as the loop finds nothing to reject.
bool CastelEditNameOptions::isValidName (const juce::String& name)
{
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (! (juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == ' '))
            return false;
    }
    return true;
}

void CastelEditNameOptions::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        const auto name = editor.getText().trim();
        if (! isValidName (name))
        {
            // The dialog's own box, on the dialog.
            DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Invalid Characters",
                                                    "Only numbers, letters and _ characters are allowed.", {}, this);
            // The dialog stays open with the text, so that the name can be corrected.
            return;
        }
        if (onNameAccepted)
            onNameAccepted (name.toUpperCase());
    }

    if (dialog != nullptr)
        dialog->closeButtonPressed();
}

//==============================================================================
CastelEditDialog::CastelEditDialog (const juce::String& title, const juce::String& currentName,
                                    std::function<void (const juce::String&)> onNameAccepted)
    : juce::DialogWindow (title, juce::Colour (0xFFD3D3D3), true, false, 1.0f)
{
    options = std::make_unique<CastelEditNameOptions> (this, currentName, std::move (onNameAccepted));
    setUsingNativeTitleBar (true);
    setResizable (false, false);
    setAlwaysOnTop (true);
    // The window does not own the content, since options does; two owners would delete it twice.
    setContentNonOwned (options.get(), true);
}

CastelEditDialog::~CastelEditDialog()
{
    // Detached first, so the window never holds a pointer to deleted content.
    clearContentComponent();
    options.reset();
}

void CastelEditDialog::closeButtonPressed()
{
    exitModalState (0);
    setVisible (false);
    // Deletion waits because a button's own callback may still be running inside this dialog; the
    // safe pointer is null if an earlier call deleted it.
    if (! isCurrentlyModal())
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<CastelEditDialog> (this)]
        {
            delete safe.getComponent();
        });
}

// The pointer returned goes stale once the dialog is closed, as the dialog deletes itself.
CastelEditDialog* CastelEditDialog::show (const juce::String& title, const juce::String& currentName,
                                          std::function<void (const juce::String&)> onNameAccepted)
{
    // Without a display the framework can neither place a window nor give it the keyboard focus:
    // the dialog is built all the same, off the desktop.
    auto* dialog = new CastelEditDialog (title, currentName, std::move (onNameAccepted));
    dialog->setSize (360, 160);
    openModalWindow (*dialog, nullptr, false);
    return dialog;
}

} // namespace Lumenstation::Castel
