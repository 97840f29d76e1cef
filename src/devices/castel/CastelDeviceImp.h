#pragma once

#include "devices/core/FamilyDeviceImp.h"

namespace Lumenstation
{

/** The operations the keyboard's device forwards to its implementation; each has a neutral
    default. */
class CastelDeviceImp : public FamilyDeviceImp
{
public:
    using FamilyDeviceImp::FamilyDeviceImp;
};

} // namespace Lumenstation
