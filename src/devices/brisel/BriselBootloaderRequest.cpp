/*
 * Keeps the bootloader request's three texts and its request function in one static object,
 * returned by reference on each call.
 */
#include "BriselBootloaderRequest.h"
#include "BriselProtocol.h"

namespace Lumenstation
{

const BootloaderRequestTexts& Brisel::bootloaderRequestTexts()
{
    static const BootloaderRequestTexts t { "Brisel Booloader Mode...", "Request Brisel Bootloader Mode to Device",
                                            "RequestBrisel  BootLoader Mode", &briselBootloaderModeRequest };
    return t;
}

} // namespace Lumenstation
