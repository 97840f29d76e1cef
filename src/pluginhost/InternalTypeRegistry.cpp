/*
 * Keeps two parallel vectors, where descriptions[i] belongs to creators[i]; a lookup by name takes
 * the first match.
 */
#include "InternalTypeRegistry.h"

namespace Lumenstation::PluginHost
{

void InternalTypeRegistry::addCreators (std::vector<Creator> newCreators)
{
    for (auto& creator : newCreators)
    {
        // The probe lives only for this statement; the creator must not return null.
        descriptions.push_back (creator()->getPluginDescription());
        creators.push_back (std::move (creator));
    }
}

std::unique_ptr<juce::AudioPluginInstance> InternalTypeRegistry::createByName (const juce::String& name) const
{
    for (size_t i = 0; i < descriptions.size(); ++i)
        if (descriptions[i].name.equalsIgnoreCase (name))
            return creators[i]();

    return {};
}

} // namespace Lumenstation::PluginHost
