// A release file name from the update service: whatever passes as a plain name must stay a child
// of the chosen folder when the folder lookup resolves it.

#include "FuzzSupport.h"
#include "update/UpdateServiceClient.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    const auto name = fuzz::text (data, size);

    if (! name.has_value() || ! UpdateServiceClient::isPlainFileName (*name))
        return 0;

    const auto folder = fuzz::scratchFolder();

    if (folder.getChildFile (*name).getParentDirectory() != folder)
        abort();   // the download would land outside the chosen folder

    return 0;
}
