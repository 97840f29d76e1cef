/*
 * Supplies the window texts and the request message builder that the shared bootloader-request
 * template takes through its function-pointer argument for this keyboard.
 */
#include "YstrelBootloaderThread.h"
#include "YstrelProtocol.h"

namespace Lumenstation
{

const BootloaderRequestTexts& Ystrel::bootloaderRequestTexts()
{
    static const BootloaderRequestTexts t { "Ystrel Bootloader Mode...", "Requesting bootloader mode from the device",
                                            "Request Bootloader Mode", &YstrelProtocol::ystrelBootloaderRequest };
    return t;
}

} // namespace Lumenstation
