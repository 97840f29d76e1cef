/*
 * Turns a click on the close button into a quit request for the whole application; the window is
 * not deleted here.
 */
#include "AppMainWindow.h"

namespace Lumenstation
{

void AppMainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}

} // namespace Lumenstation
