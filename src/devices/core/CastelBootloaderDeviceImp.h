#pragma once

#include "BootloaderIDeviceImp.h"

namespace Lumenstation
{

/** Interface of the Castel bootloader implementation. */
using CastelBootloaderDeviceImp = BootloaderDeviceImp;

} // namespace Lumenstation
