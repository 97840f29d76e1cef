#pragma once

namespace LumenTest
{

/** How long a test waits in real time for what it expects before it fails: only a hang takes
    that long, since a busy machine can leave a thread or a process unrun for seconds. */
constexpr int hangMs = 60000;

} // namespace LumenTest
