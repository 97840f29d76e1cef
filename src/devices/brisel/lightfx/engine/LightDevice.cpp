/*
 * Moves signal lists through light operations and the chains that hold them. A chain hands a list
 * to its first device through onEntry, a device passes its result to the next one through
 * onOutput, and the last one's output becomes the chain's own. Reset lists take a separate path
 * that ignores the enabled flags and makes callbacks scheduled earlier stale. The links are
 * closures over raw pointers, so rewire must follow a change of devices before the next list
 * arrives.
 */
#include "LightDevice.h"
#include "LightProject.h"

namespace Lumenstation
{
namespace Brisel
{

Device::Device (const juce::String& type, const juce::String& displayName)
    : typeId (type), name (displayName), aliveToken (std::make_shared<int> (0))
{
}

Device::~Device()
{
    aliveToken.reset();
}

void Device::receive (SignalList list)
{
    if (list.reset)
    {
        // The limit moves up before reset() runs, so a callback that reset() itself schedules
        // stays live. With ids 0 to 2 handed out, firstLiveId becomes 3 and only ids from 3 on may
        // run.
        firstLiveId = nextId;
        reset();
        invokeOutput (std::move (list));
        return;
    }

    if (onActivity && ! list.signals.empty())
        onActivity();

    if (enabled)
        process (std::move (list));
    else
        invokeOutput (std::move (list));
}

double Device::now() const
{
    auto* s = projectScheduler();
    return s != nullptr ? s->now() : 0.0;
}

int Device::bpm() const
{
    return params != nullptr ? params->bpm : 120;
}

bool Device::callbackLive (const void* owner, int id)
{
    return id >= static_cast<const Device*> (owner)->firstLiveId;
}

LightScheduler* Device::projectScheduler() const
{
    return params != nullptr ? params->scheduler : nullptr;
}

//==============================================================================
Chain::~Chain()
{
    // onEntry holds a raw pointer to the first device, so it goes before the devices do.
    onEntry = nullptr;
    onActivity = nullptr;
    for (auto& d : devices)
        d.reset();
}

void Chain::receive (SignalList list)
{
    if (list.reset)
    {
        // A disabled chain still lets a reset through, so its devices drop their pending
        // callbacks.
        if (onEntry)
            onEntry (std::move (list));
        return;
    }

    if (onActivity && ! list.signals.empty())
        onActivity();
    if (enabled && onEntry)
        onEntry (std::move (list));
}

void Chain::rewire()
{
    for (size_t i = 0; i < devices.size(); ++i)
    {
        auto* d = devices[i].get();
        d->chain = this;
        d->index = (int) i;
        d->params = params;
        d->rewired ((int) i);
    }

    if (devices.empty())
    {
        onEntry = [this] (SignalList l) { invokeOutput (std::move (l)); };
        return;
    }

    auto* first = devices.front().get();
    onEntry = [first] (SignalList l) { first->receive (std::move (l)); };
    for (size_t i = 0; i + 1 < devices.size(); ++i)
    {
        auto* next = devices[i + 1].get();
        devices[i]->onOutput = [next] (SignalList l) { next->receive (std::move (l)); };
    }
    devices.back()->onOutput = [this] (SignalList l) { invokeOutput (std::move (l)); };
}

void Chain::insert (int index, std::unique_ptr<Device> device)
{
    jassert (index >= 0 && index <= (int) devices.size());
    device->params = params;
    devices.insert (devices.begin() + index, std::move (device));
    rewire();
}

void Chain::remove (int index)
{
    jassert (index >= 0 && index < (int) devices.size());
    // The device before the erased one still points at it until rewire has run.
    devices.erase (devices.begin() + index);
    rewire();
}

void Chain::wireInside (Device& container, std::function<void (SignalList)> output)
{
    owner = &container;
    params = container.params;
    onOutput = std::move (output);
    rewire();
}

std::unique_ptr<Chain> Chain::clone() const
{
    auto c = std::make_unique<Chain>();
    c->enabled = enabled;
    c->routeKeys = routeKeys;
    for (const auto& d : devices)
        c->devices.push_back (d->clone());
    return c;
}

} // namespace Brisel
} // namespace Lumenstation
