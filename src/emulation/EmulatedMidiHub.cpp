/*
 * Plays the part of the system's MIDI ports for a set of emulated devices and runs their timed
 * work on one worker thread. A message the program sends becomes a job in a queue sorted by due
 * time, which hands it to the device; an answer passes through deliverToProgram, where a hold file
 * can keep it back, and reaches the callbacks of the device's started input ports. Ports and
 * answers carry the device's generation, so those from before a change of identity go dead.
 * Separate locks guard the devices, the open ports, the queue and the held answers. The queue's
 * clock is real time until driveClockByHand, after which advanceClock moves it.
 */
#include "EmulatedMidiHub.h"
#include "platform/BoundedFile.h"

#include <algorithm>

namespace Lumenstation
{

//==============================================================================
class EmulatedMidiHub::HubInputPort : public MidiPortLayer::InputPort
{
public:
    // Opens stopped: the callback gets nothing until start(). Device and callback are kept by
    // reference, so both must outlive the port's use of them.
    HubInputPort (EmulatedMidiHub& h, EmulatedDevice& d, juce::MidiInputCallback& cb)
        : hub (&h), device (d), callback (cb), generation (d.getGeneration()),
          info (d.getPortName(), d.getPortIdentifier())
    {
        const juce::ScopedLock sl (h.portsLock);
        h.inputPorts.add (this);
    }

    ~HubInputPort() override
    {
        if (hub != nullptr)
        {
            const juce::ScopedLock sl (hub->portsLock);
            started = false;
            hub->inputPorts.removeFirstMatchingValue (this);
        }
    }

    void start() override { setStarted (true); }
    void stop() override  { setStarted (false); }
    juce::MidiDeviceInfo getDeviceInfo() const override { return info; }

    // Set to null by the hub's destructor when the port outlives the hub; the port's methods check
    // it before they touch the hub or the device.
    EmulatedMidiHub* hub;
    EmulatedDevice& device;
    juce::MidiInputCallback& callback;
    // The device's generation at opening. deliverNow compares it, so a port opened before the
    // device changed identity stays silent afterwards and has to be opened again.
    const int generation;
    const juce::MidiDeviceInfo info;
    bool started = false; // guarded by the hub's portsLock

private:
    void setStarted (bool shouldRun)
    {
        if (hub == nullptr)
            return;

        // Taking the lock waits for a callback in progress, so after stop()
        // returns the program gets no further calls.
        const juce::ScopedLock sl (hub->portsLock);
        started = shouldRun;
    }
};

class EmulatedMidiHub::HubOutputPort : public MidiPortLayer::OutputPort
{
public:
    HubOutputPort (EmulatedMidiHub& h, EmulatedDevice& d)
        : hub (&h), device (d), generation (d.getGeneration()),
          info (d.getPortName(), d.getPortIdentifier())
    {
        const juce::ScopedLock sl (h.portsLock);
        h.outputPorts.add (this);
    }

    ~HubOutputPort() override
    {
        if (hub != nullptr)
        {
            const juce::ScopedLock sl (hub->portsLock);
            hub->outputPorts.removeFirstMatchingValue (this);
        }
    }

    void sendMessageNow (const juce::MidiMessage& message) override
    {
        // A port whose device was unplugged or changed identity since it was
        // opened is dead, as a real one would be.
        if (hub == nullptr || ! device.isPlugged() || device.getGeneration() != generation)
            return;

        auto* d = &device;
        const auto gen = generation;
        // The device gets the message on the worker thread, not in the caller's. The job holds its
        // own copy of the message and the generation it was sent under, since the device may
        // change before the job runs.
        hub->post (0, [d, message, gen] { d->receiveFromProgram (message, gen); });
    }

    juce::MidiDeviceInfo getDeviceInfo() const override { return info; }

