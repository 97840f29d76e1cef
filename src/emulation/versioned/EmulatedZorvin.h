#pragma once

#include "VersionedEmulatedDevice.h"

#include <array>

namespace Lumenstation
{

/** The emulated Zorvin keyboard: 57 settings in the settings frame (the
    tempo 16 is 16 bits wide and travels packed from 128 up) and eight
    favourites of 64 pad settings in the favourites frame
    (00 20 32 7F 46 7F <command> [value]); command 5F selects the favourite
    that gets and sets of 00 to 3F address. */
class EmulatedZorvin : public VersionedEmulatedDevice
{
public:
    static constexpr int numFavourites = 8;
    static constexpr int numPadSettings = 0x40;
    static constexpr uint8_t selectFavourite = 0x5f;

    explicit EmulatedZorvin (int unit = 1);

    int getSelectedFavourite() const;
    int getFavouriteSetting (int favourite, uint8_t command) const;
    void setFavouriteSetting (int favourite, uint8_t command, int value);

protected:
    bool handleFamilyMessage (const std::vector<uint8_t>& body) override;

private:
    void sendFavouriteReply (uint8_t command, int value);

    mutable juce::CriticalSection favouritesLock;
    std::array<std::array<uint8_t, numPadSettings>, numFavourites> favourites {};
    int selected = 0;
};

} // namespace Lumenstation
