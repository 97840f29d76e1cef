/*
 * Builds the favourites page by passing sender and device to ZorvinGeneratedPage, which is given
 * the panel and callbacks types.
 */
#include "devices/versioned/zorvin/ZorvinDeviceFavsV010000.h"

namespace Lumenstation
{

ZorvinDeviceFavsV010000::ZorvinDeviceFavsV010000 (AppEnvironment* senderToUse, Device* deviceToUse)
    : ZorvinGeneratedPage (senderToUse, deviceToUse)
{
}

ZorvinDeviceFavsV010000::~ZorvinDeviceFavsV010000() = default;

} // namespace Lumenstation
