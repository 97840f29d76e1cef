// The plug-in host's outside bytes: the input as a ".filtergraph" file loaded into a graph
// document (checked, parsed, rebuilt), and as a saved plug-in state handed to the demos that
// read one (binary XML form and raw floats).

#include "FuzzSupport.h"
#include "pluginhost/GainProcessor.h"
#include "pluginhost/InternalPluginFormat.h"
#include "pluginhost/JuceDemoPluginAudioProcessor.h"
#include "pluginhost/MidiLoggerPluginDemoProcessor.h"
#include "pluginhost/NoiseGate.h"
#include "pluginhost/PluginGraph.h"
#include "pluginhost/XmlStateBlock.h"
#include "platform/ScriptedDialogLayer.h"

using namespace Lumenstation::PluginHost;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();

    struct Formats
    {
        Formats()
        {
            formats.addFormat (new InternalPluginFormat());
            Lumenstation::DialogLayer::set (&dialogs);   // no real message boxes
        }
        juce::AudioPluginFormatManager formats;
        Lumenstation::ScriptedDialogLayer dialogs;
    };

    struct Host : Formats
    {
        PluginGraph document { formats };
        MidiLoggerPluginDemoProcessor logger;
        JuceDemoPluginAudioProcessor demo;
        GainProcessor gain;
        NoiseGate gate;
    };
    static Host host;

    const auto file = fuzz::scratchFolder().getChildFile ("input.filtergraph");
    file.replaceWithData (data, size);
    host.document.loadDocument (file);
    host.document.createGraphXml();
    file.deleteFile();

    const auto length = (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max());
    readXmlStateBlock (data, length);
    for (juce::AudioProcessor* p : std::initializer_list<juce::AudioProcessor*> { &host.logger, &host.demo, &host.gain, &host.gate })
        p->setStateInformation (data, length);

    // Posted document functions and creation requests run here, not pile up.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    return 0;
}
