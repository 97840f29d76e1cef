#pragma once

#include "BootloaderIDeviceImp.h"

namespace Lumenstation
{

/** Interface of the Halvo and Merrow bootloader implementations. */
using HalvoBootloaderIDeviceImp = BootloaderDeviceImp;

} // namespace Lumenstation
