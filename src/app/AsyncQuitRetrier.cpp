#include "AsyncQuitRetrier.h"

namespace Lumenstation
{

AsyncQuitRetrier::AsyncQuitRetrier()
{
    startTimer (500);
}

void AsyncQuitRetrier::timerCallback()
{
    stopTimer();
    delete this;

    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

} // namespace Lumenstation
