#pragma once

#include "devices/core/sysex/SysExSevenBit.h"

namespace Lumenstation
{

/** 7-bit packing of binary payloads as every family of the versioned devices sends it: bit k of
    the lead byte (bit 0 the least significant) is the top bit of the group's byte k. */
struct SevenBitCodec : SysExSevenBitOf<SevenBitOrder::lowFirst> {};

} // namespace Lumenstation
