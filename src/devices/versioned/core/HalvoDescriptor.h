#pragma once

#include "devices/core/FamilyDescriptor.h"
#include "VersionedIdLists.h"
#include "HalvoCommands.h"

namespace Lumenstation
{

/** The Halvo sequencer: prefix 00 20 32 00 01 40 7F (the byte after the family byte is not
    compared in replies), 512-byte firmware blocks, its 41 settings in sync order. */
inline const FamilyDescriptor& halvoDescriptor()
{
    static const FamilyDescriptor d { "HALVO", "HalvoDeviceImpV010400", "HALVO", "pid_128f", ".halvo",
                                      SysExFrame ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f }).ignoringHeaderByte (6), 512,
                                      { LUMEN_HALVO_SETTINGS (LUMEN_COMMAND_BYTE) } };
    return d;
}

/** The Merrow sequencer: prefix 00 20 32 00 01 41 7F, 512-byte firmware blocks, its 55 settings
    in sync order: the USB detection, the 41 it shares with the Halvo, then its own. */
inline const FamilyDescriptor& merrowDescriptor()
{
    static const FamilyDescriptor d { "MERROW", "MerrowDeviceImpV010800", "Dalvester MERROW", "pid_1291", ".merrow",
                                      SysExFrame ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f }).ignoringHeaderByte (6), 512,
                                      VersionedIdLists::join ({ { LUMEN_MERROW_USB_DETECTION },
                                                                { LUMEN_HALVO_SETTINGS (LUMEN_COMMAND_BYTE) },
                                                                { LUMEN_MERROW_SETTINGS (LUMEN_COMMAND_BYTE) } }) };
    return d;
}

} // namespace Lumenstation
