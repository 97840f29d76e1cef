#pragma once

#include "devices/core/tasks/BootloaderModeRequest.h"

namespace Lumenstation
{
namespace Ystrel
{
    /** What the keyboard's bootloader-mode request shows and sends. */
    const BootloaderRequestTexts& bootloaderRequestTexts();
}

/** Asks the keyboard, every 500 ms, to restart into its bootloader, until it is stopped: the
    keyboard then leaves and comes back as its bootloader, which the bootloader-mode device
    serves. */
using YstrelBootloaderThread = FamilyBootloaderRequest<&Ystrel::bootloaderRequestTexts>;

} // namespace Lumenstation
