// A downloaded program archive (".zip") as the installer reads it: the framework's archive
// reader lists the entries, every entry path must pass the installer's check and the archive's
// unpacked size its bound, and only then is the archive unpacked (here into a scratch folder,
// emptied after each input).

#include "FuzzSupport.h"
#include "update/DalvesterDownloadAndInstallThread.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();

    juce::ZipFile zip (new juce::MemoryInputStream (data, size, false), true);
    if (zip.getNumEntries() == 0)
        return 0;

    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (! DalvesterDownloadAndInstallThread::isSafeEntryPath (zip.getEntry (i)->filename))
            return 0;

    if (DalvesterDownloadAndInstallThread::checkUnpackedSize (zip).failed())
        return 0;

    const auto folder = fuzz::scratchFolder().getChildFile ("unpacked");
    zip.uncompressTo (folder, true);
    folder.deleteRecursively();
    return 0;
}
