#pragma once

#include "devices/core/FamilyDescriptor.h"
#include "VersionedIdLists.h"
#include "DovrinCommands.h"

namespace Lumenstation
{

/** The Dovrin sequencer: frame 00 20 32 7F 48, 112-byte firmware blocks; its sync reads the note
    report (44) between the step rows and the outputs. */
inline const FamilyDescriptor& dovrinDescriptor()
{
    static const FamilyDescriptor d { "Dovrin", "DovrinDeviceImpV010000", "Dalvester Dovrin", "", ".dovrin",
                                      SysExFrame ({ 0x00, 0x20, 0x32, 0x7f, 0x48 }).ignoringHeaderByte (3), 112,
                                      VersionedIdLists::insertBefore ({ LUMEN_DOVRIN_COMMANDS (LUMEN_COMMAND_BYTE) }, 0x41, 0x44) };
    return d;
}

} // namespace Lumenstation
