#pragma once

namespace Lumenstation::PluginHost
{

/** How the surround editor talks to its processor. */
class ChannelClickListener
{
public:
    virtual ~ChannelClickListener() = default;
    virtual void channelButtonPressed (int channel) = 0;
    virtual bool channelHasSignal (int channel) = 0;
};

} // namespace Lumenstation::PluginHost
