#pragma once

#include "BootloaderIDeviceImp.h"

/** Interface of the Brisel bootloader implementation. It lives outside the Lumenstation namespace. */
using BriselBootloaderDeviceImp = Lumenstation::BootloaderDeviceImp;
