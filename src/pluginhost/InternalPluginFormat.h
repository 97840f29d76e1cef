#pragma once

#include "InternalTypeRegistry.h"

namespace Lumenstation::PluginHost
{

/** The plug-in format "Internal": the graph's MIDI input and audio output nodes and, when asked
    for, the nine demo processors. Its types are never found by scanning; a host lists them
    from getInternalTypes. */
class InternalPluginFormat : public juce::AudioPluginFormat
{
public:
    explicit InternalPluginFormat (bool withDemos = true);

    static constexpr const char* invalidNameError = "Invalid internal plugin name";

    const std::vector<juce::PluginDescription>& getInternalTypes() const noexcept { return registry.getDescriptions(); }

    juce::String getName() const override { return "Internal"; }
    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>&, const juce::String&) override {}
    bool fileMightContainThisPluginType (const juce::String&) override { return true; }
    juce::String getNameOfPluginFromIdentifier (const juce::String& identifier) override { return identifier; }
    bool pluginNeedsRescanning (const juce::PluginDescription&) override { return false; }
    bool doesPluginStillExist (const juce::PluginDescription&) override { return true; }
    bool canScanForPlugins() const override { return false; }
    bool isTrivialToScan() const override { return true; }
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath&, bool, bool) override { return {}; }
    juce::FileSearchPath getDefaultLocationsToSearch() override { return {}; }
    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override { return false; }

private:
    void createPluginInstance (const juce::PluginDescription&, double initialSampleRate, int initialBufferSize,
                               PluginCreationCallback) override;

    InternalTypeRegistry registry;
};

} // namespace Lumenstation::PluginHost
