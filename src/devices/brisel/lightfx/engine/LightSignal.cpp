#include "LightSignal.h"
#include "devices/brisel/BriselProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    constexpr int storageSizes = 6;                          // 1, 2, 4, 8, 16 and 32 signals
    constexpr std::size_t keptBytesPerSize = 1u << 20;       // what a thread keeps of each size

    struct FreeBlock
    {
        FreeBlock* next;
    };

    /** The blocks a thread dropped, by size. The flag outlives the pool (it has no destructor),
        so storage dropped while the thread's objects are torn down after the pool goes back
        to the general allocator. */
    struct StoragePool
    {
        FreeBlock* free[storageSizes] {};
        std::size_t keptBytes[storageSizes] {};

        ~StoragePool();
    };

    thread_local bool poolGone = false;
    thread_local StoragePool pool;

    StoragePool::~StoragePool()
    {
        poolGone = true;
        for (auto* head : free)
            while (head != nullptr)
                ::operator delete (std::exchange (head, head->next));
    }

   #if defined (__SANITIZE_ADDRESS__)
    constexpr bool poolBlocks = false;
   #else
    constexpr bool poolBlocks = true;
   #endif

    /** The size class of a count of signals, or -1 where the count is not pooled: beyond the
        largest, or any count when blocks are not pooled. */
    int storageSize (std::size_t count) noexcept
    {
        if (! poolBlocks)
            return -1;
        for (int k = 0; k < storageSizes; ++k)
            if (count <= ((std::size_t) 1 << k))
                return k;
        return -1;
    }

    /** The bytes of a block of size class k (0 or more). */
    std::size_t blockBytes (int k) noexcept
    {
        return sizeof (Signal) << k;
    }
}

void* takeSignalStorage (std::size_t count)
{
    const int k = storageSize (count);
    if (k < 0)
        return ::operator new (count * sizeof (Signal));

    // A pooled size is always allocated whole: the block may be dropped on another thread,
    // whose pool hands it out again at that size.
    if (! poolGone)
        if (auto* block = pool.free[k])
        {
            pool.free[k] = block->next;
            pool.keptBytes[k] -= blockBytes (k);
            return block;
        }
    return ::operator new (blockBytes (k));
}

void dropSignalStorage (void* block, std::size_t count) noexcept
{
    const int k = storageSize (count);
    if (k < 0 || poolGone || pool.keptBytes[k] + blockBytes (k) > keptBytesPerSize)
    {
        ::operator delete (block);
        return;
    }
    auto* b = static_cast<FreeBlock*> (block);
    b->next = pool.free[k];
    pool.free[k] = b;
    pool.keptBytes[k] += blockBytes (k);
}

RouteStack::RouteStack (std::initializer_list<std::initializer_list<int>> routes)
{
    for (const auto& r : routes)
        push_back (r.begin(), r.size());
}

RouteStack& RouteStack::assignGrowing (const RouteStack& o)
{
    if (this == &o)
        return *this;
    if (o.used > capacity)
    {
        auto* grown = new int[o.used];
        release();
        spilled = grown;
        capacity = o.used;
    }
    std::copy (o.data(), o.data() + o.used, data());
    used = o.used;
    depth = o.depth;
    return *this;
}

void RouteStack::push_back (const int* indexes, size_t count)
{
    const size_t needed = (size_t) used + count + 1;
    if (needed > 0xffffffffu)
        throw std::length_error ("route stack too long");
    if (needed > capacity)
    {
        const auto grown = (std::uint32_t) std::min<size_t> (0xffffffffu, std::max<size_t> (needed, (size_t) capacity * 2));
        auto* bigger = new int[grown];
        std::copy (data(), data() + used, bigger);
        release();
        spilled = bigger;
        capacity = grown;
    }
    auto* d = data();
    std::copy (indexes, indexes + count, d + used);
    d[used + count] = (int) count;
    used += (std::uint32_t) count + 1;
    ++depth;
}

void RouteStack::pop_back() noexcept
{
    jassert (depth > 0);
    if (depth == 0)
        return;
    used -= (std::uint32_t) data()[used - 1] + 1;
    --depth;
}

RouteView RouteStack::back() const noexcept
{
    jassert (depth > 0);
    if (depth == 0)
        return {};
    const auto* d = data();
    const auto count = (std::uint32_t) d[used - 1];
    return { d + used - 1 - count, d + used - 1 };
}

bool RouteStack::operator== (const RouteStack& o) const noexcept
{
    return depth == o.depth && std::equal (data(), data() + used, o.data(), o.data() + o.used);
}

//==============================================================================
Signal Signal::withPad (int position) const
{
    Signal s (*this);
    s.hasPad = true;
    if ((unsigned) position <= 100u)
        s.pad = (std::uint8_t) position;
    return s;
}

Signal Signal::withPad (int position, Color colour) const
{
    auto s = withPad (position);
    s.color = colour;
    return s;
}

