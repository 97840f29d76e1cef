#pragma once

namespace Lumenstation
{

/** The plug-in host's graph document. The device manager only keeps an owning
    pointer to one, which this build never fills. */
class PluginGraph
{
public:
    virtual ~PluginGraph() = default;
};

} // namespace Lumenstation
