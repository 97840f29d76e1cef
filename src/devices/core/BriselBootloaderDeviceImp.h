#pragma once

#include "BootloaderIDeviceImp.h"

/** Interface of the Brisel bootloader implementation (the operations of
    BootloaderIDeviceImp). It lives outside the Lumenstation namespace. */
class BriselBootloaderDeviceImp : public Lumenstation::BootloaderIDeviceImp
{
};
