#include "ZorvinDeviceImpV010000.h"
#include "VersionedIdLists.h"
#include "devices/versioned/zorvin/ZorvinDeviceSettingsV010000.h"
#include "devices/versioned/zorvin/ZorvinDeviceFavsV010000.h"

namespace Lumenstation
{

ZorvinDeviceImpV010000::ZorvinDeviceImpV010000 (AppEnvironment* s)
    : VersionedStandardImp (s, familyInfo())
{
}

const VersionedFrame& ZorvinDeviceImpV010000::frame()
{
    static const VersionedFrame f { { 0x00, 0x20, 0x32, 0x7f, 0x46 }, true };
    return f;
}

const VersionedFamilyInfo& ZorvinDeviceImpV010000::familyInfo()
{
    using namespace VersionedIdLists;
    static const VersionedFamilyInfo f { "Zorvin", "ZorvinDeviceImpV010000", frame(), &favouritesFrame(), 0x46,
                                     { 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x10, 0x14, 0x16, 0x11, 0x15, 0x12, 0x13, 0x17, 0x18, 0x24, 0x1e, 0x20, 0x21, 0x1f, 0x22, 0x23,
                                            0x30, 0x3c, 0x48, 0x31, 0x3d, 0x49, 0x32, 0x3e, 0x4a, 0x33, 0x3f, 0x4b, 0x34, 0x40, 0x4c, 0x35, 0x41, 0x4d,
                                            0x36, 0x42, 0x4e, 0x37, 0x43, 0x4f, 0x38, 0x44, 0x50, 0x39, 0x45, 0x51, 0x3a, 0x46, 0x52, 0x3b, 0x47, 0x53 },
                                     join ({ { 0x5f }, ids (0x00, 0x3f) }),
                                     56, false, juce::dontSendNotification, "Global Settings", "Fav settings", 2, 8 };
    return f;
}

std::unique_ptr<VersionedSettingsPage> ZorvinDeviceImpV010000::createSettingsPage()
{
    return std::make_unique<ZorvinDeviceSettingsV010000> (sender, device);
}

std::unique_ptr<VersionedSettingsPage> ZorvinDeviceImpV010000::createSecondPage()
{
    return std::make_unique<ZorvinDeviceFavsV010000> (sender, device);
}

void ZorvinDeviceImpV010000::startSyncFromDevice()
{
    getPage (0);
    getPage (1);
    VersionedStandardImp::startSyncFromDevice();
}

void ZorvinDeviceImpV010000::startSendToDevice()
{
    getPage (0);
    getPage (1);
    VersionedStandardImp::startSendToDevice();
}

const VersionedFrame& ZorvinDeviceImpV010000::favouritesFrame()
{
    static const VersionedFrame f { 0x00, 0x20, 0x32, 0x7f, 0x46, 0x7f };
    return f;
}

juce::MidiMessage ZorvinDeviceImpV010000::buildFavParameterById (juce::uint8 id, juce::uint8 value, bool omitValue)
{
    return favouritesFrame().build (id, value, omitValue);
}

int ZorvinDeviceImpV010000::formatFavSysEx (juce::uint8* out, juce::uint8 command, juce::uint8 value, bool omitValue)
{
    return favouritesFrame().format (out, command, value, omitValue);
}

void ZorvinDeviceImpV010000::handleLongReply (const juce::uint8* d, int n)
{
    // The tempo (0x16) comes back as its packed high and low byte.
    if (n == 9 && d[5] == 0x16 && getSettingsPage() != nullptr)
    {
        juce::uint8 value[2] {};
        if (unpack7Bit (d + 6, 3, value, 2) == 2)
            getSettingsPage()->updateParameter (0x16, (value[0] << 8) | value[1], juce::dontSendNotification);
    }
}

} // namespace Lumenstation
