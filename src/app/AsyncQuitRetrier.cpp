/*
 * Cancels open modal components and repeats the quit request 500 ms later, from a one-shot timer
 * object that deletes itself.
 */
#include "AsyncQuitRetrier.h"

namespace Lumenstation
{

AsyncQuitRetrier::AsyncQuitRetrier()
{
    startTimer (500);
}

bool AsyncQuitRetrier::cancelModalComponentsAndArm()
{
    if (! juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        return false;

    new AsyncQuitRetrier(); // owns itself
    return true;
}

void AsyncQuitRetrier::timerCallback()
{
    stopTimer();
    // Goes before the request, which may arm a new retrier; nothing below touches a member.
    delete this;

    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

} // namespace Lumenstation