bool Signal::operator== (const Signal& o) const noexcept
{
    if (output != o.output)
        return false;
    if (hasPad && o.hasPad && pad != o.pad)
        return false;
    if (color != o.color || layer != o.layer || blending != o.blending)
        return false;
    for (size_t i = 0; i < macros.size(); ++i)   // element by element: no library call per compare
        if (macros[i] != o.macros[i])
            return false;
    if (routeStack.empty() || o.routeStack.empty())
        return routeStack.empty() == o.routeStack.empty();
    return routeStack.back() == o.routeStack.back();
}

std::uint64_t hashSignal (const Signal& s) noexcept
{
    // FNV-1a over the output pointer's eight bytes, least significant first.
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto pointer = (std::uint64_t) reinterpret_cast<std::uintptr_t> (s.output);
    for (int i = 0; i < 8; ++i)
    {
        h ^= (pointer >> (8 * i)) & 0xff;
        h *= 0x100000001b3ull;
    }

    // Then every compared field in a fixed order, each folded in with the golden-ratio step;
    // ints are sign-extended. The maps keep each node's hash beside it, so this runs once per
    // lookup and never for the nodes a lookup passes.
    const auto combine = [&h] (std::uint64_t v) noexcept { h ^= (h << 6) + v + 0x9e3779b97f4a7c15ull + (h >> 2); };
    const auto signedValue = [] (int v) noexcept { return (std::uint64_t) (std::int64_t) v; };

    if (s.hasPad)
        combine (s.pad);
    combine (((std::uint64_t) s.color.r << 16) | ((std::uint64_t) s.color.g << 8) | (std::uint64_t) s.color.b);
    combine (signedValue (s.layer));
    combine (signedValue (s.blending));
    for (int m : s.macros)
        combine (signedValue (m));
    if (! s.routeStack.empty())
        for (int v : s.routeStack.back())
            combine (signedValue (v));
    return h;
}

//==============================================================================
int nearestPaletteIndex (juce::Colour colour)
{
    double best = 1e18;
    int result = 0;
    for (int i = 0; i < 128; ++i)
    {
        const auto p = briselPaletteColour (i);
        const double dg = (double) colour.getGreen() - p.getGreen();
        const double dr = (double) colour.getRed() - p.getRed();
        const double db = (double) colour.getBlue() - p.getBlue();
        const double d = dg * dg + dr * dr + db * db;
        if (d < best)
        {
            best = d;
            result = i;
        }
    }
    return result;
}

const std::array<int, 128>& paletteDisplayOrder()
{
    static const std::array<int, 128> order = []
    {
        std::array<int, 128> o;
        std::iota (o.begin(), o.end(), 0);
        std::stable_sort (o.begin(), o.end(), [] (int ia, int ib)
        {
            const auto a = briselPaletteColour (ia), b = briselPaletteColour (ib);
            const bool greyA = a.getSaturation() < 0.15f, greyB = b.getSaturation() < 0.15f;
            if (greyA != greyB)
                return greyA;
            if (! greyA && a.getHue() != b.getHue())
                return a.getHue() < b.getHue();
            return a.getBrightness() < b.getBrightness();
        });
        return o;
    }();
    return order;
}

//==============================================================================
Hsv rgbToHsv (Color c) noexcept
{
    const double r = c.r / 63.0, g = c.g / 63.0, b = c.b / 63.0;
    const double mx = std::max ({ r, g, b }), mn = std::min ({ r, g, b }), d = mx - mn;

    Hsv out;
    out.value = mx;
    out.saturation = mx <= 0.0 ? 0.0 : d / mx;
    if (d <= 0.0)
        out.hue = 0.0;
    else if (mx == r)
        out.hue = 60.0 * ((g - b) / d + (b > g ? 6.0 : 0.0));
    else if (mx == g)
        out.hue = 60.0 * ((b - r) / d + 2.0);
    else
        out.hue = 60.0 * ((r - g) / d + 4.0);
    return out;
}

Color hsvToRgb (double hue, double saturation, double value) noexcept
{
    const double h = hue / 60.0;
    const double i = std::floor (h);
    int sector;
    if (std::abs (i) < 1e9)
        sector = (((int) i % 6) + 6) % 6;
    else
        sector = std::isfinite (i) ? (((int) std::fmod (i, 6.0)) + 6) % 6 : 0;
    const double f = h - i;
    const double v = value * 63.0;

    // Rounded half away from zero; the limits first, so that no value is out of int range.
    auto level = [] (double x)
    {
        if (! (x > 0.0))
            return 0;
        return x >= 63.0 ? 63 : (int) std::round (x);
    };
    const int top = level (v);
    const int p = level ((1.0 - saturation) * v);
    const int q = level ((1.0 - f * saturation) * v);
    const int t = level ((1.0 - (1.0 - f) * saturation) * v);

    switch (sector)
    {
        case 0:  return { top, t, p };
        case 1:  return { q, top, p };
        case 2:  return { p, top, t };
        case 3:  return { p, q, top };
        case 4:  return { t, p, top };
        default: return { top, p, q };
    }
}

} // namespace Brisel
} // namespace Lumenstation
