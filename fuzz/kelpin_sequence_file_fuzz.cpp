// A Kelpin sequence file, imported through the sequence page as the user's "Import" does: the
// bounded read and check, the framework's value-tree reader, then the sequence read from the
// tree. With the firmware 1.1.0 and the 1.0.0 page (four numbers to a note, no step value).

#include "FuzzSupport.h"
#include "devices/core/AppEnvironment.h"
#include "devices/kelpin/KelpinDevice.h"
#include "devices/kelpin/KelpinDeviceImpV010000.h"
#include "devices/kelpin/KelpinDeviceImpV010100.h"
#include "devices/kelpin/KelpinDeviceSeqV010100.h"

using namespace Lumenstation;

namespace
{
    KelpinDeviceSeqV010100* sequencePage (KelpinDeviceImp& imp)
    {
        auto* page = imp.getPage (1);
        if (auto* viewport = dynamic_cast<juce::Viewport*> (page))
            page = viewport->getViewedComponent();
        return dynamic_cast<KelpinDeviceSeqV010100*> (page);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* environment = new AppEnvironment();
    static auto* pages = []
    {
        auto* imps = new KelpinDeviceImp*[2] { new KelpinDeviceImpV010100 (environment), new KelpinDeviceImpV010000 (environment) };
        new KelpinDevice (std::unique_ptr<KelpinDeviceImp> (imps[0]));
        new KelpinDevice (std::unique_ptr<KelpinDeviceImp> (imps[1]));
        return new KelpinDeviceSeqV010100*[2] { sequencePage (*imps[0]), sequencePage (*imps[1]) };
    }();

    const auto file = fuzz::scratchFolder().getChildFile ("input.Kelpinseq");
    if (! file.replaceWithData (data, size))
        return 0;

    for (int i = 0; i < 2; ++i)
        if (pages[i] != nullptr)
            pages[i]->importSequence (i * 3, file);
    return 0;
}
