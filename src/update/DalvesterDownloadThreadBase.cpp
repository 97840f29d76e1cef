/*
 * Runs a subclass's run() on a worker thread and gives it one interface for progress, status text
 * and cancelling, with or without a window. Both worker kinds forward to the owner and are held as
 * a plain juce::Thread, so the stop logic is shared and the window calls find their target by a
 * cast.
 */
#include "DalvesterDownloadThreadBase.h"
#include "UpdateEnvironment.h"
#include "platform/DesktopWindows.h"

namespace Lumenstation
{

class DalvesterDownloadThreadBase::WindowedWorker : public juce::ThreadWithProgressWindow
{
public:
    WindowedWorker (DalvesterDownloadThreadBase& o, const juce::String& windowTitle)
        : juce::ThreadWithProgressWindow (windowTitle, true, true, cancellingTimeoutMs, {}, nullptr), owner (o) {}

    void run() override { owner.run(); }

private:
    DalvesterDownloadThreadBase& owner;
};

class DalvesterDownloadThreadBase::PlainWorker : public juce::Thread
{
public:
    PlainWorker (DalvesterDownloadThreadBase& o, const juce::String& name) : juce::Thread (name), owner (o) {}

    void run() override { owner.run(); }

private:
    DalvesterDownloadThreadBase& owner;
};

DalvesterDownloadThreadBase::DalvesterDownloadThreadBase (const juce::String& t) : title (t)
{
}

DalvesterDownloadThreadBase::~DalvesterDownloadThreadBase()
{
    // A last resort: by now the subclass part is gone, so its own destructor must already have
    // stopped the worker.
    stopWorker();
}

void DalvesterDownloadThreadBase::launch()
{
    // The worker is stored before it starts: the thread reads it through shouldStop().
    if (UpdateEnvironment::windowsOnDesktop())
    {
        // The typed pointer is kept because worker is a juce::Thread, which has no progress window
        // to launch.
        auto* windowed = new WindowedWorker (*this, title);
        worker.reset (windowed);
        launchWithProgressWindow (*windowed, juce::Thread::Priority::highest);
    }
    else
    {
        worker = std::make_unique<PlainWorker> (*this, title);
        worker->startThread (juce::Thread::Priority::highest);
    }
}

// Signals the thread and waits up to the timeout. The worker object stays in place, so a late
// shouldStop() still finds it.
void DalvesterDownloadThreadBase::stopWorker()
{
    if (worker != nullptr)
        worker->stopThread (cancellingTimeoutMs);
}

bool DalvesterDownloadThreadBase::shouldStop()
{
    // With no worker there is nothing to continue, so the answer is to stop.
    return worker == nullptr || worker->threadShouldExit();
}

void DalvesterDownloadThreadBase::setProgress (double proportion)
{
    // Stored for getProgress() in both modes; a negative value makes the window's bar show
    // activity without a proportion.
    progress = proportion;

    if (auto* windowed = dynamic_cast<WindowedWorker*> (worker.get()))
        windowed->setProgress (proportion);
}

void DalvesterDownloadThreadBase::setStatusMessage (const juce::String& text)
{
    if (auto* windowed = dynamic_cast<WindowedWorker*> (worker.get()))
        windowed->setStatusMessage (text);
}

void DalvesterDownloadThreadBase::cancel()
{
    // Sets the exit flag without waiting; run() ends when it next asks shouldStop().
    if (worker != nullptr)
        worker->signalThreadShouldExit();
}

bool DalvesterDownloadThreadBase::isRunning() const
{
    return worker != nullptr && worker->isThreadRunning();
}

void DalvesterDownloadThreadBase::postFailure (const juce::Result& result)
{
    UpdateEnvironment::postMessageBox (DialogLayer::Icon::warning, "Installation Failed", result.getErrorMessage());
}

} // namespace Lumenstation
