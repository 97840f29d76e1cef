// The update-service configuration file, read as the first update check reads it: from the path
// LUMEN_UPDATE_CONFIG names, with no other update-service variable set.

#include "FuzzSupport.h"
#include "update/UpdateServiceSettings.h"

#include <cstdlib>

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    const auto file = fuzz::scratchFolder().getChildFile ("update-service.conf");

    static const bool environment = [&]
    {
        for (const char* name : { "LUMEN_UPDATE_URL", "LUMEN_UPDATE_CLIENT_ID", "LUMEN_UPDATE_CLIENT_SECRET", "LUMEN_UPDATE_PAGE" })
            ::unsetenv (name);
        return ::setenv ("LUMEN_UPDATE_CONFIG", file.getFullPathName().toRawUTF8(), 1) == 0;
    }();
    juce::ignoreUnused (environment);

    file.replaceWithData (data, size);
    const auto settings = UpdateServiceSettings::load();
    settings.addressProblem();

    if (settings.baseAddress.endsWith ("/"))
        abort();   // the address is kept without its trailing slashes, as requests append paths to it

    file.deleteFile();
    return 0;
}
