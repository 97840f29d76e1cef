#pragma once

#include "devices/core/FamilyDescriptor.h"
#include "VersionedIdLists.h"
#include "TarvikCommands.h"

namespace Lumenstation
{

/** The Tarvik controller: frame 00 20 32 01 4F, 56-byte firmware blocks, the 27 control-change
    assignments in sync order. */
inline const FamilyDescriptor& tarvikDescriptor()
{
    static const FamilyDescriptor d { "Tarvik", "TarvikDeviceImpV010000", "Dalvester Tarvik", "", ".tarvik",
                                      SysExFrame ({ 0x00, 0x20, 0x32, 0x01, 0x4f }).ignoringHeaderByte (3), 56,
                                      { LUMEN_TARVIK_COMMANDS (LUMEN_COMMAND_BYTE) } };
    return d;
}

} // namespace Lumenstation
