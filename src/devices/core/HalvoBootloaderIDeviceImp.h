#pragma once

#include "IDeviceImp.h"

namespace Lumenstation
{

/** Interface of the Halvo bootloader implementation (the operations of IDeviceImp). */
class HalvoBootloaderIDeviceImp : public IDeviceImp
{
};

} // namespace Lumenstation
