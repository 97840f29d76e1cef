#pragma once

#include "devices/core/FamilyDescriptor.h"
#include "VersionedIdLists.h"
#include "ZorvinCommands.h"

namespace Lumenstation
{

/** The Zorvin keyboard: settings frame 00 20 32 7F 46 with 16-bit values, favourites frame
    00 20 32 7F 46 7F, 56-byte firmware blocks; its sync reads the settings, then the favourites. */
inline const FamilyDescriptor& zorvinDescriptor()
{
    static const FamilyDescriptor d { "Zorvin", "ZorvinDeviceImpV010000", "Dalvester Zorvin", "", ".zorvin",
                                      SysExFrame ({ 0x00, 0x20, 0x32, 0x7f, 0x46 }, true).ignoringHeaderByte (3), 56,
                                      { LUMEN_ZORVIN_SETTINGS (LUMEN_COMMAND_BYTE) },
                                      SysExFrame ({ 0x00, 0x20, 0x32, 0x7f, 0x46, 0x7f }).ignoringHeaderByte (3),
                                      { LUMEN_ZORVIN_FAVOURITES (LUMEN_COMMAND_BYTE) } };
    return d;
}

} // namespace Lumenstation
