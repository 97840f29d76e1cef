/*
 * Holds the process-wide switches of the update flows and the way they quit the program or show a
 * message. The flags are atomic and the quit request has a mutex, so they can be read and replaced
 * from different threads.
 */
#include "UpdateEnvironment.h"

#include <atomic>
#include <mutex>

namespace Lumenstation
{

namespace
{
    std::atomic<bool> onDesktop { true };
    std::atomic<bool> handOver { UpdateEnvironment::systemHandsOverPrograms };
    std::mutex quitLock;
    std::function<void()> quitRequest;
}

bool UpdateEnvironment::windowsOnDesktop()              { return onDesktop; }
void UpdateEnvironment::setWindowsOnDesktop (bool b)    { onDesktop = b; }

bool UpdateEnvironment::handsOverPrograms()             { return handOver; }
void UpdateEnvironment::setHandsOverPrograms (bool b)   { handOver = b; }

void UpdateEnvironment::setQuitRequest (std::function<void()> quit)
{
    std::lock_guard<std::mutex> l (quitLock);
    quitRequest = std::move (quit);
}

void UpdateEnvironment::requestQuit()
{
    // Copied under the lock but called outside it, so the request may itself call setQuitRequest
    // without a deadlock.
    std::function<void()> quit;
    {
        std::lock_guard<std::mutex> l (quitLock);
        quit = quitRequest;
    }

    // With no request set, the running application is asked instead; without an application
    // instance nothing happens.
    if (quit)
        quit();
    else if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

void UpdateEnvironment::postMessageBox (DialogLayer::Icon icon, const juce::String& title, const juce::String& text)
{
    // The texts are captured by value because the caller may have returned before the message
    // thread shows the box.
    juce::MessageManager::callAsync ([icon, title, text] { DialogLayer::get().showMessageBoxAsync (icon, title, text); });
}

} // namespace Lumenstation
