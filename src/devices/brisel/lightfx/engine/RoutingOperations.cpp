/*
 * Routes signals to outputs and mirrors them on a preview screen. Both operations reach the
 * project through params and still pass the list on when it is null.
 */
#include "RoutingOperations.h"
#include "LightProject.h"

namespace Lumenstation
{
namespace Brisel
{

void Output::process (SignalList list)
{
    // Without a destination the signals keep the output they came with.
    if (params != nullptr && params->outputAt)
        if (auto* destination = params->outputAt (target))
            for (auto& s : list.signals)
                s.output = destination;
    invokeOutput (std::move (list));
}

//==============================================================================
Preview::Preview() : Device ("preview", "Preview")
{
    screen.onChange = [this] (const std::vector<RawUpdate>& changed, const std::array<Color, numPads>& all)
    {
        // onDisplay is read at each change, so it can be set after construction.
        if (onDisplay)
            onDisplay (changed, all);
    };
}

Preview::~Preview()
{
    // The scheduler was given a pointer to the screen, which is about to be destroyed.
    if (registeredWith != nullptr)
        registeredWith->removeScreen (&screen);
}

void Preview::process (SignalList list)
{
    for (const auto& s : list.signals)
        screen.apply (s);
    if (params != nullptr && params->scheduler != nullptr)
        params->scheduler->requestRender();
    invokeOutput (std::move (list));
}

void Preview::rewired (int)
{
    auto* scheduler = params != nullptr ? params->scheduler : nullptr;
    // Returning here avoids registering the same screen twice.
    if (scheduler == registeredWith)
        return;
    if (registeredWith != nullptr)
        registeredWith->removeScreen (&screen);
    registeredWith = scheduler;
    if (registeredWith != nullptr)
        registeredWith->addScreen (&screen);
}

} // namespace Brisel
} // namespace Lumenstation
