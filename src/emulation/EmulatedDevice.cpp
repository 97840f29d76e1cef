/*
 * Plays the part of a MIDI instrument that can be made to fail in chosen ways. A message from the
 * program is logged, shown to the observer, counted towards an unplug and then handed to
 * handleMessage; answers go through send, which queues them on the hub. Each time the ports go or
 * are replugged the generation rises, which makes messages and reconnects from before out of date.
 * identityLock guards the names and logLock the message logs and the observer, while the switches
 * are atomics that can be set from another thread.
 */
#include "EmulatedDevice.h"
#include "EmulatedMidiHub.h"

namespace Lumenstation
{

EmulatedDevice::EmulatedDevice (const juce::String& portName, const juce::String& portIdentifier)
    : appName (portName), appIdentifier (portIdentifier)
{
}

EmulatedDevice::~EmulatedDevice() = default;

juce::String EmulatedDevice::getPortName() const
{
    const juce::ScopedLock sl (identityLock);
    return inBootloader && bootName.isNotEmpty() ? bootName : appName;
}

juce::String EmulatedDevice::getPortIdentifier() const
{
    const juce::ScopedLock sl (identityLock);
    return inBootloader && bootIdentifier.isNotEmpty() ? bootIdentifier : appIdentifier;
}

void EmulatedDevice::setBootloaderIdentity (const juce::String& portName, const juce::String& portIdentifier)
{
    const juce::ScopedLock sl (identityLock);
    bootName = portName;
    bootIdentifier = portIdentifier;
}

void EmulatedDevice::unplug()
{
    plugged = false;
    ++generation;
}

void EmulatedDevice::replug()
{
    // Raised before the device shows as plugged, so whoever sees it plugged also sees the new
    // generation, and ports opened earlier stay dead.
    ++generation;
    plugged = true;
}

void EmulatedDevice::setBootloaderModeInPlace (bool shouldBeInBootloader)
{
    afterAnswers ([this, shouldBeInBootloader]
    {
        if (inBootloader.exchange (shouldBeInBootloader) != shouldBeInBootloader)
            modeChanged();
    });
}

void EmulatedDevice::afterAnswers (std::function<void()> change)
{
    // A device restarts after the answers it gave before: a device that answers late, restarting
    // as it handles a message, restarts as late, so those answers still reach the program.
    const int delay = answerDelayMs;
    if (delay > 0 && hub != nullptr && hub->isWorkerThread())
        hub->post (delay, std::move (change));
    else
        change();
}

bool EmulatedDevice::schedule (int delayMs, std::function<void()> job)
{
    if (hub == nullptr)
        return false;

    hub->post (delayMs, std::move (job));
    return true;
}

void EmulatedDevice::enterBootloader() { afterAnswers ([this] { switchMode (true); }); }
void EmulatedDevice::leaveBootloader() { afterAnswers ([this] { switchMode (false); }); }

void EmulatedDevice::switchMode (bool toBootloader)
{
    restartPorts (toBootloader, false);
}

void EmulatedDevice::answerUpdateEnd (const std::function<void()>& answer, std::function<void()> ownRestart)
{
    if (unplugAtUpdateEnd)
    {
        // Nothing is answered and ownRestart does not run, so the device stays away until it is
        // replugged.
        unplug();
        return;
    }

    answer();

    if (! restartAtOnce)
    {
        if (ownRestart)
            ownRestart();
        return;
    }

    // Queued behind the answer, which goes out after the same delay.
    if (! schedule (answerDelayMs, [this] { restartPorts (false, true); }))
        restartPorts (false, true);
}

void EmulatedDevice::restartPorts (bool toBootloader, bool evenInThatMode)
{
    bool changed = false;
    {
        const juce::ScopedLock sl (identityLock);
        changed = inBootloader != toBootloader;
        // A second enterBootloader() leaves the ports alone, while the restart after an update
        // passes evenInThatMode and drops them even if the device is already in normal mode.
        if (! changed && ! evenInThatMode)
            return;

        plugged = false;
        ++generation;
        inBootloader = toBootloader;
    }

    // Runs while the ports are still gone, so a family has set up its new mode before the program
    // can reach it again.
    if (changed)
        modeChanged();

    const int reconnectDelay = reconnectDelayMs;
    if (hub != nullptr && reconnectDelay > 0)
    {
        // Any unplug or replug during the wait cancels this reconnect: if the restart made the
        // generation 5, an unplug makes it 6, and the job then leaves the device unplugged.
        const int expected = generation;
        hub->post (reconnectDelay, [this, expected] { if (generation == expected) replug(); });
    }
    else
    {
        plugged = true;
    }
}

//==============================================================================
void EmulatedDevice::sendRealtime (uint8_t statusByte)
{
    jassert (statusByte >= 0xF8);
    send (juce::MidiMessage (statusByte));
}

juce::MidiMessage EmulatedDevice::applyLengthError (const juce::MidiMessage& message) const
{
    const int delta = lengthError;
    if (delta == 0 || ! message.isSysEx())
        return message;

    auto body = sysExBody (message);
    // Of 10 data bytes, -3 leaves 7 and 2 gives 12, the last two zero; dropping more bytes than
    // there are leaves an empty body.
    if (delta < 0)
        body.resize ((size_t) juce::jmax (0, (int) body.size() + delta));
    else
        body.insert (body.end(), (size_t) delta, 0);

    return makeSysEx (body);
}

void EmulatedDevice::send (const juce::MidiMessage& message)
{
    if (hub == nullptr || silent || ! plugged)
        return;

    const auto out = applyLengthError (message);
    // Taken as the device answers, not when the delay is over, so an answer carries the generation
    // it was given in.
    const int gen = generation;
    const int delay = answerDelayMs;

    std::vector<juce::MidiMessage> toSend;
    // Clock and active sensing messages are not themselves preceded by the extra pair.
    if (interleaveRealtime && ! message.isMidiClock() && ! message.isActiveSense())
    {
        toSend.push_back (juce::MidiMessage::midiClock());
        toSend.push_back (juce::MidiMessage (0xfe));
    }
    toSend.push_back (out);

    {
        const juce::ScopedLock sl (logLock);
        // Logged as it is queued, before the delay, and without the interleaved pair.
        sent.push_back (out);
    }

    // All get the same delay and are posted in order, the answer last.
    for (auto& m : toSend)
        hub->post (delay, [this, m, gen] { hub->deliverToProgram (*this, m, gen); });
}

void EmulatedDevice::whenReceived (std::function<void (const juce::MidiMessage&)> observer)
{
    const juce::ScopedLock sl (logLock);
    receivedObserver = std::move (observer);
}

void EmulatedDevice::receiveFromProgram (const juce::MidiMessage& message, int portGeneration)
{
    // A message sent through a port opened before the last unplug or restart is dropped without
    // being logged.
    if (portGeneration != generation || ! plugged)
        return;

    std::function<void (const juce::MidiMessage&)> observer;
    {
        const juce::ScopedLock sl (logLock);
        received.push_back (message);
        // Copied so that it runs outside the lock: it may then replace itself, or wait for another
        // thread that reads the logs.
        observer = receivedObserver;
    }

    if (observer)
        observer (message);

    // Set to 3, the device handles two messages; the third is logged and observed, but the device
    // unplugs before handling it. At 0 the count is off and stays at 0.
    if (unplugCountdown > 0 && --unplugCountdown == 0)
    {
        unplug();
        return;
    }

    handleMessage (message);
}

//==============================================================================
std::vector<juce::MidiMessage> EmulatedDevice::getReceivedMessages() const
{
    const juce::ScopedLock sl (logLock);
    return received;
}

std::vector<juce::MidiMessage> EmulatedDevice::getSentMessages() const
{
    const juce::ScopedLock sl (logLock);
    return sent;
}

int EmulatedDevice::getNumReceived() const
{
    const juce::ScopedLock sl (logLock);
    return (int) received.size();
}

void EmulatedDevice::clearMessageLog()
{
    const juce::ScopedLock sl (logLock);
    received.clear();
    sent.clear();
}

std::vector<uint8_t> EmulatedDevice::sysExBody (const juce::MidiMessage& message)
{
    if (! message.isSysEx())
        return {};

    const auto* data = message.getSysExData();
    const int size = message.getSysExDataSize();
    if (data == nullptr || size <= 0)
        return {};

    return std::vector<uint8_t> (data, data + size);
}

juce::MidiMessage EmulatedDevice::makeSysEx (const std::vector<uint8_t>& body)
{
    // An empty vector's data() may be null, so a real byte is pointed to with a size of 0, which
    // gives just F0 F7.
    static const uint8_t none = 0;
    return juce::MidiMessage::createSysExMessage (body.empty() ? &none : body.data(), (int) body.size());
}

} // namespace Lumenstation
