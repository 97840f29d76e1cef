#include "CastelDevice.h"
#include "CastelDeviceMap.h"
#include "CastelFirmware.h"
#include "CastelProtocol.h"
#include "devices/core/bootloader/BootloaderFamily.h"

namespace Lumenstation
{

CastelDevice::CastelDevice (std::unique_ptr<CastelDeviceImp> implementation)
    : FamilyDevice (std::move (implementation), FamilyIdentity::of (Castel::descriptor(), 1).withBootloader (BootloaderFamilies::castel()))
{
    tag = 0;
}

FirmwareMessageReader CastelDevice::getFirmwareMessageReader()
{
    return castelReadFirmwareFile;
}

namespace
{
    /** The keyboard's top view centred on a transparent image of that size, as PNG bytes. */
    std::vector<char> drawPicture (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g (image);
            g.drawImageWithin (CastelDeviceMap::picture(), 0, 0, width, height, juce::RectanglePlacement::centred);
        }
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        const auto* data = static_cast<const char*> (out.getData());
        return std::vector<char> (data, data + out.getDataSize());
    }
}

const char* CastelDevice::getPicture (int kind, int& size)
{
    size = 0;
    if (kind != 0 && kind != 2)
        return nullptr;

    // Drawn once and kept until the program ends: the small one for the device list, the large
    // one for the side panel.
    static const std::vector<char> small = drawPicture (720, 224);
    static const std::vector<char> large = drawPicture (1920, 607);
    const auto& picture = kind == 0 ? small : large;
    size = (int) picture.size();
    return picture.data();
}

} // namespace Lumenstation
