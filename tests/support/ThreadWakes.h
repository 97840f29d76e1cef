#pragma once

#include <sys/resource.h>

namespace LumenTest
{
/** How often the calling thread has gone to sleep and been woken (its voluntary context
    switches): a thread that waits for its events wakes once for each, one that looks for them
    on a short clock wakes with every tick of it. */
inline long wakesOfThisThread()
{
    rusage use {};
    ::getrusage (RUSAGE_THREAD, &use);
    return (long) use.ru_nvcsw;
}
}
