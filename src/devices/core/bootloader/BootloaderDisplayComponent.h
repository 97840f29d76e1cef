#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace Lumenstation
{

/** The page of a bootloader-mode device: a title, two fixed hints and the button that starts the
    firmware update. Every family's display is this component under its own class name. */
class BootloaderDisplayComponent : public juce::Component
{
public:
    BootloaderDisplayComponent (juce::String caption, std::function<void()> onUpdate);
    ~BootloaderDisplayComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Label& getTitleLabel() noexcept                 { return titleLabel; }
    juce::TextEditor& getUpdateHint() noexcept            { return updateHintText; }
    juce::TextEditor& getRestartHint() noexcept           { return restartHintText; }
    juce::TextButton& getUpdateButton() noexcept          { return updateButton; }

private:
    juce::Label titleLabel;
    juce::TextEditor updateHintText;
    juce::TextEditor restartHintText;
    juce::String buttonText;
    juce::TextButton updateButton;
    std::function<void()> onUpdate;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BootloaderDisplayComponent)
};

} // namespace Lumenstation
