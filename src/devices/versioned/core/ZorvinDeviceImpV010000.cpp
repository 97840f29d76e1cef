/*
 * Supplies the Zorvin's own parts to the shared family implementation: the tables and pages for
 * settings and favourites, the favourites messages, and the handling of long tempo replies.
 * Settings use the first frame, favourites the second, and both pages are created with the same
 * sender and device.
 */
#include "ZorvinDeviceImpV010000.h"
#include "devices/versioned/zorvin/ZorvinDevSetV010000Panel.h"
#include "devices/versioned/zorvin/ZorvinDeviceSettingsV010000.h"
#include "devices/versioned/zorvin/ZorvinDeviceFavsV010000.h"
#include "devices/versioned/zorvin/ZorvinDevFavV010000Panel.h"

namespace Lumenstation
{

const PanelCatalogue* ZorvinDeviceImpV010000::settingsCatalogue()
{
    return &ZorvinDevSetV010000Types::ZorvinDevSetV010000Panel::getZorvinCatalogue();
}

const PanelCatalogue* ZorvinDeviceImpV010000::secondCatalogue()
{
    return &ZorvinDevFavV010000Types::ZorvinDevFavV010000Panel::getFavouritesCatalogue();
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
    // Relies on the descriptor naming a second frame; without one there would be nothing to
    // dereference.
    return *secondFrame();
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
    const auto reply = frame().parse (d, n);
    // Other lengths and commands are ignored, as is a tempo arriving while no settings model
    // exists. A negative value is dropped too, so the model keeps the tempo it had.
    if (reply && reply.size == 9 && reply.command == 0x16 && getSettingsModel() != nullptr)
        if (const int value = reply.value(); value >= 0)
            getSettingsModel()->updateParameter (0x16, value, juce::dontSendNotification);
}

} // namespace Lumenstation
