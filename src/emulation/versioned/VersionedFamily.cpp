#include "VersionedFamily.h"
#include "devices/versioned/core/TarvikDescriptor.h"
#include "devices/versioned/core/DovrinDescriptor.h"
#include "devices/versioned/core/OrvaneDescriptor.h"
#include "devices/versioned/core/ZorvinDescriptor.h"
#include "devices/versioned/core/HalvoDescriptor.h"

#include <map>

namespace Lumenstation
{

namespace
{
    VersionedFamily make (const FamilyDescriptor& d, const char* productId,
                          const std::function<int (int, uint8_t)>& factoryValue)
    {
        return { EmulatedFamily::describe (d, productId, factoryValue) };
    }
}

// Factory values are legal for each setting and differ from the program's
// page defaults where they can, so a read from the device visibly changes
// the page.

const VersionedFamily& VersionedFamily::tarvik()
{
    // CC numbers of the 27 controls.
    static const VersionedFamily family = make (tarvikDescriptor(), "7004", [] (int index, uint8_t) { return 20 + index; });
    return family;
}

const VersionedFamily& VersionedFamily::dovrin()
{
    static const VersionedFamily family = make (dovrinDescriptor(), "7002", [] (int, uint8_t c)
    {
        const int step = c & 0x0f;
        switch (c & 0xf0)
        {
            case 0x10: return 10 + 8 * step;   // channel A steps
            case 0x20: return 100 - 8 * step;  // channel B steps
            case 0x30: return 3 * step;        // channel C steps
            default: break;
        }
        // Output volts, the note report (read only), row C mode and CC, MIDI channels, trigger, scale.
        static const std::map<int, int> others { { 0x41, 4 }, { 0x42, 2 }, { 0x43, 6 }, { 0x44, 0 }, { 0x45, 2 }, { 0x46, 70 },
                                                 { 0x47, 3 }, { 0x48, 2 }, { 0x49, 2 }, { 0x50, 2 }, { 0x51, 3 } };
        return others.at (c);
    });
    return family;
}

const VersionedFamily& VersionedFamily::orvane()
{
    // Steps 1-16, the note report (read only) and the four outputs.
    static const VersionedFamily family = make (orvaneDescriptor(), "7003", [] (int, uint8_t c)
    {
        static const std::map<int, int> outputs { { 0x20, 0 }, { 0x21, 5 }, { 0x22, 3 }, { 0x23, 7 }, { 0x24, 10 } };
        return c < 0x20 ? 5 + 7 * (c - 0x10) : outputs.at (c);
    });
    return family;
}

const VersionedFamily& VersionedFamily::zorvin()
{
    static const VersionedFamily family = make (zorvinDescriptor(), "7005", [] (int, uint8_t c)
    {
        if (c >= 0x48) return 127 - (c - 0x48); // knob upper limits
        if (c >= 0x3c) return c - 0x3c;         // knob lower limits
        if (c >= 0x30) return 20 + (c - 0x30);  // knob CC numbers
        static const std::map<int, int> values {
            { 0x10, 1 }, { 0x11, 2 }, { 0x12, 1 }, { 0x13, 4 }, { 0x14, 1 }, { 0x15, 3 },
            { 0x16, 200 }, // tempo: above 127, so it travels packed
            { 0x17, 1 }, { 0x18, 5 }, { 0x19, 14 }, { 0x1A, 4 }, { 0x1B, 2 }, { 0x1C, 9 }, { 0x1D, 1 },
            { 0x1E, 2 }, { 0x1F, 3 }, { 0x20, 1 }, { 0x21, 2 }, { 0x22, 11 }, { 0x23, 12 }, { 0x24, 3 } };
        return values.at (c);
    });
    return family;
}

namespace
{
    // The sequencers' settings: legal values that differ from the page's defaults, so a read shows.
    int sequencerValue (uint8_t c)
    {
        static const std::map<int, int> values {
            { 0x16, 5 }, { 0x07, 3 }, { 0x08, 1 }, { 0x10, 2 }, { 0x09, 1 }, { 0x0a, 7 }, { 0x0f, 1 }, { 0x0e, 1 },
            { 0x1a, 3 }, { 0x13, 2 }, { 0x14, 74 }, { 0x15, 4 }, { 0x19, 2 }, { 0x29, 1 }, { 0x2a, 100 }, { 0x78, 2 },
            { 0x25, 1 }, { 0x20, 3 }, { 0x23, 1 }, { 0x22, 2 }, { 0x24, 1 }, { 0x2b, 48 }, { 0x27, 2 }, { 0x21, 65 },
            { 0x26, 1 }, { 0x47, 2 }, { 0x46, 1 }, { 0x4c, 36 }, { 0x4a, 24 }, { 0x4d, 2 }, { 0x50, 12 }, { 0x4f, 10 },
            { 0x4e, 1 }, { 0x60, 3 }, { 0x63, 11 }, { 0x66, 20 }, { 0x62, 12 }, { 0x65, 21 }, { 0x61, 13 }, { 0x64, 22 },
            { 0x57, 90 },
            // the Merrow's own
            { 0x51, 2 }, { 0x7a, 0 }, { 0x5d, 1 }, { 0x7b, 1 }, { 0x7c, 1 }, { 0x5f, 64 }, { 0x2e, 10 }, { 0x2f, 20 },
            { 0x30, 30 }, { 0x31, 40 }, { 0x32, 50 }, { 0x33, 60 }, { 0x34, 70 }, { 0x35, 80 } };
        return values.at (c);
    }

    /** The settings a sequencer keeps without a sync asking for them (random mode, play/pause, knob response). */
    VersionedFamily withUnsynced (VersionedFamily f, std::initializer_list<std::pair<uint8_t, int>> more)
    {
        f.settings.insert (f.settings.end(), more.begin(), more.end());
        return f;
    }
}

const VersionedFamily& VersionedFamily::halvo()
{
    static const VersionedFamily family = withUnsynced (make (halvoDescriptor(), "128F", [] (int, uint8_t c) { return sequencerValue (c); }),
                                                        { { 0x2c, 0 }, { 0x67, 1 } });
    return family;
}

const VersionedFamily& VersionedFamily::merrow()
{
    static const VersionedFamily family = withUnsynced (make (merrowDescriptor(), "1291", [] (int, uint8_t c) { return sequencerValue (c); }),
                                                        { { 0x2c, 0 }, { 0x67, 1 }, { 0x7e, 1 } });
    return family;
}

} // namespace Lumenstation
