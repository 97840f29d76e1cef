#pragma once

#include "LumenstationApplication.h"
#include "MainWindow.h"
#include "QuitSignalWatch.h"
#include "platform/WindowEventQueueWatch.h"

namespace Lumenstation
{

/** The application object: owns the settings store and the main window, runs
    the driver-repair switch at start-up, takes the system's SIGTERM and SIGINT as
    the Quit command, stores the window size at shutdown. */
class LumenstationApp : public LumenstationApplication
{
public:
    LumenstationApp();
    ~LumenstationApp() override;

    const juce::String getApplicationName() override    { return "Lumenstation"; }
    const juce::String getApplicationVersion() override { return "1.11.2"; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

    juce::ApplicationProperties& getApplicationProperties() override { return applicationProperties; }

private:
    juce::ApplicationProperties applicationProperties;
    std::unique_ptr<WindowEventQueueWatch> windowEventWatch;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<QuitSignalWatch> quitSignalWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumenstationApp)
};

} // namespace Lumenstation
