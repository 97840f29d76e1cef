#include "PatternEditor.h"
#include "PatternWindow.h"
#include "diagnostics/DesktopWindows.h"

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
        window->toFront (true);
        return;
    }
    if (pattern == nullptr)
        return;

    auto* w = new PatternWindow (*pattern, getTopLevelComponent(), canAddWindowsToDesktop());
    window = w;
    w->enterModalState (true, nullptr, true);
}

void PatternEditor::resized()
{
    editButton.setBounds (getLocalBounds().withSizeKeepingCentre (44, 44));
}

} // namespace Brisel
} // namespace Lumenstation
