#include "DovrinDeviceImpV010000.h"
#include "VersionedIdLists.h"

namespace Lumenstation
{

DovrinDeviceImpV010000::DovrinDeviceImpV010000 (AppEnvironment* s)
    : VersionedStandardImp (s, familyInfo())
{
}

const VersionedFrame& DovrinDeviceImpV010000::frame()
{
    static const VersionedFrame f { { 0x00, 0x20, 0x32, 0x7f, 0x48 } };
    return f;
}

const VersionedFamilyInfo& DovrinDeviceImpV010000::familyInfo()
{
    using namespace VersionedIdLists;
    static const VersionedFamilyInfo f { "Dovrin", "DovrinDeviceImpV010000", frame(), nullptr, 0x48,
                                     join ({ ids (0x10, 0x17), ids (0x20, 0x27), ids (0x30, 0x37), { 0x44, 0x41, 0x42, 0x43, 0x45, 0x46, 0x47, 0x48, 0x49, 0x50, 0x51 } }),
                                     {},
                                     112, true, juce::sendNotification, "Device Status", "NoName", 1, 0 };
    return f;
}

std::unique_ptr<VersionedSettingsPage> DovrinDeviceImpV010000::createSettingsPage()
{
    // The family's settings page is not part of the program yet; replies for it are dropped and
    // the sync reads no values from it.
    return nullptr;
}

} // namespace Lumenstation
