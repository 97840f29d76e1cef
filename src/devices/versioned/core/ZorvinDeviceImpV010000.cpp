#include "ZorvinDeviceImpV010000.h"
#include "VersionedIdLists.h"
#include "devices/versioned/pages/SettingsModel.h"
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
                                     SettingsModel::syncOrderOf (ZorvinDevSetV010000Types::ZorvinDevSetV010000Panel::getZorvinCatalogue()),
                                     SettingsModel::syncOrderOf (ZorvinDevFavV010000Types::ZorvinDevFavV010000Panel::getFavouritesCatalogue()),
                                     56, false, juce::dontSendNotification, "Global Settings", "Fav settings", 2, 8,
                                     &ZorvinDevSetV010000Types::ZorvinDevSetV010000Panel::getZorvinCatalogue(), &ZorvinDevFavV010000Types::ZorvinDevFavV010000Panel::getFavouritesCatalogue() };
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
    if (n == 9 && d[5] == 0x16 && getSettingsModel() != nullptr)
    {
        juce::uint8 value[2] {};
        if (unpack7Bit (d + 6, 3, value, 2) == 2)
            getSettingsModel()->updateParameter (0x16, (value[0] << 8) | value[1], juce::dontSendNotification);
    }
}

} // namespace Lumenstation
