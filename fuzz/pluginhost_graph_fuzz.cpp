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

    static Lumenstation::ScriptedDialogLayer dialogs;   // no real message boxes
    Lumenstation::DialogLayer::set (&dialogs);

    {
        juce::AudioPluginFormatManager formats;
        formats.addFormat (new InternalPluginFormat());
        PluginGraph document { formats };

        const auto file = fuzz::scratchFolder().getChildFile ("input.filtergraph");
        file.replaceWithData (data, size);
        document.loadDocument (file);
        document.createGraphXml();
        file.deleteFile();

        const auto length = (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max());
        readXmlStateBlock (data, length);

        MidiLoggerPluginDemoProcessor logger;
        JuceDemoPluginAudioProcessor demo;
        GainProcessor gain;
        NoiseGate gate;
        for (juce::AudioProcessor* p : std::initializer_list<juce::AudioProcessor*> { &logger, &demo, &gain, &gate })
            p->setStateInformation (data, length);

        // The document's posted functions and creation requests run before it goes.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    Lumenstation::DialogLayer::set (nullptr);
    return 0;
}
