#pragma once

#include "IDeviceImp.h"

namespace Lumenstation
{

/** Interface of the Ystrel bootloader implementation (the operations of IDeviceImp). */
class YstrelBootloaderDeviceImp : public IDeviceImp
{
};

} // namespace Lumenstation
