#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** The running application as other parts of the program see it. */
class LumenstationApplication : public juce::JUCEApplication
{
public:
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    /** The application's settings store. */
    virtual juce::ApplicationProperties& getApplicationProperties() = 0;

    /** The running instance, or null (no application object, or another kind). */
    static LumenstationApplication* getInstance()
    {
        return dynamic_cast<LumenstationApplication*> (juce::JUCEApplicationBase::getInstance());
    }
};

} // namespace Lumenstation
