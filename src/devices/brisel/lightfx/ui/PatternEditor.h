#pragma once

#include "DeviceControl.h"
#include "EditorButtons.h"
#include "devices/brisel/lightfx/engine/PatternOperation.h"

namespace Lumenstation
{
namespace Brisel
{

class PatternWindow;

/** The panel of a Pattern in the chain's row: one "edit" button that opens the pattern's
    "Pattern" window. The window edits the pattern in place, so it is closed with this panel:
    the panel goes whenever its pattern may go (its row is rebuilt after every deletion). */
class PatternEditor : public DeviceEditor
{
public:
    explicit PatternEditor (Pattern* pattern);
    ~PatternEditor() override;

    int preferredWidth() const override { return 96; }
    int preferredHeight() const override { return 72; }

    /** Brings the open window to the front, or opens a new one in the modal state. */
    void openPatternWindow();
    /** The open window, null when none is open. */
    PatternWindow* getPatternWindow() const;

    void resized() override;

    Pattern* const pattern;
    EditIconButton editButton;

private:
    juce::Component::SafePointer<juce::Component> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternEditor)
};

} // namespace Brisel
} // namespace Lumenstation