    EmulatedMidiHub* hub;
    EmulatedDevice& device;
    const int generation;
    const juce::MidiDeviceInfo info;
};

//==============================================================================
EmulatedMidiHub::EmulatedMidiHub() : juce::Thread ("EmulatedMidiHub")
{
    startThread();
}

// The order matters: the worker stops first, so that no job runs during the rest; then ports still
// open are cut off, and the queue is emptied before the devices go, because its jobs hold plain
// pointers to them.
EmulatedMidiHub::~EmulatedMidiHub()
{
    signalThreadShouldExit();
    // The worker may be asleep with no time limit, so the exit flag alone would not be noticed.
    wakeUp.signal();
    stopThread (4000);

    {
        const juce::ScopedLock sl (portsLock);
        for (auto* p : inputPorts)  { p->started = false; p->hub = nullptr; }
        for (auto* p : outputPorts) p->hub = nullptr;
        inputPorts.clear();
        outputPorts.clear();
    }

    {
        const juce::ScopedLock sl (queueLock);
        queue.clear();
    }

    const juce::ScopedLock sl (devicesLock);
    devices.clear();
}

EmulatedDevice& EmulatedMidiHub::addDevice (std::unique_ptr<EmulatedDevice> device)
{
    jassert (device != nullptr);
    // Attached before it enters the list, so other threads can't find a device there that has no
    // hub yet.
    device->attach (this);
    auto& added = *device;
    {
        const juce::ScopedLock sl (devicesLock);
        devices.push_back (std::move (device));
    }
    // Called after devicesLock is released. The reference is still good because moving the
    // unique_ptr into the list doesn't move the device itself.
    added.attached();
    return added;
}

int EmulatedMidiHub::getNumDevices() const
{
    const juce::ScopedLock sl (devicesLock);
    return (int) devices.size();
}

EmulatedDevice* EmulatedMidiHub::getDevice (int index) const
{
    const juce::ScopedLock sl (devicesLock);
    return juce::isPositiveAndBelow (index, (int) devices.size()) ? devices[(size_t) index].get() : nullptr;
}

// Devices that were already unplugged are left out, so the restart doesn't bring them back.
void EmulatedMidiHub::restartAllPorts (int replugDelayMs)
{
    std::vector<EmulatedDevice*> unplugged;
    {
        const juce::ScopedLock sl (devicesLock);
        for (auto& d : devices)
            if (d->isPlugged())
                unplugged.push_back (d.get());
    }

    for (auto* d : unplugged)
        d->unplug();

    // The delay counts on the hub's clock: when that is driven by hand, the ports stay away until
    // advanceClock has passed it.
    post (replugDelayMs, [unplugged] { for (auto* d : unplugged) d->replug(); });
}

// Waits for an empty queue, jobs due later included. With the clock driven by hand such a job
// doesn't run by itself, so this then ends in the timeout.
bool EmulatedMidiHub::waitUntilIdle (int timeoutMs)
{
    return waitUntilNothingDueWithin (-1, timeoutMs);
}

// A negative horizon asks for an empty queue; otherwise jobs due after now + horizonMs are
// ignored, so 0 waits just for what is due already. False on timeout.
bool EmulatedMidiHub::waitUntilNothingDueWithin (int horizonMs, int timeoutMs)
{
    if (isWorkerThread())
        return false; // a job can't wait for itself

    // The timeout runs in real time even when the hub's clock is driven by hand, or it would never
    // end.
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    for (;;)
    {
        {
            const juce::ScopedLock sl (queueLock);
            const bool nothingDue = queue.empty()
                || (horizonMs >= 0 && queue.begin()->first > nowMs() + horizonMs);
            // run() sets jobRunning under the same lock as it takes the job off the queue, so a
            // job can't be missed between the two.
            if (nothingDue && ! jobRunning)
                return true;
        }

        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return false;

        juce::Thread::sleep (1);
    }
}

void EmulatedMidiHub::driveClockByHand()
{
    const juce::ScopedLock sl (queueLock);
    if (! drivenByHand)
    {
        // Starts from the present real time, so jobs already queued keep due times on the same
        // scale. A second call changes nothing.
        handClockMs = juce::Time::getMillisecondCounterHiRes();
        drivenByHand = true;
    }
}

double EmulatedMidiHub::nowMs() const
{
    // Also called with queueLock already held, by post() and run(); this relies on the lock being
    // re-entrant.
    const juce::ScopedLock sl (queueLock);
    return drivenByHand ? handClockMs : juce::Time::getMillisecondCounterHiRes();
}

// Example: at 1000 with a job due at 1050, advancing by 100 stops at 1050 and runs it. If it posts
// one with a delay of 30, the next stop is 1080; a delay of 100 gives 1150, past the target, and
// stays queued while the clock ends at 1100. The timeout applies to each wait, and after a timeout
// the clock stays where it had got to.
bool EmulatedMidiHub::advanceClock (int ms, int timeoutMs)
{
    jassert (drivenByHand);
    double target = 0;
    {
        const juce::ScopedLock sl (queueLock);
        target = handClockMs + juce::jmax (0, ms);
    }

    // One due time at a time: a job that runs on the way may post another one that is due
    // before the end, which then runs at its own time too.
    for (;;)
    {
        if (! waitUntilNothingDueWithin (0, timeoutMs))
            return false;

        const juce::ScopedLock sl (queueLock);
        if (queue.empty() || queue.begin()->first > target)
        {
            handClockMs = target;
            return true;
        }
        // An overdue job must not turn the clock back.
        handClockMs = juce::jmax (handClockMs, queue.begin()->first);
        wakeUp.signal();
    }
}

bool EmulatedMidiHub::isWorkerThread() const noexcept
{
    return juce::Thread::getCurrentThreadId() == getThreadId();
}

//==============================================================================
juce::Array<juce::MidiDeviceInfo> EmulatedMidiHub::listPorts() const
{
    juce::Array<juce::MidiDeviceInfo> result;
    const juce::ScopedLock sl (devicesLock);
    for (auto& d : devices)
        if (d->isPlugged())
            result.add ({ d->getPortName(), d->getPortIdentifier() });
    return result;
}

juce::Array<juce::MidiDeviceInfo> EmulatedMidiHub::getInputs()  { return listPorts(); }
juce::Array<juce::MidiDeviceInfo> EmulatedMidiHub::getOutputs() { return listPorts(); }

// With two plugged devices of the same identifier the one added first wins, which is why
// identifiers need to be unique.
EmulatedDevice* EmulatedMidiHub::findPluggedDevice (const juce::String& identifier) const
{
    const juce::ScopedLock sl (devicesLock);
    for (auto& d : devices)
        if (d->isPlugged() && d->getPortIdentifier() == identifier)
            return d.get();
    return nullptr;
}

std::unique_ptr<MidiPortLayer::InputPort> EmulatedMidiHub::openInput (const juce::String& identifier,
                                                                      juce::MidiInputCallback* callback)
{
    auto* device = findPluggedDevice (identifier);
    if (device == nullptr || callback == nullptr || device->isBusy())
        return nullptr;

    return std::make_unique<HubInputPort> (*this, *device, *callback);
}

std::unique_ptr<MidiPortLayer::OutputPort> EmulatedMidiHub::openOutput (const juce::String& identifier)
{
    auto* device = findPluggedDevice (identifier);
    if (device == nullptr || device->isBusy())
        return nullptr;

    return std::make_unique<HubOutputPort> (*this, *device);
}

//==============================================================================
void EmulatedMidiHub::post (int delayMs, std::function<void()> job)
{
    {
        const juce::ScopedLock sl (queueLock);
        queue.emplace (nowMs() + juce::jmax (0, delayMs), std::move (job));
    }
    // Wakes the worker even if it sleeps towards another job, as the new one may be due sooner.
    wakeUp.signal();
}

// An empty File turns holding off; answers already held then go out at the next check.
void EmulatedMidiHub::setHoldFile (const juce::File& file)
{
    const juce::ScopedLock sl (holdLock);
    holdFile = file;
}

int EmulatedMidiHub::getNumHeldAnswers() const
{
    const juce::ScopedLock sl (holdLock);
    return (int) heldAnswers.size();
}

void EmulatedMidiHub::deliverToProgram (EmulatedDevice& device, const juce::MidiMessage& message, int generation)
{
    {
        const juce::ScopedLock sl (holdLock);
        // An answer behind held ones waits with them, so that the order stays.
        if (! heldAnswers.empty() || holdsAnswer (message))
        {
            // The generation is kept with the answer, so if the device changes identity during the
            // hold, deliverNow drops it on release.
            heldAnswers.push_back ({ &device, message, generation });
            if (heldAnswers.size() == 1)
            {
                juce::Logger::writeToLog ("EmulatedMidiHub::deliverToProgram : answers held while "
                                          + holdFile.getFullPathName() + " exists");
                // Just the first held answer starts the check, which then repeats itself every 50
                // ms of the hub's clock. post() takes queueLock inside holdLock, so code holding
                // queueLock must not take holdLock.
                post (50, [this] { releaseWhenHoldFileGoes(); });
            }
            return;
        }
    }

    deliverNow (device, message, generation);
}

// Call with holdLock held. Once a hold has begun it covers each later answer until the file goes;
// before that the file is read anew for each answer. With the text "F0 00 20", holding starts at
// the first answer that begins with those three bytes.
bool EmulatedMidiHub::holdsAnswer (const juce::MidiMessage& message)
{
    if (holdFile == juce::File() || ! holdFile.existsAsFile())
    {
        holdBegun = false;
        return false;
    }
    if (holdBegun)
        return true;

    // The file's text: nothing (hold every answer), or the first bytes of the answer to hold from.
    juce::MemoryBlock text;
    const auto loaded = loadBoundedFile (holdFile, 1024, text);
    juce::StringArray tokens;
    tokens.addTokens (text.toString(), " \t\r\n", {});
    tokens.removeEmptyStrings();
    if (! loaded.wasOk() || tokens.isEmpty())
    {
        if (! loaded.wasOk())
            juce::Logger::writeToLog ("EmulatedMidiHub::holdsAnswer : the hold file can't be read (" + loaded.getErrorMessage()
                                      + "); every answer is held");
        holdBegun = true;
        return true;
    }

    std::vector<juce::uint8> prefix;
    for (const auto& token : tokens)
    {
        if (token.length() != 2 || ! token.containsOnly ("0123456789abcdefABCDEF"))
        {
            juce::Logger::writeToLog ("EmulatedMidiHub::holdsAnswer : the hold file's text is not bytes in hex (\""
                                      + token + "\"); every answer is held");
            holdBegun = true;
            return true;
        }
        prefix.push_back ((juce::uint8) token.getHexValue32());
    }

    const auto* data = message.getRawData();
    // The size is compared first, so that an answer shorter than the prefix isn't read past its
    // end.
    holdBegun = (size_t) message.getRawDataSize() >= prefix.size()
                && std::equal (prefix.begin(), prefix.end(), data);
    return holdBegun;
}

void EmulatedMidiHub::releaseWhenHoldFileGoes()
{
    std::vector<HeldAnswer> released;
    {
        const juce::ScopedLock sl (holdLock);
        if (holdFile != juce::File() && holdFile.existsAsFile())
        {
            post (50, [this] { releaseWhenHoldFileGoes(); });
            return;
        }
        // Taken out under the lock but delivered after it is released, so the program's callbacks
        // don't run with holdLock held.
        released.swap (heldAnswers);
        holdBegun = false;
    }

    juce::Logger::writeToLog ("EmulatedMidiHub::releaseWhenHoldFileGoes : " + juce::String ((int) released.size())
                              + " held answers released");
    for (auto& answer : released)
        deliverNow (*answer.device, answer.message, answer.generation);
}

void EmulatedMidiHub::deliverNow (EmulatedDevice& device, const juce::MidiMessage& message, int generation)
{
    if (! device.isPlugged() || device.getGeneration() != generation)
        return;

    auto stamped = message;
    // In seconds of real time, as JUCE stamps incoming messages, even when the hub's clock is
    // driven by hand.
    stamped.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);

