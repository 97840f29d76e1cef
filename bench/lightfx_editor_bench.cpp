// The light-effect page's editor costs, headless on the message thread; prints figures, asserts
// nothing.
//   bench_lightfx_editor [rebuilds] [seconds]
// Strip rebuild: the selected track's chain holds 50 operations (the catalogue's kinds in turn);
// the page rebuilds its strip (every operation's framed entry and panel) as after any structural
// edit: milliseconds per rebuild (median, worst). Activity: every operation of that chain reports
// activity four times a second, so all 50 dots flash and fade at once, for some seconds of
// running message loop: CPU time of the message thread as a share of the wall time, once with the
// fade timers and repaint requests alone and once with the page repainted per timer step within
// the dots' areas (standing in for the window's repaint, which needs a display). The headless message loop polls
// (a short sleep between empty turns), so the same loop is first measured with the driver running
// but no activity reported, and the dots' own share is the difference.

#include "devices/brisel/lightfx/engine/OperationCatalogue.h"
#include "devices/brisel/lightfx/ui/BriselLightEffects.h"
#include "devices/brisel/lightfx/ui/DeviceControl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace Lumenstation;
using Clock = std::chrono::steady_clock;

namespace
{
constexpr int chainLength = 50;

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

double elapsedMs (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

void fillChain (BriselLightEffects& page)
{
    const auto& kinds = Brisel::operationKinds();
    for (int i = 0; i < chainLength; ++i)
        Brisel::insertNewDevice (page.selectedChain(), i, kinds[(size_t) i % kinds.size()].displayName);
}

void benchRebuild (BriselLightEffects& page, int rebuilds)
{
    std::vector<double> ms;
    for (int i = 0; i < rebuilds; ++i)
    {
        const auto start = Clock::now();
        page.refreshChainView();
        ms.push_back (elapsedMs (start));
    }
    std::sort (ms.begin(), ms.end());
    std::printf ("strip rebuild, %d operations: median %.2f ms, worst %.2f ms over %d rebuilds (%zu entries shown)\n",
                 chainLength, ms[ms.size() / 2], ms.back(), rebuilds, page.chainContent.controls.size());
}

/** Reports activity on every operation of the chain four times a second; optionally paints each
    entry that is fading at the dots' own 30 Hz. */
struct ActivityDriver : juce::Timer
{
    ActivityDriver (BriselLightEffects& p, bool flash, bool paint) : page (p), flashing (flash), painting (paint) { startTimerHz (30); }

    void timerCallback() override
    {
        if (flashing && ++ticks % 8 == 1)
            for (auto& device : page.selectedChain()->devices)
                if (device->onActivity)
                    device->onActivity();

        if (! painting)
            return;
        // As the window does once per frame: repaint the page within the union of what the
        // entries marked dirty (their dots' areas), into a backing image kept between frames.
        juce::RectangleList<int> dirty;
        for (auto& control : page.chainContent.controls)
            if (control->activity > 0.0f)
                dirty.add (page.getLocalArea (control.get(), control->activityArea()));
        dirty.clipTo (page.getLocalBounds());
        if (dirty.isEmpty())
            return;
        if (! canvas.isValid())
            canvas = juce::Image (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
        juce::Graphics g (canvas);
        g.reduceClipRegion (dirty);
        page.paintEntireComponent (g, true);
        ++painted;
    }

    juce::Image canvas;
    BriselLightEffects& page;
    bool flashing, painting;
    long ticks = 0, painted = 0;
};

/** Message-thread CPU as a share of the wall time, in per cent. */
double benchActivity (BriselLightEffects& page, double seconds, bool flash, bool paint, double baseline)
{
    ActivityDriver driver (page, flash, paint);
    const auto cpuStart = threadCpuSeconds();
    const auto wallStart = Clock::now();
    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));
    const double wall = elapsedMs (wallStart) / 1000.0;
    const double cpu = threadCpuSeconds() - cpuStart;
    driver.stopTimer();

    const double share = 100.0 * cpu / wall;
    if (! flash)
        std::printf ("message loop alone (the driver's timer, no activity): %.3f %% CPU\n", share);
    else
        std::printf ("%d activity dots flashing%s: message thread %.3f %% CPU, %.3f %% above the loop alone (%.1f ms CPU in %.2f s)%s\n",
                     chainLength, paint ? ", page repainted within the dots" : ", timers and repaint requests", share, share - baseline,
                     cpu * 1000.0, wall,
                     paint ? juce::String::formatted (", %ld page repaints", driver.painted).toRawUTF8() : "");
    return share;
}
} // namespace

int main (int argc, char* argv[])
{
    const int rebuilds = argc > 1 ? std::max (1, std::atoi (argv[1])) : 20;
    const double seconds = argc > 2 ? std::max (0.5, std::atof (argv[2])) : 3.0;

    juce::ScopedJuceInitialiser_GUI gui;
    {
        BriselLightEffects page (nullptr, nullptr, std::make_unique<Brisel::ManualLightClock>());
        page.setSize (1200, 700);
        fillChain (page);
        page.refreshChainView();   // the first build creates the fonts and caches
        benchRebuild (page, rebuilds);
        const double baseline = benchActivity (page, seconds, false, false, 0.0);
        benchActivity (page, seconds, true, false, baseline);
        benchActivity (page, seconds, true, true, baseline);
    }
    juce::DeletedAtShutdown::deleteAll();
    return 0;
}
