/*
 * Binds the shared status-keeping device to this keyboard: the constructor hands over the
 * implementation with the identity and bootloader family, and pictures come from the keyboard's
 * own table.
 */
#include "YstrelDevice.h"
#include "YstrelPictures.h"
#include "YstrelProtocol.h"
#include "devices/core/bootloader/BootloaderFamily.h"

namespace Lumenstation
{

YstrelDevice::YstrelDevice (std::unique_ptr<YstrelDeviceImp> implementation)
    : StatusKeepingFamilyDevice (std::move (implementation), FamilyIdentity::of (YstrelProtocol::descriptor(), 2).withBootloader (BootloaderFamilies::ystrel()))
{
}

const char* YstrelDevice::getPicture (int kind, int& size)
{
    return YstrelPictures::get (kind, size);
}

} // namespace Lumenstation
