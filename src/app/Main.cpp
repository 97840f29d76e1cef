#include <juce_gui_basics/juce_gui_basics.h>

class LumenstationAppPlaceholder : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override    { return "Lumenstation"; }
    const juce::String getApplicationVersion() override { return "1.11.2"; }
    void initialise (const juce::String&) override      { quit(); }
    void shutdown() override {}
};

START_JUCE_APPLICATION (LumenstationAppPlaceholder)
