#include "QuitSignalWatch.h"

#include <atomic>
#include <csignal>

namespace Lumenstation
{

namespace
{
    // The signal that asked to quit (0: none yet), written by the handler and read on the message
    // thread; a handler may touch nothing else, and only an atomic that never takes a lock.
    std::atomic<int> quitSignal { 0 };
    static_assert (std::atomic<int>::is_always_lock_free, "a signal handler needs a lock-free flag");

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
    const int signalNumber = quitSignal.load();
    if (signalNumber == 0)
        return;

    stopTimer();
    juce::Logger::writeToLog (juce::String ("QuitSignalWatch::timerCallback : ") + nameOf (signalNumber)
                              + " asked the program to quit");
    if (onQuitAsked)
        onQuitAsked();
}

} // namespace Lumenstation
