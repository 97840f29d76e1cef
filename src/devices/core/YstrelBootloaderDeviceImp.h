#pragma once

#include "BootloaderIDeviceImp.h"

namespace Lumenstation
{

/** Interface of the Ystrel bootloader implementation. */
using YstrelBootloaderDeviceImp = BootloaderDeviceImp;

} // namespace Lumenstation
