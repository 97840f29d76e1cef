#include "InternalPlugin.h"
#include "InternalPluginEditor.h"

namespace Lumenstation::PluginHost
{

juce::PluginDescription describeInternalProcessor (const juce::AudioProcessor& processor)
{
    const auto name = processor.getName();
    const auto inputs = processor.getTotalNumInputChannels();

    juce::PluginDescription d;
    d.name = name;
    d.descriptiveName = name;
    d.pluginFormatName = "Internal";
    d.category = inputs > 0 ? "Effect" : processor.acceptsMidi() ? "Synth" : "Generator";
    d.manufacturerName = "JUCE";
    d.version = "0.0.0";
    d.fileOrIdentifier = name;
    d.uniqueId = name.hashCode();
    d.isInstrument = processor.acceptsMidi() && inputs == 0;
    d.numInputChannels = inputs;
    d.numOutputChannels = processor.getTotalNumOutputChannels();
    return d;
}

InternalPlugin::BusesProperties InternalPlugin::busesOf (const juce::AudioProcessor& processor)
{
    // The wrapper starts with as many buses of each side as the processor, named as its own.
    BusesProperties buses;

    for (const auto isInput : { true, false })
        for (int i = 0; i < processor.getBusCount (isInput); ++i)
            if (const auto* bus = processor.getBus (isInput, i))
                buses.addBus (isInput, bus->getName(), bus->getDefaultLayout(), bus->isEnabledByDefault());

    return buses;
}

InternalPlugin::InternalPlugin (std::unique_ptr<juce::AudioProcessor> processor)
    : juce::AudioPluginInstance (busesOf (*processor)), inner (std::move (processor))
{
    setBusesLayout (inner->getBusesLayout());
}

InternalPlugin::~InternalPlugin() = default;

void InternalPlugin::prepareToPlay (double sampleRate, int blockSize)
{
    inner->setRateAndBufferSizeDetails (sampleRate, blockSize);

    if (inner->supportsDoublePrecisionProcessing())
        inner->setProcessingPrecision (getProcessingPrecision());

    inner->prepareToPlay (sampleRate, blockSize);
}

juce::AudioProcessorEditor* InternalPlugin::createEditor()
{
    // The editor is the wrapped processor's own, made and tracked by it, inside a frame that
    // this wrapper tracks.
    if (! inner->hasEditor() || inner->getActiveEditor() != nullptr)
        return nullptr;

    auto* innerEditor = inner->createEditorIfNeeded();
    return innerEditor != nullptr ? new InternalPluginEditor (*this, innerEditor) : nullptr;
}

void InternalPlugin::processorLayoutsChanged()
{
    // The wrapped processor renders by its own buses, so it takes every layout the wrapper takes.
    if (inner->getBusesLayout() != getBusesLayout() && inner->setBusesLayout (getBusesLayout()))
        return;   // the processor has been told by its own layout change

    inner->processorLayoutsChanged();
}

bool InternalPlugin::canApplyBusCountChange (bool isInput, bool isAddingBuses, BusProperties& outProperties)
{
    if (! isAddingBuses)
        return inner->removeBus (isInput);

    if (! inner->addBus (isInput))
        return false;

    const auto* bus = inner->getBus (isInput, inner->getBusCount (isInput) - 1);
    if (bus == nullptr)
        return false;

    outProperties = { bus->getName(), bus->getLastEnabledLayout(), bus->isEnabled() };
    return true;
}

bool InternalPlugin::isBusesLayoutSupported (const BusesLayout& layout) const
{
    if (layout.inputBuses.size() != inner->getBusCount (true) || layout.outputBuses.size() != inner->getBusCount (false))
        return false;

    return inner->checkBusesLayoutSupported (layout);
}

void InternalPlugin::fillInPluginDescription (juce::PluginDescription& description) const
{
    description = describeInternalProcessor (*inner);
}

} // namespace Lumenstation::PluginHost
