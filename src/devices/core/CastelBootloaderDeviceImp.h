#pragma once

#include "IDeviceImp.h"

namespace Lumenstation
{

/** Interface of the Castel bootloader implementation (the operations of IDeviceImp). */
class CastelBootloaderDeviceImp : public IDeviceImp
{
};

} // namespace Lumenstation
