/*
 * Hands out the installed relaunch layer, or else a single system one built on first need. The
 * installed pointer is not owned, and is atomic so threads can read it during a swap.
 */
#include "ElevatedRelaunch.h"
#include "SystemElevatedRelaunch.h"
#include <atomic>

namespace Lumenstation
{

namespace
{
    std::atomic<ElevatedRelaunch*> installedRelaunch { nullptr };
}

ElevatedRelaunch& ElevatedRelaunch::get()
{
    if (auto* relaunch = installedRelaunch.load())
        return *relaunch;

    static SystemElevatedRelaunch systemRelaunch;
    return systemRelaunch;
}

void ElevatedRelaunch::set (ElevatedRelaunch* relaunch)
{
    installedRelaunch.store (relaunch);
}

} // namespace Lumenstation
