#include "HalvoDeviceImpV010400.h"

namespace Lumenstation
{

HalvoDeviceImpV010400::HalvoDeviceImpV010400 (AppEnvironment* s)
    : VersionedPrefixImp (s, familyInfo())
{
}

const VersionedFrame& HalvoDeviceImpV010400::frame()
{
    static const VersionedFrame f { 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f };
    return f;
}

const VersionedPrefixFamily& HalvoDeviceImpV010400::familyInfo()
{
    static const VersionedPrefixFamily f { "HalvoDeviceImpV010400", frame(), 0x10400, true, true };
    return f;
}

} // namespace Lumenstation
