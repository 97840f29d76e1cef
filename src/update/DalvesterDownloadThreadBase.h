#pragma once

#include "UpdateServiceTypes.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace Lumenstation
{

/** What the two download-and-install threads share: a worker thread at the highest priority
    with a progress window (a progress bar and a cancel button, 10 s for a cancel to take
    effect), or without a window when windows are off the desktop; the "Installation Failed"
    box; and the posted completion action. Subclasses call launch() at the end of their
    constructor and stopWorker() first thing in their destructor. */
class DalvesterDownloadThreadBase : public DownloadProgress
{
public:
    ~DalvesterDownloadThreadBase() override;

    bool shouldStop() override;
    void setProgress (double proportion) override;
    void setStatusMessage (const juce::String& text) override;

    /** As the progress window's cancel button does. */
    void cancel();
    bool isRunning() const;
    double getProgress() const { return progress; }

    static constexpr int cancellingTimeoutMs = 10000;

protected:
    explicit DalvesterDownloadThreadBase (const juce::String& title);

    void launch();
    void stopWorker();
    virtual void run() = 0;

    /** Posts the warning box "Installation Failed" with the failure's text. */
    static void postFailure (const juce::Result& result);

private:
    class WindowedWorker;
    class PlainWorker;

    juce::String title;
    std::unique_ptr<juce::Thread> worker;
    std::atomic<double> progress { -1.0 };
};

} // namespace Lumenstation
