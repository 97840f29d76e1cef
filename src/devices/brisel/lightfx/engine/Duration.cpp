/*
 * Converts a time setting to milliseconds and names its note division.
 */
#include "Duration.h"

#include <cmath>

namespace Lumenstation
{
namespace Brisel
{

double Duration::toMilliseconds (int bpm) const noexcept
{
    // Step 5 at 120 bpm gives 0.25 * 240000 / 120 = 500 ms.
    if (mode)
        return std::ldexp (1.0, step - 7) * 240000.0 / bpm;   // 2^(step - 7), exactly
    return (double) free;
}

const char* Duration::divisionName (int s) noexcept
{
    static const char* const names[] { "1/128", "1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "1/1", "2/1", "4/1" };
    return (unsigned) s <= 9u ? names[s] : "";
}

} // namespace Brisel
} // namespace Lumenstation
