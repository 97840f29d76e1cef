#include "FilterOperations.h"

#include <cstdlib>

namespace Lumenstation
{
namespace Brisel
{

void KeyFilter::process (SignalList list)
{
    passFiltered (*this, std::move (list), [this] (const Signal& s) { return s.pad < numPads && filter[s.pad]; });
}

void LayerFilter::process (SignalList list)
{
    // In 64 bits: layer numbers and targets from files may lie anywhere in the int range.
    passFiltered (*this, std::move (list), [this] (const Signal& s)
    {
        return std::llabs ((long long) s.layer - target) <= (long long) range;
    });
}

void MacroFilter::process (SignalList list)
{
    passFiltered (*this, std::move (list), [this] (const Signal& s)
    {
        int v = 1;
        if (macro >= 1 && macro <= 4)
        {
            v = s.macros[(size_t) (macro - 1)];
            if (v < 1 || v > 100)
                return false;
        }
        return filter[(size_t) (v - 1)];
    });
}

} // namespace Brisel
} // namespace Lumenstation
