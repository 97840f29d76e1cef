#include "TarvikDeviceImpV010000.h"
#include "VersionedIdLists.h"
#include "devices/versioned/pages/SettingsModel.h"
#include "devices/versioned/tarvik/TarvikDeviceSettingsV010000.h"

namespace Lumenstation
{

TarvikDeviceImpV010000::TarvikDeviceImpV010000 (AppEnvironment* s)
    : VersionedStandardImp (s, familyInfo())
{
}

const VersionedFrame& TarvikDeviceImpV010000::frame()
{
    static const VersionedFrame f { { 0x00, 0x20, 0x32, 0x01, 0x4f } };
    return f;
}

const VersionedFamilyInfo& TarvikDeviceImpV010000::familyInfo()
{
    using namespace VersionedIdLists;
    static const VersionedFamilyInfo f { "Tarvik", "TarvikDeviceImpV010000", frame(), nullptr, 0x4f,
                                     SettingsModel::syncOrderOf (TarvikDevSetV010000Types::TarvikDevSetV010000Panel::getTarvikCatalogue()),
                                     {},
                                     56, true, juce::sendNotification, "Device Settings", "NoName", 1, 0,
                                     &TarvikDevSetV010000Types::TarvikDevSetV010000Panel::getTarvikCatalogue() };
    return f;
}

std::unique_ptr<VersionedSettingsPage> TarvikDeviceImpV010000::createSettingsPage()
{
    return std::make_unique<TarvikDeviceSettingsV010000> (sender, device);
}

} // namespace Lumenstation
