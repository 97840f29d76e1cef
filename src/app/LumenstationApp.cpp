#include "LumenstationApp.h"
#include "AppSettings.h"
#include "AsyncQuitRetrier.h"
#include "DriverRepairSwitch.h"
#include "QuitSignalWatch.h"
#include "StartupOptions.h"
#include "platform/DisplayConnection.h"

#include <iostream>

namespace Lumenstation
{

LumenstationApp::LumenstationApp()
{
    applicationProperties.setStorageParameters (AppSettings::makeOptions());
}

LumenstationApp::~LumenstationApp()
{
    mainWindow.reset();
}

void LumenstationApp::initialise (const juce::String& commandLine)
{
    int repairResult = 0;

    if (runDriverRepairSwitch (commandLine, repairResult))
    {
        setApplicationReturnValue (repairResult);
        quit();
        return;
    }

    // What the command line held and the program did not take is told on the terminal, as an
    // unknown emulated device is.
    const auto options = StartupOptions::parse (commandLine);
    for (const auto& problem : options.problems)
        std::cerr << problem << std::endl;

    connectToDisplay();
    // With no display the framework can't place a window (and would crash trying).
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cerr << "Lumenstation needs a graphical display; none was found." << std::endl;
        setApplicationReturnValue (2);
        quit();
        return;
    }

    // A settings file that is damaged, or could harm the framework's XML reader, is set aside
    // before that reader sees it: the framework takes a damaged file for an empty one and would
    // overwrite it at the next save. What was done is told on the terminal now and in the log once
    // the main component has made it (the log's start banner must come first), as a program
    // started from a desktop launcher has no terminal.
    const auto settingsNotice = AppSettings::setAsideUnsafeFile (applicationProperties.getStorageParameters().getDefaultFile())
                                    .getErrorMessage();
    if (settingsNotice.isNotEmpty())
        std::cerr << settingsNotice << std::endl;

    auto* settings = applicationProperties.getUserSettings();
    // Without it the windows under a closed one may keep its picture.
    windowEventWatch = std::make_unique<WindowEventQueueWatch>();
    // The system's request to end the program (SIGTERM, Ctrl+C) quits it as File > Quit does,
    // from before the main window shows: a request that comes while it is built is taken after.
    quitSignalWatch = std::make_unique<QuitSignalWatch> ([]
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    });
    mainWindow = std::make_unique<MainWindow> (getApplicationName(), settings, options);

    if (settingsNotice.isNotEmpty())
        juce::Logger::writeToLog (settingsNotice);

    if (options.quitAfterMs > 0)
        juce::Timer::callAfterDelay (options.quitAfterMs, []
        {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
}

void LumenstationApp::shutdown()
{
    if (mainWindow == nullptr)
        return; // repair mode or no display: nothing was opened, nothing is stored

    // SIGTERM and SIGINT only note a quit until the window places are stored and the settings
    // saved: a log-out's SIGTERM that comes while the program closes must not end it first.
    if (auto* settings = applicationProperties.getUserSettings())
        AppSettings::storeMainWindowSize (*settings, mainWindow->getWidth(), mainWindow->getHeight());

    mainWindow.reset();
    windowEventWatch.reset();
    applicationProperties.saveIfNeeded();
    quitSignalWatch.reset();
}

void LumenstationApp::systemRequestedQuit()
{
    // Every quit that does not come through the windows' own events passes here: a signal
    // (SIGTERM, SIGINT), --quit-after-ms, the retry of a quit, an update's hand-over. The loop
    // runs its timers and takes the windows' events in no set order, so the server's notice of a
    // resize it made just before may not be taken yet: it is taken first, while the windows and
    // their modal state are as they were when the server sent it, so that the sizes stored at the
    // shutdown are the ones the server shows.
    WindowEventQueueWatch::takeEventsSentSoFar();

    // The retrier comes in addition to the quit request: if the loop still runs
    // when it fires, the request is made again.
    AsyncQuitRetrier::cancelModalComponentsAndArm();
    quit();
}

} // namespace Lumenstation
