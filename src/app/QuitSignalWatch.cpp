#include "QuitSignalWatch.h"

#include <csignal>

namespace Lumenstation
{

namespace
{
    // The signal that asked to quit (0: none yet). A handler may touch nothing else.
    volatile std::sig_atomic_t quitSignal = 0;

    using Handler = void (*) (int);
    Handler previousTerm = SIG_DFL;
    Handler previousInt = SIG_DFL;

    extern "C" void noteQuitSignal (int signalNumber)
    {
        quitSignal = signalNumber;
        // The next one takes the system's action; signal() may be called from a handler.
        std::signal (SIGTERM, SIG_DFL);
        std::signal (SIGINT, SIG_DFL);
    }

    const char* nameOf (int signalNumber)
    {
        return signalNumber == SIGTERM ? "SIGTERM" : signalNumber == SIGINT ? "SIGINT" : "a signal";
    }
}

QuitSignalWatch::QuitSignalWatch (std::function<void()> callback)
    : onQuitAsked (std::move (callback))
{
    quitSignal = 0;
    previousTerm = std::signal (SIGTERM, noteQuitSignal);
    previousInt = std::signal (SIGINT, noteQuitSignal);
    startTimer (100);
}

QuitSignalWatch::~QuitSignalWatch()
{
    stopTimer();
    std::signal (SIGTERM, previousTerm == SIG_ERR ? SIG_DFL : previousTerm);
    std::signal (SIGINT, previousInt == SIG_ERR ? SIG_DFL : previousInt);
}

void QuitSignalWatch::timerCallback()
{
    const int signalNumber = quitSignal;
    if (signalNumber == 0)
        return;

    stopTimer();
    juce::Logger::writeToLog (juce::String ("QuitSignalWatch::timerCallback : ") + nameOf (signalNumber)
                              + " asked the program to quit");
    if (onQuitAsked)
        onQuitAsked();
}

} // namespace Lumenstation
