#pragma once

#include "devices/versioned/zorvin/ZorvinGeneratedPage.h"
#include "devices/versioned/zorvin/ZorvinDevFavV010000Panel.h"
#include "devices/versioned/zorvin/ZorvinDeviceFavsV010000Callbacks.h"

namespace Lumenstation
{

/** The Zorvin's favourites page (firmware 1.0.0, "Fav settings"): the favourite the device has
    selected, with a note, a control-change number, a program-change number and a mode for each of
    its sixteen pads. Every change goes out at once in the favourites frame; choosing another
    favourite makes the page read the whole favourite back from the device.

    The favourites live on the device only: the page takes no part in restoring defaults, in
    project files or in the settings export. Nothing else fills it, so it is ready to send from
    construction on. */
class ZorvinDeviceFavsV010000
    : public ZorvinGeneratedPage<ZorvinDevFavV010000Types::ZorvinDevFavV010000Panel,
                                 ZorvinDeviceFavsV010000Callbacks>
{
public:
    ZorvinDeviceFavsV010000 (AppEnvironment* sender, Device* device);
    ~ZorvinDeviceFavsV010000() override;
};

} // namespace Lumenstation
