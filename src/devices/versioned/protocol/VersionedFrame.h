#pragma once

#include "devices/core/sysex/SysExFrame.h"

namespace Lumenstation
{

/** The SysEx frame of one family of the versioned devices: a header starting with the maker's
    00 20 32, one-byte or 16-bit values, payloads packed lowest bit first. */
class VersionedFrame : public SysExFrame
{
public:
    using SysExFrame::SysExFrame;
    VersionedFrame (const SysExFrame& frame) : SysExFrame (frame) {}
};

} // namespace Lumenstation
