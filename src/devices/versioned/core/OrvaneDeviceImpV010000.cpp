#include "OrvaneDeviceImpV010000.h"
#include "VersionedIdLists.h"

namespace Lumenstation
{

OrvaneDeviceImpV010000::OrvaneDeviceImpV010000 (AppEnvironment* s)
    : VersionedStandardImp (s, familyInfo())
{
}

const VersionedFrame& OrvaneDeviceImpV010000::frame()
{
    static const VersionedFrame f { { 0x00, 0x20, 0x32, 0x7f, 0x47 } };
    return f;
}

const VersionedFamilyInfo& OrvaneDeviceImpV010000::familyInfo()
{
    using namespace VersionedIdLists;
    static const VersionedFamilyInfo f { "Orvane", "OrvaneDeviceImpV010000", frame(), nullptr, 0x47,
                                     join ({ ids (0x10, 0x1f), { 0x21, 0x22, 0x23, 0x24, 0x20 } }),
                                     {},
                                     56, true, juce::sendNotification, "Device Status", "NoName", 1, 0 };
    return f;
}

std::unique_ptr<VersionedSettingsPage> OrvaneDeviceImpV010000::createSettingsPage()
{
    // The family's settings page is not part of the program yet; replies for it are dropped and
    // the sync reads no values from it.
    return nullptr;
}

} // namespace Lumenstation
