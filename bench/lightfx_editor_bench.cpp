// The light-effect page's editor costs, headless on the message thread; prints figures, asserts
// nothing.
//   bench_lightfx_editor [rebuilds] [seconds]
// Strip rebuild: the selected track's chain holds 50 operations (the catalogue's kinds in turn);
// the page rebuilds its strip (every operation's framed entry and panel) as after any structural
// edit: milliseconds per rebuild (median, worst). Activity: every operation of that chain reports
// activity four times a second, so all 50 dots flash and fade at once, for some seconds of
// running message loop: CPU time of the message thread as a share of the wall time, once with the
// fade timers and repaint requests alone and once with each fading entry painted per timer step
// (standing in for the window's repaint, which needs a display).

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
    ActivityDriver (BriselLightEffects& p, bool paint) : page (p), painting (paint) { startTimerHz (30); }

    void timerCallback() override
    {
        if (++ticks % 8 == 1)
            for (auto& device : page.selectedChain()->devices)
                if (device->onActivity)
                    device->onActivity();

        if (! painting)
            return;
        for (auto& control : page.chainContent.controls)
            if (control->activity > 0.0f && control->getWidth() > 0 && control->getHeight() > 0)
            {
                juce::Image image (juce::Image::ARGB, control->getWidth(), control->getHeight(), true);
                juce::Graphics g (image);
                control->paintEntireComponent (g, true);
                ++painted;
            }
    }

    BriselLightEffects& page;
    bool painting;
    long ticks = 0, painted = 0;
};

void benchActivity (BriselLightEffects& page, double seconds, bool paint)
{
    ActivityDriver driver (page, paint);
    const auto cpuStart = threadCpuSeconds();
    const auto wallStart = Clock::now();
    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) (seconds * 1000.0));
    const double wall = elapsedMs (wallStart) / 1000.0;
    const double cpu = threadCpuSeconds() - cpuStart;
    driver.stopTimer();

    std::printf ("%d activity dots flashing%s: message thread %.3f %% CPU (%.1f ms CPU in %.2f s)%s\n",
                 chainLength, paint ? ", entries painted" : ", timers and repaint requests", 100.0 * cpu / wall,
                 cpu * 1000.0, wall,
                 paint ? juce::String::formatted (", %ld entry paints", driver.painted).toRawUTF8() : "");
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
        benchActivity (page, seconds, false);
        benchActivity (page, seconds, true);
    }
    juce::DeletedAtShutdown::deleteAll();
    return 0;
}
