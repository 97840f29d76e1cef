#pragma once

#include "BootloaderIDeviceImp.h"

namespace Lumenstation
{

/** Interface of the Fennick bootloader implementation. */
using FennickBootloaderDeviceImp = BootloaderDeviceImp;

} // namespace Lumenstation
