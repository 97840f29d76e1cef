#include "VersionedFamily.h"
#include "devices/versioned/core/TarvikDescriptor.h"
#include "devices/versioned/core/DovrinDescriptor.h"
#include "devices/versioned/core/OrvaneDescriptor.h"
#include "devices/versioned/core/ZorvinDescriptor.h"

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

} // namespace Lumenstation
