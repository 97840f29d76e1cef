/*
 * Plays frame animations as lists of pad signals, driven by timers. process reduces the incoming
 * signals to triggers, stops the current playback where the mode asks for it, and has play send
 * the first frame and arm a timer; onFrameTimer then sends the changes between frames and returns
 * the next due time, or -1 to end. Stopping a playback means dropping it from playing (Poly) or
 * current (the other modes): its timer notices through isRunning when it next fires.
 */
#include "PatternOperation.h"
#include "CopyOperation.h"

namespace Lumenstation
{
namespace Brisel
{

Pattern::Pattern() : Device ("pattern", "Pattern"), frames (1)
{
}

Pattern::Pattern (int repeatCount, double gateFactor, double pinchFactor, bool twoSided, std::vector<Frame> frameList,
                  int playMode, bool keepLast, int root, bool wrapAround)
    : Device ("pattern", "Pattern"), repeats (repeatCount), gate (gateFactor), pinch (pinchFactor), bilateral (twoSided),
      frames (std::move (frameList)), mode (playMode), infinite (keepLast), rootKey (root), wrap (wrapAround)
{
    // Frame numbers are taken modulo the frame count, so there must be at least one frame.
    if (frames.empty())
        frames.emplace_back();
}

// The copy gets the settings but none of the running playbacks.
std::unique_ptr<Device> Pattern::clone() const
{
    return withFlagsOf (std::make_unique<Pattern> (repeats, gate, pinch, bilateral, frames, mode, infinite, rootKey, wrap));
}

// Armed timers find their playback gone and end; pads that are lit are not switched off here.
void Pattern::reset()
{
    playing.clear();
    current.reset();
}

double Pattern::frameLength (int k) const
{
    // k runs on through the repeats and is folded back: with 3 frames, k = 4 means frame 1.
    return frames[(size_t) (k % (int) frames.size())].duration.toMilliseconds (bpm());
}

// Three frames of 100 ms, 2 repeats and a gate of 0.5 give 2 * 300 * 0.5 = 300 ms.
double Pattern::totalLength() const
{
    double sum = 0.0;
    for (size_t k = 0; k < frames.size(); ++k)
        sum += frameLength ((int) k);
    return passes() * sum * gate;
}

double Pattern::warpTime (double x) const
{
    return applyFadeCurve (x, totalLength(), pinch, bilateral);
}

// Moves step to the end of frame k and returns that moment as an absolute time. nominalTime is the
// unwarped time since the start, and just the warped length of this frame is added to
// scheduledTime, which began as a clock time.
double Pattern::nextStepTime (int k, Step& step) const
{
    const double d = frameLength (k) * gate;
    step.nominalTime += d;
    step.scheduledTime += warpTime (step.nominalTime) - warpTime (step.nominalTime - d);
    return step.scheduledTime;
}

// Without a root key a position stays as drawn. Otherwise it shifts by trigger minus root:
// position 55, trigger 12 and root 55 give column 5 + 2 - 5 = 2 and row 5 + 1 - 5 = 1, pad 12.
bool Pattern::placePosition (int i, int e, int& target) const noexcept
{
    if (rootKey < 0)
    {
        target = i;
        return true;
    }
    int column = i % 10 + e % 10 - rootKey % 10;
    int row = i / 10 + e / 10 - rootKey / 10;
    if (wrap)
    {
        // The 10 is added first because % keeps a negative sign: column -3 becomes 7.
        column = (column + 10) % 10;
        row = (row + 10) % 10;
    }
    if (column >= 0 && column <= 9 && row >= 0 && row <= 9)
        target = 10 * row + column;
    else if (row == -1 && (column == 4 || column == 5))
        target = 100;
    else
        return false;
    return true;
}

void Pattern::emitFrame (Signals& out, int k, const PlayingState& s, bool on) const
{
    const auto& frame = frames[(size_t) (k % (int) frames.size())];
    for (int i = 0; i < numPads; ++i)
    {
        int target = 0;
        // Unlit pads are skipped, so switching a frame off touches just the pads it had lit.
        if (frame.colors[(size_t) i].isLit() && placePosition (i, s.trigger.pad, target))
            out.push_back (s.trigger.withPad (target, on ? frame.colors[(size_t) i] : black));
    }
}

void Pattern::emitFrameChange (Signals& out, int k, const PlayingState& s) const
{
    const int n = (int) frames.size();
    const auto& now = frames[(size_t) (k % n)];
    // Adding n makes frame 0 compare with the last frame, the one on display when a repeat begins.
    // A single-frame pattern thus sends nothing between repeats.
    const auto& before = frames[(size_t) ((k + n - 1) % n)];
    for (int i = 0; i < numPads; ++i)
    {
        int target = 0;
        if (now.colors[(size_t) i] != before.colors[(size_t) i] && placePosition (i, s.trigger.pad, target))
            out.push_back (s.trigger.withPad (target, now.colors[(size_t) i]));
    }
}

bool Pattern::isRunning (const std::shared_ptr<PlayingState>& s) const
{
    return mode == poly ? playing.count (s) != 0 : current == s;
}

void Pattern::process (SignalList list)
{
    if (frames.empty())
        return;

    Signals out;
    const Signal* lastPress = nullptr;
    std::vector<const Signal*> presses;
    std::vector<bool> pressed;
    for (auto& s : list.signals)
    {
        // The lit state must be read before the colour is overwritten.
        pressed.push_back (s.color.isLit());
        s.color = fullWhite;
        s.hasPad = false;
    }

    const int n = (int) frames.size();
    for (size_t i = 0; i < list.signals.size(); ++i)
    {
        // Mono stops on a press, Loop on a release as well.
        const bool stops = (mode == mono && pressed[i]) || mode == loop;
        if (stops && current != nullptr)
        {
            // Switches off the frame on display, unless infinite is set and it is already the
            // last: with 4 frames, count 3 is not below 4 - 1.
            if (current->count < passes() * n - (infinite ? 1 : 0))
                emitFrame (out, current->count, *current, false);
            current.reset();
        }
        if (pressed[i])
        {
            presses.push_back (&list.signals[i]);
            lastPress = &list.signals[i];
        }
    }

    if (mode == poly)
        for (auto* p : presses)
            play (*p, out);
    else if (lastPress != nullptr)
        play (*lastPress, out);

    invokeOutput (SignalList (std::move (out)));
}

void Pattern::play (const Signal& trigger, Signals& out)
{
    auto state = std::make_shared<PlayingState>();
    state->trigger = trigger;
    if (mode == poly)
        playing.insert (state);
    else
        current = state;

    // The first frame joins the caller's list, so process sends it along with any switching off.
    emitFrame (out, 0, *state, true);
    Step step { state, now(), 0.0 };
    const double first = nextStepTime (0, step);
    scheduleRepeating (first, [this, step]() mutable { return onFrameTimer (step); });
}

double Pattern::onFrameTimer (Step& step)
{
    auto& state = step.state;
    if (! isRunning (state) || frames.empty())
        return -1.0;

    const int n = (int) frames.size();
    state->count += 1;
    Signals out;

    // Three frames played twice run through counts 0 to 5; the sixth firing ends the playback.
    if (state->count < n * passes())
    {
        emitFrameChange (out, state->count, *state);
        invokeOutput (SignalList (std::move (out)));
        return nextStepTime (state->count, step);
    }

    // A loop whose pass takes no time (a zero gate or lengths from a file) would restart at once
    // for ever; it ends like a finished playback instead.
    if (mode == loop && totalLength() >= 1.0)
    {
        if (infinite)
            emitFrame (out, 0, *state, true);
        else
            emitFrameChange (out, 0, *state);
        invokeOutput (SignalList (std::move (out)));
        state->count = 0;
        // A new pass is timed from now, with the curve followed from its beginning again.
        step.scheduledTime = now();
        step.nominalTime = 0.0;
        return nextStepTime (0, step);
    }

    if (! infinite)
    {
        // count is one past the last frame here.
        emitFrame (out, state->count - 1, *state, false);
        invokeOutput (SignalList (std::move (out)));
    }
    if (mode == poly)
        playing.erase (state);
    else if (current == state)
        current.reset();
    return -1.0;
}

} // namespace Brisel
} // namespace Lumenstation
