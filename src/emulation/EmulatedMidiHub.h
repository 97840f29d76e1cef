#pragma once

#include "platform/MidiPortLayer.h"
#include "EmulatedDevice.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Lumenstation
{

/** A port layer whose ports belong to emulated devices.

    The hub owns its devices and one worker thread. Messages the program sends
    are handed to the device on that thread, and the devices' answers reach the
    program's input callbacks from it too (the callback's MidiInput argument
    is null: there is no framework port behind an emulated one).

    Every delay of its devices (late answers, restarts, reconnects, restores,
    reports at intervals) is counted on the hub's clock. That is real time
    unless a test drives the clock by hand: then a delayed job waits until the
    test has moved the clock past its due time, however slow the machine, so
    the delays count on the same clock as the ticks the test gives the program.

    Ports must be closed before the hub is destroyed; a port that outlives it
    anyway does nothing. */
class EmulatedMidiHub : public MidiPortLayer,
                        private juce::Thread
{
public:
    EmulatedMidiHub();
    ~EmulatedMidiHub() override;

    /** Adds a device; the hub owns it for the rest of its life. */
    EmulatedDevice& addDevice (std::unique_ptr<EmulatedDevice> device);

    template <typename DeviceType, typename... Args>
    DeviceType& add (Args&&... args)
    {
        auto device = std::make_unique<DeviceType> (std::forward<Args> (args)...);
        auto& ref = *device;
        addDevice (std::move (device));
        return ref;
    }

    int getNumDevices() const;
    EmulatedDevice* getDevice (int index) const;

    /** Unplugs every plugged device and plugs it back in after the delay. */
    void restartAllPorts (int replugDelayMs);

    /** Waits until the worker has nothing due or running; false on time-out.
        Work scheduled for later than the time-out counts as pending. */
    bool waitUntilIdle (int timeoutMs = 2000);
    /** Waits until no job runs and none is due within horizonMs (work scheduled further ahead,
        such as a replug after a long reconnect delay, is left); false on time-out. */
    bool waitUntilNothingDueWithin (int horizonMs, int timeoutMs = 2000);

    /** From now on the hub's clock stands still until advanceClock moves it: a job is due once
        the clock passed its time. Work due at once (what the program sends, undelayed answers)
        still runs as soon as it is posted. */
    void driveClockByHand();
    bool isClockDrivenByHand() const noexcept { return drivenByHand.load(); }
    /** Moves a clock driven by hand on by ms, stopping at the due time of each job on the way
        (and of jobs those post) until every job due by the end has run; false when the jobs were
        not done within timeoutMs of real time. */
    bool advanceClock (int ms, int timeoutMs = 2000);
    /** The hub's clock in milliseconds. */
    double nowMs() const;

    /** True when called on the hub's worker thread. */
    bool isWorkerThread() const noexcept;

    /** While this file exists, every device's answers are held back, and once it is gone they
        reach the program in the order they were given (the file is looked at every 50 ms while
        answers wait). A script that drives the program from outside uses it to put a step of
        its own between a request and its answer, whatever the speed of the machine. A file
        that holds text names the first bytes of an answer in hex ("f0 00 20 32 01 4f 10"):
        answers then pass until the first one that begins with those bytes, which is held with
        every answer after it while the file exists, so that a script stops the device's work at
        a step of its choosing, however fast the program gets there. Text that is not such bytes
        is logged and holds every answer. A default File: off. */
    void setHoldFile (const juce::File& file);
    /** The answers waiting for the hold file to go. */
    int getNumHeldAnswers() const;

    //==============================================================================
    juce::Array<juce::MidiDeviceInfo> getInputs() override;
    juce::Array<juce::MidiDeviceInfo> getOutputs() override;
    std::unique_ptr<InputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) override;
    std::unique_ptr<OutputPort> openOutput (const juce::String& identifier) override;

private:
    friend class EmulatedDevice;
    class HubInputPort;
    class HubOutputPort;

    void post (int delayMs, std::function<void()> job);
    void deliverToProgram (EmulatedDevice& device, const juce::MidiMessage& message, int generation);
    void deliverNow (EmulatedDevice& device, const juce::MidiMessage& message, int generation);
    void releaseWhenHoldFileGoes();
    EmulatedDevice* findPluggedDevice (const juce::String& identifier) const;
    juce::Array<juce::MidiDeviceInfo> listPorts() const;
    void run() override;

    mutable juce::CriticalSection devicesLock;
    std::vector<std::unique_ptr<EmulatedDevice>> devices;

    // Held while calling the program's input callbacks and while ports open,
    // start, stop or close, so a stopped port gets no further calls.
    juce::CriticalSection portsLock;
    juce::Array<HubInputPort*> inputPorts;
    juce::Array<HubOutputPort*> outputPorts;

    struct HeldAnswer
    {
        EmulatedDevice* device;
        juce::MidiMessage message;
        int generation;
    };

    /** Whether an answer given now waits for the hold file to go: called with holdLock held. */
    bool holdsAnswer (const juce::MidiMessage& message);

    mutable juce::CriticalSection holdLock;
    juce::File holdFile;
    std::vector<HeldAnswer> heldAnswers;   // touched on the worker thread, counted from others
    bool holdBegun = false;                // an answer that the hold file's bytes begin was held

    mutable juce::CriticalSection queueLock;
    std::multimap<double, std::function<void()>> queue;
    std::atomic<bool> drivenByHand { false };
    double handClockMs = 0;   // guarded by queueLock
    std::atomic<bool> jobRunning { false };
    juce::WaitableEvent wakeUp;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmulatedMidiHub)
};

} // namespace Lumenstation
