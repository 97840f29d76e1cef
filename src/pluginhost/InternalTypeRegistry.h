#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <functional>
#include <vector>

namespace Lumenstation::PluginHost
{

/** The internal plug-in types: one creator per type and the description of a probe instance
    made by it, in registration order. */
class InternalTypeRegistry
{
public:
    using Creator = std::function<std::unique_ptr<juce::AudioPluginInstance>()>;

    /** Appends the creators, each with the description of one probe instance it makes. */
    void addCreators (std::vector<Creator> newCreators);

    /** A new instance of the first type whose name equals the text ignoring case; null when none. */
    std::unique_ptr<juce::AudioPluginInstance> createByName (const juce::String& name) const;

    const std::vector<juce::PluginDescription>& getDescriptions() const noexcept { return descriptions; }

private:
    std::vector<Creator> creators;
    std::vector<juce::PluginDescription> descriptions;
};

} // namespace Lumenstation::PluginHost
