/*
 * Fills the registry with creators at construction and answers creation requests from it by name.
 * Demo processors are wrapped in InternalPlugin, while the graph's I/O nodes are plug-in instances
 * already and go in bare. Each registration builds one probe instance, so constructing the format
 * runs the constructors of all its types.
 */
#include "InternalPluginFormat.h"
#include "Arpeggiator.h"
#include "GainProcessor.h"
#include "InternalPlugin.h"
#include "JuceDemoPluginAudioProcessor.h"
#include "MidiLoggerPluginDemoProcessor.h"
#include "MultiOutSynth.h"
#include "NoiseGate.h"
#include "ReverbPlugin.h"
#include "SineWaveSynth.h"
#include "SurroundProcessor.h"

namespace Lumenstation::PluginHost
{

namespace
{
    template <typename Processor>
    InternalTypeRegistry::Creator wrapped()
    {
        return [] { return std::make_unique<InternalPlugin> (std::make_unique<Processor>()); };
    }

    InternalTypeRegistry::Creator graphIo (juce::AudioProcessorGraph::AudioGraphIOProcessor::IODeviceType type)
    {
        return [type] { return std::make_unique<juce::AudioProcessorGraph::AudioGraphIOProcessor> (type); };
    }
}

InternalPluginFormat::InternalPluginFormat (bool withDemos)
{
    using IO = juce::AudioProcessorGraph::AudioGraphIOProcessor;
    // Registered first, so the I/O nodes head the type list with or without the demos.
    registry.addCreators ({ graphIo (IO::midiInputNode), graphIo (IO::audioOutputNode) });

    if (withDemos)
        registry.addCreators ({ wrapped<SineWaveSynth>(), wrapped<ReverbPlugin>(), wrapped<Arpeggiator>(),
                                wrapped<GainProcessor>(), wrapped<JuceDemoPluginAudioProcessor>(),
                                wrapped<MidiLoggerPluginDemoProcessor>(), wrapped<MultiOutSynth>(),
                                wrapped<NoiseGate>(), wrapped<SurroundProcessor>() });
}

// The callback runs once, before this method returns. Rate and block size are ignored, so the
// instance arrives unprepared.
void InternalPluginFormat::createPluginInstance (const juce::PluginDescription& description, double, int,
                                                 PluginCreationCallback callback)
{
    if (auto instance = registry.createByName (description.name))
        callback (std::move (instance), {});
    else
        callback (nullptr, invalidNameError);
}

} // namespace Lumenstation::PluginHost
