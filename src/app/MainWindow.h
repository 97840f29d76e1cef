#pragma once

#include "AppMainWindow.h"
#include "StartupOptions.h"

namespace Lumenstation
{

class MainComponent;

/** The main window: native title bar, resizable, sized from the settings
    ("AppWidth", "AppHeigth"; 800 by 600 by default) and centred. Its content is
    the main component, which it owns. */
class MainWindow : public AppMainWindow
{
public:
    MainWindow (const juce::String& title, juce::PropertiesFile* settings, const StartupOptions& options = {});

    MainComponent* getMainComponent() const noexcept { return mainComponent; }

    /** The plug-in host's operations, served from the device manager. */
    juce::Component* getPluginGraphHolder() override;
    void fillPluginMenu (juce::PopupMenu&) override;
    juce::PluginDescription getChosenPluginType (int menuResult) override;

private:
    MainComponent* mainComponent = nullptr;
    juce::Array<juce::PluginDescription> menuPluginTypes; // the external types last put in the menu

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

} // namespace Lumenstation
