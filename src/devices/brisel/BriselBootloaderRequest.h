#pragma once

#include "devices/core/tasks/BootloaderModeRequest.h"

namespace Lumenstation
{
namespace Brisel
{
    /** What the pad controller's bootloader-mode request shows and sends (0x77). */
    const BootloaderRequestTexts& bootloaderRequestTexts();
}

/** Asks the device in application mode to restart in its bootloader: the request (0x77) about
    100 ms after the start and every 500 ms after that, until it is stopped (the device left
    application mode) or cancelled (status 15). */
using BriselBootloaderRequest = FamilyBootloaderRequest<&Brisel::bootloaderRequestTexts>;

} // namespace Lumenstation
