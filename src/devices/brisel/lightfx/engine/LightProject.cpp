/*
 * Carries pad presses and releases through the tracks' chains to the scheduler. One signal is
 * built per input and each enabled track's chain gets its own copy; what a chain emits returns
 * through onChainOutput() and waits in the scheduler's queue until its next pass applies it to the
 * screen. Tracks point into the project's params and output, so they must be gone before those
 * are.
 */
#include "LightProject.h"
#include "devices/brisel/BriselProtocol.h"

namespace Lumenstation
{
namespace Brisel
{

Track::Track (LightParams* p, LightOutput* o, const juce::String& trackName)
    : chain (std::make_unique<Chain>()), name (trackName), params (p), output (o),
      scheduler (p != nullptr ? p->scheduler : nullptr)
{
    jassert (scheduler != nullptr);
    chain->owner = this;
    chain->params = params;
    chain->onOutput = [this] (SignalList l) { onChainOutput (std::move (l)); };
    chain->rewire();
}

Track::~Track()
{
    name = {};
    // The chain is declared first and would otherwise be destroyed last; ending it here keeps the
    // track's other members alive meanwhile.
    chain.reset();
}

void Track::receiveSignal (Signal s)
{
    if (! enabled)
        return;
    if (s.output == nullptr)
        s.output = output;
    s.hasPad = true;
    chain->receive (SignalList (std::move (s)));
}

void Track::onChainOutput (SignalList list)
{
    if (scheduler != nullptr)
        scheduler->queue (std::move (list));
}

//==============================================================================
Project::Project (AppEnvironment* sender, std::unique_ptr<LightClock> clock)
    : scheduler (std::move (clock)), output (sender, &scheduler)
{
    params.scheduler = &scheduler;
    params.clearAll = [this] { clearAll(); };
    params.outputAt = [this] (int) { return &output; };
}

Project::~Project()
{
    // Chains end while the shared callbacks can still be called.
    tracks.clear();
    params.clearAll = nullptr;
    params.outputAt = nullptr;
}

Track* Project::addTrack (const juce::String& name)
{
    // The tracks are held by pointer, so the returned address survives later additions; the
    // project keeps ownership.
    tracks.push_back (std::make_unique<Track> (&params, &output, name));
    return tracks.back().get();
}

void Project::clearAll()
{
    for (size_t i = 0; i < tracks.size(); ++i)
        tracks[i]->chain->receive (SignalList::makeReset());
    output.screen.clearAll();
}

int padInputLevel (bool on, int velocity) noexcept
{
    // The lower bound keeps a soft press from turning black, which would read as a release:
    // velocity 1 gives 1, 100 gives 50, 127 gives 63.
    return on ? juce::jlimit (1, 63, velocity / 2) : 0;
}

void Project::handlePadInput (int pad, bool on, int velocity)
{
    const int level = padInputLevel (on, velocity);
    // The unsigned cast turns negative positions into huge numbers, so one comparison catches both
    // ends.
    Signal s (&output, (unsigned) pad <= 100u ? (std::uint8_t) pad : (std::uint8_t) 11, Color (level, level, level));
    s.macros = params.macros;

    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i]->enabled)
            tracks[i]->chain->receive (SignalList (s));
}

bool handleDevicePadMessage (Project& project, const juce::MidiMessage& message)
{
    BriselPadInput input;
    if (! briselPadInputFromMidi (message, input))
        return false;
    project.handlePadInput (input.key, input.pressed, input.value);
    return true;
}

} // namespace Brisel
} // namespace Lumenstation
