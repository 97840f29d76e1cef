/*
 * Lays out the offer dialog and runs it inside a modal window. openWindowFor hands the content to
 * a new window, links the content back to it with setHostWindow and then starts the modal state. A
 * button, the title bar's close button or Escape ends that state, and its result goes to onResult.
 * The buttons act through the host window, so they do nothing until the link is set.
 */
#include "UpdateDialogBase.h"
#include "UpdateEnvironment.h"
#include "platform/DesktopWindows.h"

namespace Lumenstation
{

namespace
{
    /** The dialog window: its close button and Escape end the modal state with 0. */
    class OfferWindow : public juce::DialogWindow
    {
    public:
        explicit OfferWindow (const juce::String& title)
            : juce::DialogWindow (title, juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                  true, false)
        {
        }

        // 0 lets a handler tell a closed window from "Cancel", which gives -1. Only the modal
        // state ends here; deleting the window is up to its owner.
        void closeButtonPressed() override { exitModalState (0); }
        bool escapeKeyPressed() override   { exitModalState (0); return true; }
    };
}

UpdateDialogBase::UpdateDialogBase (const juce::String& heading, const juce::String& question,
                                    const juce::String& acceptText, const juce::String& notes)
{
    headingLabel.setText (heading, juce::dontSendNotification);
    headingLabel.setFont (juce::Font (15.0f, juce::Font::bold));
    headingLabel.setJustificationType (juce::Justification::centred);

    questionLabel.setText (question, juce::dontSendNotification);
    questionLabel.setFont (juce::Font (15.0f, juce::Font::plain));
    questionLabel.setJustificationType (juce::Justification::topLeft);

    notesCaptionLabel.setFont (juce::Font (15.0f, juce::Font::plain));
    notesCaptionLabel.setJustificationType (juce::Justification::topLeft);

    notesView.setMultiLine (true, true);
    notesView.setReadOnly (true);
    notesView.setScrollbarsShown (true);
    notesView.setText (notes, false);

    acceptButton.setButtonText (acceptText);

    for (auto* c : std::initializer_list<juce::Component*> { &headingLabel, &questionLabel, &notesCaptionLabel,
                                                            &notesView, &acceptButton, &cancelButton })
        addAndMakeVisible (c);

    const auto finishWith = [this] (int result)
    {
        if (auto* window = hostWindow.getComponent())
            window->exitModalState (result);
    };

    acceptButton.onClick = [finishWith] { finishWith (1); };
    cancelButton.onClick = [finishWith] { finishWith (-1); };

    // openWindowFor fits the window to its content, so this size also decides how large the window
    // opens.
    setSize (500, 280);
}

UpdateDialogBase::~UpdateDialogBase() = default;

void UpdateDialogBase::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff505050));
}

void UpdateDialogBase::resized()
{
    const auto clamp = [] (int v) { return juce::jmax (0, v); };
    const auto area = getLocalBounds().reduced (10);
    const int x = area.getX(), y = area.getY(), w = clamp (area.getWidth()), h = clamp (area.getHeight());

    // Heights are handed out from the top, each capped by what is left, so a small window never
    // gives a negative size. At 500 by 280 the inner area is 480 by 260: top is 64, the heading
    // 25, the gap 5 and the question 25, with labels 416 wide from x = 74.
    const int top = juce::jmin (h, pictureArea.getHeight());
    const int headingHeight = juce::jmin (top, 25);
    const int gap = juce::jmin (top - headingHeight, 5);
    const int questionHeight = juce::jmin (top - headingHeight - gap, 25);
    const int labelsX = x + pictureArea.getWidth();
    const int labelsWidth = clamp (w - pictureArea.getWidth());

    headingLabel.setBounds (labelsX, y, labelsWidth, headingHeight);
    questionLabel.setBounds (labelsX, y + headingHeight + gap, labelsWidth, questionHeight);

    // At the same size the bottom strip is 60 high from y = 210, and the buttons take 35 of it.
    // Both are 200 wide, at x = 30 and x = 270. The notes get 116 from y = 84 and so end 10 above
    // the buttons.
    const int bottom = juce::jmin (h - top, 60);
    const int buttonsHeight = clamp (bottom - juce::jmin (bottom, 25));
    const int bottomY = y + h - bottom;
    const int half = w / 2;

    acceptButton.setBounds (x + 20, bottomY, clamp (half - 40), buttonsHeight);
    cancelButton.setBounds (x + half + 20, bottomY, clamp (w - half - 40), buttonsHeight);

    notesView.setBounds (x, y + top + 10, w, clamp (h - top - bottom - 20));
    // The caption is a visible child, and its empty bounds keep it from being drawn.
    notesCaptionLabel.setBounds ({});
}

void UpdateDialogBase::setHostWindow (juce::DialogWindow* window)
{
    hostWindow = window;
}

std::unique_ptr<juce::DialogWindow> UpdateDialogBase::openWindowFor (std::unique_ptr<UpdateDialogBase> content,
                                                                     const juce::String& title,
                                                                     std::function<void (int)> onResult)
{
    auto window = std::make_unique<OfferWindow> (title);
    // The window deletes its content once setContentOwned has it, so the unique_ptr has to give up
    // ownership.
    auto* dialog = content.release();
    window->setUsingNativeTitleBar (true);
    window->setResizable (false, false);
    window->setContentOwned (dialog, true);
    dialog->setHostWindow (window.get());
    auto* callback = juce::ModalCallbackFunction::create (std::move (onResult));
    // Off the desktop the window only enters the modal state. The last argument, false, keeps JUCE
    // from deleting it on dismissal, because the returned pointer owns it.
    if (UpdateEnvironment::windowsOnDesktop())
        openModalWindow (*window, callback, false);
    else
        window->enterModalState (false, callback, false);
    return window;
}

} // namespace Lumenstation