    // Held during the callbacks, which is what lets stop() wait for them. A callback must
    // therefore not wait for another thread that is starting, stopping, opening or closing a port.
    const juce::ScopedLock sl (portsLock);
    // The callback gets a null source, so it can't tell devices apart by that pointer.
    for (auto* port : inputPorts)
        if (&port->device == &device && port->started && port->generation == generation)
            port->callback.handleIncomingMidiMessage (nullptr, stamped);
}

void EmulatedMidiHub::run()
{
    while (! threadShouldExit())
    {
        std::function<void()> job;
        int waitMs = -1;   // nothing queued: sleep until a job is posted or the hub stops

        {
            const juce::ScopedLock sl (queueLock);
            if (! queue.empty())
            {
                auto first = queue.begin();
                const auto now = nowMs();
                if (first->first <= now)
                {
                    job = std::move (first->second);
                    queue.erase (first);
                    jobRunning = true;
                }
                else if (! drivenByHand)
                {
                    // Rounded up so the worker doesn't wake just before the due time: 12.3 ms left
                    // gives 13, 0.2 gives 1. By hand, waitMs stays -1 and advanceClock does the
                    // waking.
                    waitMs = juce::jlimit (1, 60000, (int) std::ceil (first->first - now));
                }
            }
        }

        if (job)
        {
            // Run without queueLock, so the job can post others and other threads aren't held up.
            // What it posts is queued before jobRunning clears, so waiters see it.
            job();
            jobRunning = false;
        }
        else
        {
            wakeUp.wait (waitMs);
        }
    }
}

} // namespace Lumenstation
