// Pad messages from the pad controller fed into a light effect whose track runs every kind of
// operation the engine has, with the scheduler's clock moved on between messages so that the
// lists are applied, rendered and sent.

#include "FuzzSupport.h"
#include "devices/brisel/lightfx/engine/ColourOperations.h"
#include "devices/brisel/lightfx/engine/FilterOperations.h"
#include "devices/brisel/lightfx/engine/LightProject.h"
#include "devices/brisel/lightfx/engine/RoutingOperations.h"
#include "devices/brisel/lightfx/engine/ShapeOperations.h"
#include "devices/core/AppEnvironment.h"

using namespace Lumenstation::Brisel;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();

    static auto* sender = new Lumenstation::AppEnvironment();
    Project project (sender, std::make_unique<ManualLightClock>());
    auto& clock = static_cast<ManualLightClock&> (project.scheduler.getClock());

    auto* track = project.addTrack ("Track 1");
    auto* chain = track->chain.get();
    chain->add (std::make_unique<Preview>());
    chain->add (std::make_unique<Tone> (-400.0, 2.0, -1.0, 3.0, -2.0));
    chain->add (std::make_unique<Move> (CopyOffset (3, -2, false, 5, 5), gridFull, true));
    chain->add (std::make_unique<Flip> (0, true));
    chain->add (std::make_unique<Rotate> (1, true));
    chain->add (std::make_unique<ColorFilter> (0.0, 1.0, 1.0, 1.0, 1.0, 1.0));
    chain->add (std::make_unique<LayerFilter> (0, 5));
    chain->add (std::make_unique<Output>());
    project.addTrack ("Track 2")->chain->add (std::make_unique<Paint> (Color (10, 20, 30)));

    for (const auto& message : fuzz::midiMessages (data, size))
    {
        handleDevicePadMessage (project, message);
        clock.advanceBy (5.0);
    }
    clock.advanceBy (100.0);
    return 0;
}
