#include "PatternEditor.h"
#include "PatternWindow.h"
#include "platform/DesktopWindows.h"

namespace Lumenstation
{
namespace Brisel
{

PatternEditor::PatternEditor (Pattern* p) : DeviceEditor (p), pattern (p)
{
    editButton.onClick = [this] { openPatternWindow(); };
    addAndMakeVisible (editButton);
}

PatternEditor::~PatternEditor()
{
    // The window holds the pattern by reference; it must not stay open once the pattern may
    // be gone.
    delete window.getComponent();
}

void PatternEditor::openPatternWindow()
{
    if (window != nullptr)
    {
        window->toFront (window->isOnDesktop());
        return;
    }
    if (pattern == nullptr)
        return;

    // Without a display the window is built all the same, off the desktop, where it cannot
    // take the keyboard focus.
    auto* w = new PatternWindow (*pattern);
    window = w;
    openModalWindow (*w, nullptr, true, this);
}

PatternWindow* PatternEditor::getPatternWindow() const
{
    return dynamic_cast<PatternWindow*> (window.getComponent());
}

void PatternEditor::resized()
{
    editButton.setBounds (getLocalBounds().withSizeKeepingCentre (44, 44));
}

} // namespace Brisel
} // namespace Lumenstation
