#pragma once

#include "QuentaParameters.h"
#include "devices/core/tasks/TaskRunner.h"
#include <memory>

namespace Lumenstation
{

class AppEnvironment;
class Device;

/** Reads the Quenta's settings into the parameter state or writes the state to the device, one
    parameter message per 20 ms step. A full pass first asks the device whether it runs its
    application or its bootloader; a group read of control-element settings skips that check and
    runs without a window.

    The steps run on a TaskRunner (one poll = one step, under the message-manager lock);
    handleReply and handleDeviceMode come from the message thread. */
class QuentaParamSync
{
public:
    static constexpr int stepMs = 20;
    /** Steps without an answer before a request is sent again (100 ms). */
    static constexpr int stepsPerResend = 5;
    static constexpr int maxResends = 3;

    /** windowedRunner runs full passes (with a progress window), silentRunner group reads. Both
        must outlive this object. */
    QuentaParamSync (AppEnvironment& sender, Device& device, Quenta::ParameterState& state,
                     TaskRunner& windowedRunner, TaskRunner& silentRunner);
    ~QuentaParamSync();

    /** A full pass; ignored (false) while one runs. */
    bool start (bool write, const juce::String& title);
    /** A silent read of count rows from first; ignored (false) while a pass runs. */
    bool readRange (Quenta::Parameter first, int count);
    /** Ends a running pass with status 15; nothing when none runs. */
    void cancel();

    /** An incoming parameter message; it advances a read waiting for that row. */
    void handleReply (int command, const juce::uint8* data, int n);
    /** The device mode of a bootloader-status answer (0 application, else bootloader). */
    void handleDeviceMode (int mode);

    bool isRunning() const noexcept        { return running; }
    bool isCheckingStatus() const noexcept { return running && phase == 0; }
    double getProgress() const noexcept    { return progress; }
    juce::String getStatusText() const     { return statusText; }
    /** Rows of the last pass that never answered. */
    int getNumSkipped() const noexcept     { return skipped; }

    /** One 20 ms step (the runner's poll). */
    void step();

private:
    class Stepper;

    void begin (bool write, std::vector<Quenta::Parameter> rows, bool withWindow, int startPhase, const juce::String& title);
    void checkDeviceMode();
    void sendRequest();
    void finish();
    void stop();
    void setDirectionFlag (bool value);
    void updateProgress();

    AppEnvironment& sender;
    Device& device;
    Quenta::ParameterState& state;
    TaskRunner& windowedRunner;
    TaskRunner& silentRunner;
    std::unique_ptr<TaskRunner::Task> task;

    std::vector<Quenta::Parameter> list;
    size_t position = 0;
    bool write = false, running = false, showProgress = true, waiting = false;
    int phase = 0, ticks = 0, resends = 0, skipped = 0;
    int pass = 0;   // numbers the passes, so a stepper acts only on its own
    int deviceMode = 255;
    double progress = 0.0;
    juce::String statusText;
};

} // namespace Lumenstation
