#include "MerrowDeviceImpV010800.h"

namespace Lumenstation
{

MerrowDeviceImpV010800::MerrowDeviceImpV010800 (AppEnvironment* s)
    : VersionedPrefixImp (s, familyInfo())
{
}

const VersionedFrame& MerrowDeviceImpV010800::frame()
{
    static const VersionedFrame f { 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f };
    return f;
}

const VersionedPrefixFamily& MerrowDeviceImpV010800::familyInfo()
{
    static const VersionedPrefixFamily f { "MerrowDeviceImpV010800", frame(), 0x10801, false, false };
    return f;
}

} // namespace Lumenstation
