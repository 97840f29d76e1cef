#pragma once

#include "LightDevice.h"
#include "LightOutput.h"
#include "LightScheduler.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace Lumenstation
{
class AppEnvironment;

namespace Brisel
{

/** What every chain and operation of one effect shares. Writers keep bpm in 20..999 and each
    macro in 1..100; nothing here checks them. */
struct LightParams
{
    int bpm = 120;
    std::array<int, 4> macros { 1, 1, 1, 1 };
    LightScheduler* scheduler = nullptr;
    std::function<void()> clearAll;
    std::function<LightOutput* (int)> outputAt;
};

/** One chain of operations fed by pad input; what it emits goes to the scheduler. */
class Track
{
public:
    Track (LightParams* params, LightOutput* output, const juce::String& name);
    ~Track();

    /** An enabled track runs the signal (destined for its output when it has none) through its
        chain. */
    void receiveSignal (Signal s);
    void onChainOutput (SignalList list);

    std::unique_ptr<Chain> chain;
    bool enabled = true;
    juce::String name;
    LightParams* params;
    LightOutput* output;

private:
    LightScheduler* scheduler;

    JUCE_DECLARE_NON_COPYABLE (Track)
};

/** One light effect: its scheduler, shared parameters, the hardware output and the tracks. */
class Project
{
public:
    /** sender may be null (nothing is sent); without a clock the message thread's timer runs. */
    explicit Project (AppEnvironment* sender, std::unique_ptr<LightClock> clock = nullptr);
    ~Project();

    Track* addTrack (const juce::String& name);
    /** Resets every track's chain, clears the hardware pads and sends them dark at once. */
    void clearAll();

    /** A pad press or release from the device or a preview picture: one grey signal (velocity / 2
        within 1..63 on a press, black on a release) for every enabled track, in track order. A
        position outside 0..100 becomes 11. */
    void handlePadInput (int pad, bool on, int velocity);

    LightScheduler scheduler;
    LightParams params;
    LightOutput output;
    std::vector<std::unique_ptr<Track>> tracks;

    JUCE_DECLARE_NON_COPYABLE (Project)
};

/** The grey level of a pad press of this velocity; 0 for a release. */
int padInputLevel (bool on, int velocity) noexcept;

/** Feeds a note or controller message of the device into the project as a pad press or release;
    false (and nothing done) for any other message. */
bool handleDevicePadMessage (Project& project, const juce::MidiMessage& message);

} // namespace Brisel
} // namespace Lumenstation
