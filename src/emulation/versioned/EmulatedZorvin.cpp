/*
 * Holds eight favourites of pad settings and serves them over the favourites frame, ahead of the
 * shared settings handling. The constructor seeds the table, a select message moves the current
 * favourite, and later gets and sets act on that one. Messages and accessors share the table and
 * the selection under favouritesLock, and answers go out after the lock is released.
 */
#include "EmulatedZorvin.h"

namespace Lumenstation
{

EmulatedZorvin::EmulatedZorvin (int unit) : VersionedEmulatedDevice (VersionedFamily::zorvin(), unit)
{
    for (int f = 0; f < numFavourites; ++f)
        for (int p = 0; p < 16; ++p)
        {
            favourites[(size_t) f][(size_t) p]        = (uint8_t) (36 + p + f); // pad note
            favourites[(size_t) f][(size_t) (0x10 + p)] = (uint8_t) (20 + p);     // pad CC
            // Programs run on across the favourites: pad 15 of favourite 7 gets 15 + 112 = 127,
            // the highest 7-bit value.
            favourites[(size_t) f][(size_t) (0x20 + p)] = (uint8_t) ((p + 16 * f) & 0x7f); // pad program
            favourites[(size_t) f][(size_t) (0x30 + p)] = (uint8_t) (1 + (p + f) % 2);    // 1 gate, 2 toggle
        }
}

int EmulatedZorvin::getSelectedFavourite() const
{
    const juce::ScopedLock sl (favouritesLock);
    return selected;
}

int EmulatedZorvin::getFavouriteSetting (int favourite, uint8_t command) const
{
    const juce::ScopedLock sl (favouritesLock);
    if (! juce::isPositiveAndBelow (favourite, numFavourites) || command >= numPadSettings)
        return -1;
    return favourites[(size_t) favourite][command];
}

void EmulatedZorvin::setFavouriteSetting (int favourite, uint8_t command, int value)
{
    const juce::ScopedLock sl (favouritesLock);
    if (juce::isPositiveAndBelow (favourite, numFavourites) && command < numPadSettings)
        favourites[(size_t) favourite][command] = (uint8_t) (value & 0x7f);
}

void EmulatedZorvin::sendFavouriteReply (uint8_t command, int value)
{
    // Passing 7F as the command puts it in front of the real one, which gives the answer the same
    // frame as the request.
    sendReply (0x7f, { command, (uint8_t) (value & 0x7f) });
}

bool EmulatedZorvin::handleFamilyMessage (const std::vector<uint8_t>& body)
{
    // Favourites frame: header, 7F, command, [value].
    if (body.size() < 7 || body[5] != 0x7f)
        return false;

    // True claims the message, so in bootloader mode or with surplus bytes it ends here unanswered
    // instead of reaching the shared settings.
    if (isInBootloader() || body.size() > 8)
        return true;

    const uint8_t command = body[6];
    const bool isGet = body.size() == 7;
    // Stays -1 for sets and unknown commands, which get no answer.
    int answer = -1;

    {
        const juce::ScopedLock sl (favouritesLock);

        if (command == selectFavourite)
        {
            if (isGet)
                answer = selected;
            else if (body[7] < numFavourites)
                selected = body[7];
        }
        else if (command < numPadSettings)
        {
            auto& slot = favourites[(size_t) selected][command];
            if (isGet)
                answer = slot;
            else
                slot = body[7];
        }
    }

    if (answer >= 0)
        sendFavouriteReply (command, answer);

    return true;
}

} // namespace Lumenstation
