#pragma once

#include "bootloader/BootloaderDeviceImp.h"

namespace Lumenstation
{

/** The interface of every bootloader implementation. */
using BootloaderIDeviceImp = BootloaderDeviceImp;

} // namespace Lumenstation
