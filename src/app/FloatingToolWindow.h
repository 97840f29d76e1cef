#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** A small dialog window that puts itself into an owning pointer held by its
    creator; its close button and the escape key empty that pointer, which
    deletes the window and its content. */
class FloatingToolWindow : public juce::DialogWindow
{
public:
    FloatingToolWindow (const juce::String& title, juce::Component* content,
                        std::unique_ptr<juce::Component>& owner, bool resizable,
                        int defaultWidth, int defaultHeight,
                        int minWidth, int minHeight, int maxWidth, int maxHeight);

    void paint (juce::Graphics&) override;
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

private:
    std::unique_ptr<juce::Component>& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatingToolWindow)
};

} // namespace Lumenstation
