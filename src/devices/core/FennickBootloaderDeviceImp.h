#pragma once

#include "IDeviceImp.h"

namespace Lumenstation
{

/** Interface of the Fennick bootloader implementation (the operations of IDeviceImp). */
class FennickBootloaderDeviceImp : public IDeviceImp
{
};

} // namespace Lumenstation
