/*
 * Keeps one atomic tally that nothing here resets: from 3, one noted box gives 4.
 */
#include "DialogBoxCount.h"

#include <atomic>

namespace Lumenstation::DialogBoxCount
{

namespace
{
    std::atomic<unsigned int> count { 0 };
}

unsigned int shown() noexcept { return count.load(); }
void noteShown() noexcept     { ++count; }

} // namespace Lumenstation::DialogBoxCount
