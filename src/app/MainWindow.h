#pragma once

#include "AppMainWindow.h"
#include "StartupOptions.h"
#include "platform/ChosenPositionHold.h"

namespace Lumenstation
{

class MainComponent;

/** The main window: native title bar, resizable, sized from the settings
    ("AppWidth", "AppHeigth"; 800 by 600 by default) and centred. Its content is
    the main component, which it owns. Boxes and progress windows opened without a
    window of their own are centred on it (setMainWindow).

    The window with its frame is kept inside the usable area of the screen: a stored
    size that does not fit is reduced. The frame that the window manager puts around
    the window is known only once the window is on screen, so the placement is
    checked again then (for up to placementCheckMs), unless the window was moved after the
    manager framed it: a place its user chose is never taken back. */
class MainWindow : public AppMainWindow,
                   private juce::Timer
{
public:
    MainWindow (const juce::String& title, juce::PropertiesFile* settings, const StartupOptions& options = {});

    MainComponent* getMainComponent() const noexcept { return mainComponent; }

    /** The plug-in host's operations, served from the device manager. */
    juce::Component* getPluginGraphHolder() override;
    void fillPluginMenu (juce::PopupMenu&) override;
    juce::PluginDescription getChosenPluginType (int menuResult) override;

    static constexpr int placementCheckMs = 3000;

private:
    void timerCallback() override;
    /** The usable area of the display the window is on (the primary one before it is placed). */
    juce::Rectangle<int> usableArea() const;

    MainComponent* mainComponent = nullptr;
    int placementChecks = 0;
    FramedPlaceWatch framedPlace { *this };
    juce::Point<int> chosenPlace;   // where the program put the window (its frame's corner, once framed)
    juce::Array<juce::PluginDescription> menuPluginTypes; // the external types last put in the menu

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

} // namespace Lumenstation
