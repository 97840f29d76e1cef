#pragma once

#include "devices/core/FamilyDeviceImp.h"

namespace Lumenstation
{

/** What the Fennick device hands on to its implementation. Every operation has a neutral
    default, so an implementation overrides only what it does. */
class FennickDeviceImp : public FamilyDeviceImp
{
public:
    using FamilyDeviceImp::FamilyDeviceImp;
};

} // namespace Lumenstation
