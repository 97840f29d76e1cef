#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace Lumenstation
{
namespace Brisel
{

class LightOutput;

/** A pad colour of the light engine: three 6-bit channels, 63 being full; black means off. */
struct Color
{
    std::uint8_t r = 63, g = 63, b = 63;

    Color() = default;
    constexpr Color (int red, int green, int blue) noexcept : r (clampChannel (red)), g (clampChannel (green)), b (clampChannel (blue)) {}

    static constexpr std::uint8_t clampChannel (int v) noexcept { return (std::uint8_t) (v < 0 ? 0 : (v > 63 ? 63 : v)); }

    bool isLit() const noexcept                      { return (r | g | b) != 0; }
    bool operator== (const Color& o) const noexcept  { return r == o.r && g == o.g && b == o.b; }
    bool operator!= (const Color& o) const noexcept  { return ! operator== (o); }

    /** The 8-bit value shown on screen: c * 255 / 63, rounded down. */
    static constexpr std::uint8_t toDisplay (int c) noexcept { return (std::uint8_t) (c * 255 / 63); }
    juce::Colour toDisplayColour() const { return juce::Colour (toDisplay (r), toDisplay (g), toDisplay (b)); }
};

inline constexpr Color black { 0, 0, 0 };
inline constexpr Color fullWhite { 63, 63, 63 };

/** Pad positions: row * 10 + column on a 10 x 10 grid, plus 100 outside it. */
constexpr int numPads = 101;

/** The top route of a RouteStack: the chain indexes, read only. */
struct RouteView
{
    const int* first = nullptr;
    const int* last = nullptr;

    const int* begin() const noexcept { return first; }
    const int* end() const noexcept   { return last; }
    size_t size() const noexcept      { return (size_t) (last - first); }
    bool operator== (const RouteView& o) const noexcept { return std::equal (first, last, o.first, o.last); }
    bool operator!= (const RouteView& o) const noexcept { return ! operator== (o); }
};

/** The routes a signal carries through containers that split signals: a stack of lists of chain
    indexes, the innermost container's on top. Stored flat, each route's indexes followed by
    their count; while they fit in four ints (a single route two levels deep) they stay inside
    the signal, so copying a routed signal allocates nothing. */
class RouteStack
{
public:
    RouteStack() noexcept {}
    RouteStack (std::initializer_list<std::initializer_list<int>> routes);
    RouteStack (const RouteStack& o) { *this = o; }
    RouteStack (RouteStack&& o) noexcept { *this = std::move (o); }
    ~RouteStack() { release(); }

    RouteStack& operator= (const RouteStack& o)
    {
        if (o.used <= capacity && this != &o)
        {
            // The common case, a stack that fits where this one is: no allocation.
            std::copy (o.data(), o.data() + o.used, data());
            used = o.used;
            depth = o.depth;
            return *this;
        }
        return assignGrowing (o);
    }
    RouteStack& operator= (RouteStack&& o) noexcept
    {
        if (this == &o)
            return *this;
        release();
        if (o.capacity > inlineCapacity)
        {
            spilled = o.spilled;
            capacity = o.capacity;
            o.capacity = inlineCapacity;
        }
        else
        {
            std::copy (o.local, o.local + o.used, local);
        }
        used = o.used;
        depth = o.depth;
        o.used = 0;
        o.depth = 0;
        return *this;
    }

    bool empty() const noexcept   { return depth == 0; }
    size_t size() const noexcept  { return depth; }
    void clear() noexcept         { used = 0; depth = 0; }

    void push_back (const int* indexes, size_t count);
    void push_back (const std::vector<int>& route) { push_back (route.data(), route.size()); }
    /** Removes the top route; the stack must not be empty. */
    void pop_back() noexcept;
    /** The top route; the stack must not be empty. */
    RouteView back() const noexcept;

    /** Equal stacks: the same routes at every level. */
    bool operator== (const RouteStack& o) const noexcept;
    bool operator!= (const RouteStack& o) const noexcept { return ! operator== (o); }

private:
    static constexpr std::uint32_t inlineCapacity = 4;

    const int* data() const noexcept { return capacity > inlineCapacity ? spilled : local; }
    int* data() noexcept             { return capacity > inlineCapacity ? spilled : local; }
    RouteStack& assignGrowing (const RouteStack& o);
    void release() noexcept
    {
        if (capacity > inlineCapacity)
        {
            delete[] spilled;
            capacity = inlineCapacity;
        }
    }

    union
    {
        int local[inlineCapacity];
        int* spilled;
    };
    std::uint32_t used = 0, capacity = inlineCapacity, depth = 0;
};

/** One light travelling down a chain. Everything is flat (routeStack keeps a short stack
    inside), so copying a signal does not allocate. */
struct Signal
{
    LightOutput* output = nullptr;
    Color color;
    int layer = 0;
    int blending = 0;                       // 0 Normal, 1 Screen, 2 Multiply, 3 Mask
    std::array<int, 4> macros { 1, 1, 1, 1 };
    RouteStack routeStack;
    bool hasPad = true;
    std::uint8_t pad = 11;
    int range = 200;

    Signal() = default;
    Signal (LightOutput* destination, std::uint8_t position, Color colour)
        : output (destination), color (colour), pad (position <= 100 ? position : (std::uint8_t) 11) {}

    /** A copy with hasPad set, moved to the position unless it is above 100, optionally recoloured. */
    Signal withPad (int position) const;
    Signal withPad (int position, Color colour) const;

    /** Equal signals: same output, pad (only when both carry one), colour, macros, layer,
        blending and top route entry. range takes no part. */
    bool operator== (const Signal& o) const noexcept;
    bool operator!= (const Signal& o) const noexcept { return ! operator== (o); }
};

/** Hash over the fields equality compares; stable within one run only (it mixes in the output
    pointer). The pad is mixed in whenever hasPad is set, so it agrees with equality only among
    signals that all carry their pad: per-signal maps must key by signalKey(). */
std::uint64_t hashSignal (const Signal& s) noexcept;

/** The key under which operations keep per-signal state: a copy with hasPad set, so that equal
    keys always hash alike. */
inline Signal signalKey (const Signal& s)
{
    Signal k (s);
    k.hasPad = true;
    return k;
}

/** The key of an operation that ignores colour: signalKey() with the colour fixed. */
inline Signal signalKey (const Signal& s, Color colour)
{
    Signal k (signalKey (s));
    k.color = colour;
    return k;
}

/** Hash of the per-signal maps. Deliberately not noexcept: the standard library then keeps
    each node's hash beside it, so a lookup compares stored hashes instead of hashing every
    node it passes again and comparing whole signals. */
struct SignalKeyHash
{
    size_t operator() (const Signal& s) const
    {
        jassert (s.hasPad);   // keys come from signalKey()
        return (size_t) hashSignal (s);
    }
};

/** Storage for lists of signals. Lists are made and dropped at every step of every chain and
    scheduled step, nearly all of them a few signals long: blocks of up to 32 signals (counts
    rounded up to a power of two) go back onto a free list of the thread that drops them, up to
    a bounded amount per size, and are handed out again from there, so the engine's work does
    not go through the general allocator at every step. Larger blocks, and every block in an
    address-sanitizer build (so that misuse is still caught), use the general allocator. */
void* takeSignalStorage (std::size_t count);
void dropSignalStorage (void* block, std::size_t count) noexcept;

template <typename T>
struct SignalStorage
{
    static_assert (std::is_same_v<T, Signal>, "signal storage holds signals only");
    using value_type = T;

    SignalStorage() noexcept = default;
    template <typename U>
    SignalStorage (const SignalStorage<U>&) noexcept {}

    T* allocate (std::size_t n) { return static_cast<T*> (takeSignalStorage (n)); }
    void deallocate (T* p, std::size_t n) noexcept { dropSignalStorage (p, n); }

    friend bool operator== (const SignalStorage&, const SignalStorage&) noexcept { return true; }
    friend bool operator!= (const SignalStorage&, const SignalStorage&) noexcept { return false; }
};

using Signals = std::vector<Signal, SignalStorage<Signal>>;

/** Signals travelling together; a list with reset set is a command and is never dropped for
    being empty. */
struct SignalList
{
    Signals signals;
    bool reset = false;

    SignalList() = default;
    explicit SignalList (const Signal& s) : signals { s } {}
    explicit SignalList (Signal&& s) { signals.push_back (std::move (s)); }
    explicit SignalList (Signals&& v) noexcept : signals (std::move (v)) {}

    static SignalList makeReset() { SignalList l; l.reset = true; return l; }
};

/** Keeps s, an element of v at or after position kept, at position kept and advances kept: the
    step of filtering a list in place. Never moves an element onto itself, which would empty its
    routeStack. */
inline void keepSignal (Signals& v, size_t& kept, Signal& s)
{
    if (&v[kept] != &s)
        v[kept] = std::move (s);
    ++kept;
}

/** One pad whose colour changed in a render pass. */
struct RawUpdate
{
    std::uint8_t index = 0;
    Color color;
};

//==============================================================================
/** The palette index nearest to the colour (alpha ignored); the lowest index among equals. */
int nearestPaletteIndex (juce::Colour colour);

/** The 128 palette indexes in the order a palette widget shows them: greys dark to light, then
    around the hue circle, darker before lighter within one hue. */
const std::array<int, 128>& paletteDisplayOrder();

//==============================================================================
/** Hue in degrees 0 <= h < 360 (0 for grey), saturation and value 0..1. */
struct Hsv
{
    double hue = 0.0, saturation = 0.0, value = 0.0;
};

Hsv rgbToHsv (Color c) noexcept;
/** Each channel rounded half away from zero and clamped to 0..63; any hue, negative included. */
Color hsvToRgb (double hue, double saturation, double value) noexcept;

} // namespace Brisel
} // namespace Lumenstation
