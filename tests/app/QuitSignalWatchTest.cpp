/*
 * Raises real signals in the test's own process and checks who takes them while a QuitSignalWatch
 * lives and after its scope ends. A handler installed beforehand records what reaches it, and the
 * request to quit is awaited by pumping the message loop.
 */
#include <gtest/gtest.h>
#include "app/QuitSignalWatch.h"
#include "support/HangBound.h"

#include <csignal>
#include <signal.h>

using Lumenstation::QuitSignalWatch;

namespace
{
    volatile std::sig_atomic_t seenByOwnHandler = 0;
    extern "C" void ownHandler (int signalNumber) { seenByOwnHandler = signalNumber; }

    // Passing null as the new action makes sigaction only report the current one, so the check
    // changes nothing.
    bool takesDefaultAction (int signalNumber)
    {
        struct sigaction current {};
        ::sigaction (signalNumber, nullptr, &current);
        return current.sa_handler == SIG_DFL;
    }

    using LumenTest::pumpUntil;
}

// Either signal asks to quit once, on the message thread; the next one would end the program the
// system's way; and the handlers there were before the watch are back after it.
TEST (QuitSignalWatch, EitherSignalAsksToQuitOnceThenTheSystemsActionAndTheOldHandlersComeBack)
{
    for (const int signalNumber : { SIGTERM, SIGINT })
    {
        SCOPED_TRACE (signalNumber == SIGTERM ? "SIGTERM" : "SIGINT");
        const auto oldTerm = std::signal (SIGTERM, ownHandler);
        const auto oldInt = std::signal (SIGINT, ownHandler);
        // The previous round ends with its signal number in here, which would fail the check for 0
        // below.
        seenByOwnHandler = 0;

        int asked = 0;
        bool onMessageThread = false;
        {
            QuitSignalWatch watch ([&]
            {
                ++asked;
                onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            });

            std::raise (signalNumber);
            EXPECT_TRUE (pumpUntil ([&] { return asked > 0; })) << "the signal never asked to quit";
            EXPECT_TRUE (onMessageThread);
            EXPECT_EQ (seenByOwnHandler, 0) << "the signal reached the handler from before the watch";
            // Read rather than raised: a second signal under the default action would end the test
            // process.
            EXPECT_TRUE (takesDefaultAction (SIGTERM));
            EXPECT_TRUE (takesDefaultAction (SIGINT));

            // pumpUntil returns at the first request, so a duplicate needs this further time to
            // show up.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
            EXPECT_EQ (asked, 1);
        }

        std::raise (signalNumber);
        EXPECT_EQ (seenByOwnHandler, signalNumber) << "the handler from before the watch is not back";
        EXPECT_EQ (asked, 1);

        std::signal (SIGTERM, oldTerm);
        std::signal (SIGINT, oldInt);
    }
}
