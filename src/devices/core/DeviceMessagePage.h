#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** A fixed page of the device manager's content area: a title and a read-only
    body text, laid out in a column 40 pixels in from every edge. */
class DeviceMessagePage : public juce::Component
{
public:
    DeviceMessagePage (const juce::String& titleText, const juce::String& bodyText);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::String getTitleText() const { return title.getText(); }
    juce::String getBodyText() const  { return body.getText(); }

private:
    juce::Label title;
    juce::TextEditor body;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceMessagePage)
};

} // namespace Lumenstation
