// Version texts from the update service and the builder's fields: the input is two texts split
// at its first line feed, compared both ways and packed.

#include "FuzzSupport.h"
#include "tools/FirmwareUpgradeFile.h"
#include "update/UpdateServiceClient.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    const auto text = fuzz::text (data, size);

    if (! text.has_value())
        return 0;

    const auto a = text->upToFirstOccurrenceOf ("\n", false, false);
    const auto b = text->fromFirstOccurrenceOf ("\n", false, false);

    if (UpdateServiceClient::isNewerVersion (a, b) && UpdateServiceClient::isNewerVersion (b, a))
        abort();   // two versions can't each be newer than the other

    UpdateServiceClient::isNewerThanProgramVersion (a);
    FirmwareUpgradeFile::parseVersion (a);
    FirmwareUpgradeFile::parseVersion (b);
    return 0;
}
