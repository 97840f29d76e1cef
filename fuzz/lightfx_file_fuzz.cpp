// Light-effect file bytes read as each of the four file kinds; a document that passes is loaded
// into a project (or read as a track, chain or operation) and pads are pressed and released on
// it, with the scheduler's clock moved on, so that the operations run with whatever the file set.

#include "FuzzSupport.h"
#include "devices/brisel/lightfx/engine/LightEffectFiles.h"
#include "devices/core/AppEnvironment.h"

using namespace Lumenstation::Brisel;

namespace
{
    void play (Project& project)
    {
        auto& clock = static_cast<ManualLightClock&> (project.scheduler.getClock());
        for (int pad : { 11, 45, 88, 100, 11 })
        {
            project.handlePadInput (pad, true, 100);
            clock.advanceBy (10.0);
            project.handlePadInput (pad, false, 0);
            clock.advanceBy (10.0);
        }
        clock.advanceBy (200.0);
        project.clearAll();
        clock.advanceBy (20.0);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* sender = new Lumenstation::AppEnvironment();

    for (auto kind : { LightFileKind::effect, LightFileKind::track, LightFileKind::chain, LightFileKind::device })
    {
        juce::var document;
        if (readLightFileBytes (data, size, kind, document).failed())
            continue;

        Project project (sender, std::make_unique<ManualLightClock>());
        if (kind == LightFileKind::effect)
        {
            loadLightEffect (project, document);
        }
        else
        {
            auto* track = project.addTrack ("Track");
            if (kind == LightFileKind::track)
                readTrack (document, track);
            else if (kind == LightFileKind::chain)
            {
                auto chain = readChain (document.getProperty ("chain", {}));
                for (auto& device : chain->devices)
                    track->chain->add (std::move (device));
            }
            else if (auto device = readDevice (document))
                track->chain->add (std::move (device));
        }
        play (project);

        // What was read writes back out and reads again.
        juce::var again;
        const auto text = lightFileText (lightEffectFileContent (project));
        readLightFileBytes (text.toRawUTF8(), text.getNumBytesAsUTF8(), LightFileKind::effect, again);
    }
    return 0;
}
