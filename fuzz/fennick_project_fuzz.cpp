// A ".fenseq" sequencer project file: its text checked and applied to a project.

#include "FuzzSupport.h"
#include "devices/fennick/FennickProjectFile.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* project = []
    {
        auto* p = new Fennick::ProjectData();
        p->index = 5;
        Fennick::resetProject (*p);
        return p;
    }();

    const auto before = Fennick::computeFingerprint (*project);
    const auto why = Fennick::applyProjectFileText (*project, juce::String::fromUTF8 ((const char*) data, (int) size));

    // A refused text changes nothing, and the project number never comes from a file.
    if ((why.isNotEmpty() && Fennick::computeFingerprint (*project) != before) || project->index != 5)
        __builtin_trap();

    // What was applied writes out and reads back to the same project.
    auto copy = std::make_unique<Fennick::ProjectData> (*project);
    if (Fennick::applyProjectFileText (*copy, Fennick::projectFileText (*project)).isNotEmpty()
        || Fennick::projectFileText (*copy) != Fennick::projectFileText (*project))
        __builtin_trap();
    return 0;
}
