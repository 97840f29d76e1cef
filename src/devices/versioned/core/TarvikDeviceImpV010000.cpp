#include "TarvikDeviceImpV010000.h"
#include "devices/versioned/tarvik/TarvikDeviceSettingsV010000.h"

namespace Lumenstation
{

TarvikDeviceImpV010000::TarvikDeviceImpV010000 (AppEnvironment* s)
    : VersionedStandardImp (s, familyInfo())
{
}

const VersionedFrame& TarvikDeviceImpV010000::frame()
{
    static const VersionedFrame f { descriptor().frame };
    return f;
}

const VersionedFamilyInfo& TarvikDeviceImpV010000::familyInfo()
{
    const auto& d = descriptor();
    static const VersionedFamilyInfo f { d.modelName, d.className, frame(), nullptr, d.frame.getHeader()[4],
                                     d.commands,
                                     {},
                                     d.blockSize, true, juce::sendNotification, "Device Settings", "NoName", 1, 0 };
    return f;
}

std::unique_ptr<VersionedSettingsPage> TarvikDeviceImpV010000::createSettingsPage()
{
    return std::make_unique<TarvikDeviceSettingsV010000> (sender, device);
}

} // namespace Lumenstation
