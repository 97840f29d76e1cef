#pragma once

#include "VersionedTestSupport.h"
#include "devices/versioned/core/VersionedDevice.h"
#include "devices/versioned/threads/VersionedStepper.h"

namespace LumenTest
{

/** A device of one family with fake pages, whose answers a test scripts: each sent message may
    get one reply, delivered after the poll that sent it, as a device on a port would. */
template <typename Device, typename Imp>
struct ScriptedFamily
{
    ScriptedFamily (juce::String prefix = "id-")
    {
        imp = new ImpWithFakePages<Imp> (&env, prefix);
        device = std::make_unique<Device> (std::unique_ptr<Lumenstation::VersionedDeviceImp> (imp));
        device->getPage (0);
        device->getPage (1);
        env.responder = [this] (const juce::MidiMessage& m)
        {
            if (answer)
                if (auto reply = answer (dataOf (m)); ! reply.empty())
                {
                    std::vector<juce::uint8> bytes (reply.begin(), reply.end());
                    pending.push_back (juce::MidiMessage::createSysExMessage (bytes.data(), (int) bytes.size()));
                }
        };
    }

    /** Polls until the stepper ends or maxPolls ran, each poll one poll interval after the one
        before on clockMs, as the program's runner polls; with managerGivesUp, a status still
        waiting for an answer after a poll goes back to busy (the device manager's time-out).
        Returns the number of polls. */
    int run (Lumenstation::VersionedStepper& stepper, int maxPolls = 1000, bool managerGivesUp = false)
    {
        for (int polls = 1; polls <= maxPolls; ++polls)
        {
            if (polls > 1)
                clockMs += stepper.getPollInterval();
            const bool goesOn = stepper.pollAt (clockMs);
            progress.push_back (stepper.getProgress());
            if (afterPoll)
                afterPoll();    // sees the status the step left, before any reply
            for (auto& m : pending)
            {
                // The dispatcher hands bootloader-status answers to the implementation's own
                // threads; a stepper driven by the test gets them here.
                const auto d = dataOf (m);
                const int at = (int) Imp::frame().getHeaderSize();
                if ((int) d.size() == at + 2 && d[(size_t) at] == 0x74 && answerTo)
                    answerTo ((juce::uint8) d[(size_t) at + 1]);
                imp->processIncomingMidi (m);
            }
            pending.clear();

            if (managerGivesUp && device->getStatus() == Lumenstation::DeviceStatus::WAITING_ANSWER_OR_CONTINUE)
                device->setStatus (Lumenstation::DeviceStatus::DEVICE_BUSY);
            if (managerGivesUp && device->getStatus() == Lumenstation::DeviceStatus::BOOTLOADER_STATUS_REQUESTED)
                device->setStatus (Lumenstation::DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);

            if (! goesOn)
                return polls;
        }
        return maxPolls;
    }

    /** A reply in the family's frame: header, command, value bytes. */
    std::vector<int> reply (std::vector<int> body) const
    {
        const auto& f = Imp::frame();
        std::vector<int> r (f.getHeader(), f.getHeader() + f.getHeaderSize());
        r.insert (r.end(), body.begin(), body.end());
        return r;
    }

    RecordingAppEnvironment env;
    ImpWithFakePages<Imp>* imp = nullptr;
    std::unique_ptr<Device> device;
    std::function<std::vector<int> (const std::vector<int>&)> answer;
    std::vector<juce::MidiMessage> pending;
    std::function<void (juce::uint8)> answerTo;
    std::function<void()> afterPoll;
    /** The clock that run polls on, moved only by run: the time of the poll under way. */
    double clockMs = 0;
    std::vector<double> progress;
};

} // namespace LumenTest
