#pragma once

namespace Lumenstation
{

/** What the device manager holds of the plug-in host's graph document: an owning pointer
    through this base (the document itself lives in src/pluginhost and derives from it), so the
    manager needs nothing of the host. This build never fills the pointer. */
class PluginGraph
{
public:
    virtual ~PluginGraph() = default;
};

} // namespace Lumenstation
