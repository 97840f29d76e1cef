#pragma once

#include "devices/core/FamilyDescriptor.h"
#include "VersionedIdLists.h"
#include "OrvaneCommands.h"

namespace Lumenstation
{

/** The Orvane sequencer: frame 00 20 32 7F 47, 56-byte firmware blocks; its sync reads the note
    report (20) last. */
inline const FamilyDescriptor& orvaneDescriptor()
{
    static const FamilyDescriptor d { "Orvane", "OrvaneDeviceImpV010000", "Dalvester Orvane", "", ".orvane",
                                      SysExFrame ({ 0x00, 0x20, 0x32, 0x7f, 0x47 }).ignoringHeaderByte (3), 56,
                                      VersionedIdLists::join ({ { LUMEN_ORVANE_COMMANDS (LUMEN_COMMAND_BYTE) }, { 0x20 } }) };
    return d;
}

} // namespace Lumenstation
