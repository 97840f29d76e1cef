#include "MainWindow.h"
#include "AppSettings.h"
#include "MainComponent.h"

namespace Lumenstation
{

MainWindow::MainWindow (const juce::String& title, juce::PropertiesFile* settings, const StartupOptions& options)
    : AppMainWindow (title,
                     // taken before the main component installs the program's look-and-feel
                     juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                     juce::DocumentWindow::allButtons)
{
    setUsingNativeTitleBar (true);

    mainComponent = new MainComponent (settings, options);
    setContentOwned (mainComponent, true);

    const auto size = settings != nullptr ? AppSettings::readMainWindowSize (*settings)
                                          : juce::Point<int> { AppSettings::defaultAppWidth,
                                                               AppSettings::defaultAppHeight };
    setResizable (true, true);
    centreWithSize (size.x, size.y);
    setVisible (true);
}

} // namespace Lumenstation
