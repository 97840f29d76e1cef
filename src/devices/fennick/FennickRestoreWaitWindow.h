#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

namespace Lumenstation
{

/** The "Waiting" window shown while the device restores its factory settings, with an endless
    progress bar. The device's acknowledgement closes it (its owner destroys it); so that a device
    that never answers cannot leave it open for good, it also offers "Cancel" and gives up after a
    time-out, both reported through onGiveUp. Without a display it shows no window and only
    keeps the time-out. Destroying it ends the window's modal state first. */
class FennickRestoreWaitWindow : private juce::Timer
{
public:
    FennickRestoreWaitWindow (int timeoutMs, std::function<void()> onGiveUp);
    ~FennickRestoreWaitWindow() override;

    bool isShowingWindow() const noexcept { return window != nullptr; }
    /** As the Cancel button: gives up waiting. */
    void cancel();

    static constexpr int defaultTimeoutMs = 30000;

private:
    void timerCallback() override;

    std::unique_ptr<juce::AlertWindow> window;
    double progress = -1.0;
    std::function<void()> onGiveUp;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};

} // namespace Lumenstation
