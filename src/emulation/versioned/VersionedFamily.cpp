#include "VersionedFamily.h"

namespace Lumenstation
{

namespace
{
    using Settings = std::vector<std::pair<uint8_t, int>>;

    /** count commands from `first` on, valued by `value (index)`. */
    template <typename ValueFn>
    void addRange (Settings& s, int first, int count, ValueFn value)
    {
        for (int i = 0; i < count; ++i)
            s.push_back ({ (uint8_t) (first + i), value (i) });
    }
}

// Factory values are legal for each setting and differ from the program's
// page defaults where they can, so a read from the device visibly changes
// the page.

const VersionedFamily& VersionedFamily::tarvik()
{
    static const VersionedFamily family = []
    {
        VersionedFamily f { "Tarvik", 0x01, 0x4f, 56, false, {}, "Dalvester Tarvik", "7004", 0x010000 };
        addRange (f.settings, 0x10, 27, [] (int i) { return 20 + i; }); // CC numbers of the 27 controls
        return f;
    }();
    return family;
}

const VersionedFamily& VersionedFamily::dovrin()
{
    static const VersionedFamily family = []
    {
        VersionedFamily f { "Dovrin", 0x7f, 0x48, 112, false, {}, "Dalvester Dovrin", "7002", 0x010000 };
        addRange (f.settings, 0x10, 8, [] (int i) { return 10 + 8 * i; });  // channel A steps
        addRange (f.settings, 0x20, 8, [] (int i) { return 100 - 8 * i; }); // channel B steps
        addRange (f.settings, 0x30, 8, [] (int i) { return 3 * i; });       // channel C steps
        f.settings.insert (f.settings.end(), {
            { 0x41, 4 }, { 0x42, 2 }, { 0x43, 6 }, // output volts
            { 0x44, 0 },                           // note report (read only)
            { 0x45, 2 }, { 0x46, 70 }, { 0x47, 3 }, { 0x48, 2 }, { 0x49, 2 }, { 0x50, 2 }, { 0x51, 3 } });
        return f;
    }();
    return family;
}

const VersionedFamily& VersionedFamily::orvane()
{
    static const VersionedFamily family = []
    {
        VersionedFamily f { "Orvane", 0x7f, 0x47, 56, false, {}, "Dalvester Orvane", "7003", 0x010000 };
        addRange (f.settings, 0x10, 16, [] (int i) { return 5 + 7 * i; }); // steps 1-16
        f.settings.insert (f.settings.end(), { { 0x20, 0 }, { 0x21, 5 }, { 0x22, 3 }, { 0x23, 7 }, { 0x24, 10 } });
        return f;
    }();
    return family;
}

const VersionedFamily& VersionedFamily::zorvin()
{
    static const VersionedFamily family = []
    {
        VersionedFamily f { "Zorvin", 0x7f, 0x46, 56, true, {}, "Dalvester Zorvin", "7005", 0x010000 };
        f.settings = {
            { 0x10, 1 }, { 0x11, 2 }, { 0x12, 1 }, { 0x13, 4 }, { 0x14, 1 }, { 0x15, 3 },
            { 0x16, 200 }, // tempo: above 127, so it travels packed
            { 0x17, 1 }, { 0x18, 5 }, { 0x19, 14 }, { 0x1A, 4 }, { 0x1B, 2 }, { 0x1C, 9 }, { 0x1D, 1 },
            { 0x1E, 2 }, { 0x1F, 3 }, { 0x20, 1 }, { 0x21, 2 }, { 0x22, 11 }, { 0x23, 12 }, { 0x24, 3 } };
        addRange (f.settings, 0x30, 12, [] (int k) { return 20 + k; });  // knob CC numbers
        addRange (f.settings, 0x3C, 12, [] (int k) { return k; });       // knob lower limits
        addRange (f.settings, 0x48, 12, [] (int k) { return 127 - k; }); // knob upper limits
        return f;
    }();
    return family;
}

} // namespace Lumenstation
