#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** The program's top-level document window. Its close button asks the
    application to quit like a request from the system. The plug-in operations
    are used by the plug-in host only; this base offers none. */
class AppMainWindow : public juce::DocumentWindow
{
public:
    using juce::DocumentWindow::DocumentWindow;

    void closeButtonPressed() override;

    virtual juce::Component* getPluginGraphHolder() { return nullptr; }
    virtual void fillPluginMenu (juce::PopupMenu&) {}
    virtual juce::PluginDescription getChosenPluginType (int) { return {}; }
};

} // namespace Lumenstation
