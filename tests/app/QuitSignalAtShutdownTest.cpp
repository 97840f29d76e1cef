#include <gtest/gtest.h>
#include "AppTestHome.h"
#include "app/LumenstationApp.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>

namespace
{
    // Set for the run of this test under a display, where it runs the program itself.
    constexpr const char* underDisplay = "LUMEN_QUIT_SIGNAL_AT_SHUTDOWN_RUN";

    /** Waits for the main window, gives it a size of its own and asks the program to quit as
        File > Quit does; a SIGTERM then comes while the shutdown deletes the main window, before
        the settings are saved. */
    struct QuitWithSignalAtShutdown : juce::Timer, juce::ComponentListener
    {
        void timerCallback() override
        {
            juce::TopLevelWindow* main = nullptr;
            for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
                if (auto* w = juce::TopLevelWindow::getTopLevelWindow (i); w->getName() == "Lumenstation" && w->isOnDesktop())
                    main = w;

            if (main == nullptr && ++waits < 1200)
                return;

            stopTimer();
            if (main == nullptr)
                ADD_FAILURE() << "the main window never came on screen";
            else
            {
                main->setSize (1000, 650);
                main->addComponentListener (this);
            }
            juce::JUCEApplicationBase::getInstance()->systemRequestedQuit();
        }

        void componentBeingDeleted (juce::Component&) override { std::raise (SIGTERM); }

        int waits = 0;
    };

    int runProgramWithSignalAtShutdown()
    {
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return new Lumenstation::LumenstationApp(); };
        QuitWithSignalAtShutdown driver;
        driver.startTimer (50);
        return juce::JUCEApplicationBase::main();
    }
}

// A log-out sends SIGTERM to every program, and it may come while this one is still closing: it
// only notes the quit, and the settings file holds the window places from before the shutdown.
TEST (QuitSignalAtShutdown, LeavesTheSettingsHoldingTheWindowPlaces)
{
    if (std::getenv (underDisplay) != nullptr)
    {
        EXPECT_EQ (runProgramWithSignalAtShutdown(), 0);
        return;
    }
    if (! juce::File ("/usr/bin/xvfb-run").existsAsFile())
        GTEST_SKIP() << "needs xvfb-run";

    // This test again, on a display of its own and in the temporary HOME; a random first server
    // number keeps parallel runs from racing for one display.
    AppTestHome home;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    const auto command = juce::String (underDisplay) + "=1 timeout -k 5 120 xvfb-run -a -n "
                         + juce::String (100 + juce::Random::getSystemRandom().nextInt (800))
                         + " -s '-screen 0 1280x800x24' '" + self
                         + "' --gtest_filter=QuitSignalAtShutdown.LeavesTheSettingsHoldingTheWindowPlaces";
    const int status = std::system (command.toRawUTF8());
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0)
        << "the program did not end by itself after its shutdown (status " << status << ")";

    const auto settings = openSettings();
    EXPECT_EQ (settings->getValue ("AppWidth"), "1000");
    EXPECT_EQ (settings->getValue ("AppHeigth"), "650");
    EXPECT_EQ (settings->getValue ("MidiMonitor_WIDTH"), "800");
}
