/*
 * Checks how the built-in plug-in types are listed, created by name and wrapped as plug-in
 * instances for the graph. The format turns a name into an instance, either in a direct call or
 * through a format manager, where the result arrives by a later message. An InternalPlugin owns
 * the processor given to it, takes over its bus layout and passes processing, state, layout
 * changes and editors on to it. The tests therefore keep hold of the inner processor and compare
 * both sides after acting on one.
 */
#include "ProcessorTestSupport.h"
#include "pluginhost/GainProcessor.h"
#include "pluginhost/InternalPlugin.h"
#include "pluginhost/InternalPluginFormat.h"
#include "pluginhost/MultiOutSynth.h"

namespace Lumenstation::PluginHost
{
using namespace Testing;

namespace
{
    // Fills in only the name and format, so a lookup that succeeds with this description cannot
    // depend on the unique id or the file identifier.
    juce::PluginDescription named (const juce::String& name)
    {
        juce::PluginDescription d;
        d.name = name;
        d.pluginFormatName = "Internal";
        return d;
    }

    std::unique_ptr<juce::AudioPluginInstance> create (InternalPluginFormat& format, const juce::String& name,
                                                       juce::String& error)
    {
        return format.createInstanceFromDescription (named (name), 44100.0, 512, error);
    }
}

TEST (InternalPluginFormat, ListsItsTypesInOrderWithTheirDescriptions)
{
    // The order matters beyond this test: another one picks types by index, 3 for Reverb and 7 for
    // MIDI Logger. The zeros in the first two rows are not compared, because the loop checks
    // channel counts from index 2 on.
    struct Expected { const char* name; const char* category; bool instrument; int ins, outs; };
    const Expected expected[] = {
        { "MIDI Input", "I/O devices", false, 0, 0 },     { "Audio Output", "I/O devices", false, 0, 0 },
        { "Sine Wave Synth", "Synth", true, 0, 2 },       { "Reverb", "Effect", false, 2, 2 },
        { "Arpeggiator", "Synth", true, 0, 0 },           { "Gain PlugIn", "Effect", false, 2, 2 },
        { "AudioPluginDemo", "Effect", false, 2, 2 },     { "MIDI Logger", "Synth", true, 0, 0 },
        { "Multi Out Synth PlugIn", "Generator", false, 0, 2 }, { "NoiseGate", "Effect", false, 4, 2 },
        { "Surround PlugIn", "Effect", false, 2, 2 } };

    InternalPluginFormat format;
    const auto& types = format.getInternalTypes();
    // Stops the test on a size mismatch, since the loop below uses one index for both lists and
    // would read past the end of expected if the format listed more types.
    ASSERT_EQ (types.size(), std::size (expected));

    for (size_t i = 0; i < types.size(); ++i)
    {
        const auto& d = types[i];
        const auto& e = expected[i];
        EXPECT_EQ (d.name, e.name);
        EXPECT_EQ (d.category, e.category) << e.name;
        EXPECT_EQ (d.isInstrument, e.instrument) << e.name;
        EXPECT_EQ (d.pluginFormatName, "Internal") << e.name;
        EXPECT_EQ (d.manufacturerName, "JUCE") << e.name;
        // The id is the hash of the name, so renaming a type also changes the id written to saved
        // graphs.
        EXPECT_EQ (d.uniqueId, juce::String (e.name).hashCode()) << e.name;
        if (i >= 2)
        {
            EXPECT_EQ (d.numInputChannels, e.ins) << e.name;
            EXPECT_EQ (d.numOutputChannels, e.outs) << e.name;
            EXPECT_EQ (d.version, "0.0.0");
            EXPECT_EQ (d.fileOrIdentifier, e.name);
            EXPECT_EQ (d.descriptiveName, e.name);
        }
    }

    InternalPluginFormat ioOnly (false);
    ASSERT_EQ (ioOnly.getInternalTypes().size(), 2u);
    EXPECT_EQ (ioOnly.getInternalTypes()[0].name, "MIDI Input");
    EXPECT_EQ (ioOnly.getInternalTypes()[1].name, "Audio Output");
    EXPECT_EQ (ioOnly.getName(), "Internal");
    EXPECT_FALSE (ioOnly.canScanForPlugins());
}

TEST (InternalPluginFormat, CreatesByNameIgnoringCaseAndRefusesOtherNames)
{
    InternalPluginFormat format;
    juce::String error;

    // The lookup ignores case, but the instance reports the type's own spelling and not the one
    // asked for.
    auto midiIn = create (format, "midi input", error);
    ASSERT_NE (midiIn, nullptr);
    EXPECT_EQ (midiIn->getName(), "MIDI Input");
    EXPECT_TRUE (error.isEmpty());

    EXPECT_EQ (create (format, "No Such Plugin", error), nullptr);
    EXPECT_EQ (error, "Invalid internal plugin name");

    InternalPluginFormat ioOnly (false);
    EXPECT_EQ (create (ioOnly, "Gain PlugIn", error), nullptr);
    EXPECT_EQ (error, "Invalid internal plugin name");

    // Through a format manager, asynchronously, as the graph asks.
    juce::AudioPluginFormatManager manager;
    manager.addFormat (new InternalPluginFormat());
    std::unique_ptr<juce::AudioPluginInstance> made;
    bool called = false;
    manager.createPluginInstanceAsync (named ("gain plugin"), 44100.0, 512,
                                       [&] (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String&)
                                       { made = std::move (instance); called = true; });
    // The callback has to wait for the message loop. It writes to locals by reference, and those
    // outlive the 50 ms of dispatching below.
    EXPECT_FALSE (called);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    ASSERT_TRUE (called);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getName(), "Gain PlugIn");
}

TEST (InternalPlugin, TakesTheProcessorsBusesAndForwardsToIt)
{
    // Two output buses and no input bus.
    auto synth = std::make_unique<MultiOutSynth>();
    juce::AudioProcessor::BusesLayout two;
    two.outputBuses = { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() };
    // setBusesLayout needs a layout with as many buses as the processor has, so the surplus output
    // buses go before the two-bus layout is applied.
    while (synth->getBusCount (false) > 2)
        ASSERT_TRUE (synth->removeBus (false));
    ASSERT_TRUE (synth->setBusesLayout (two));

    InternalPlugin wrapper (std::move (synth));
    EXPECT_EQ (wrapper.getBusCount (true), 0);
    EXPECT_EQ (wrapper.getBusCount (false), 2);
    EXPECT_EQ (wrapper.getBusesLayout(), two);
    EXPECT_TRUE (wrapper.getParameters().isEmpty());

    // A layout with another bus count is refused without asking the processor.
    juce::AudioProcessor::BusesLayout three = two;
    three.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_FALSE (wrapper.checkBusesLayoutSupported (three));

    // Processing and state go to the wrapped processor.
    auto gain = std::make_unique<GainProcessor>();
    // Ownership moves into the wrapper on the next line, so this pointer is valid for as long as
    // gainPlugin lives.
    auto* inner = gain.get();
    InternalPlugin gainPlugin (std::move (gain));
    inner->gain().setValueNotifyingHost (0.25f);
    EXPECT_EQ (stateBytes (gainPlugin), stateBytes (*inner));
    prepare (gainPlugin, 48000.0, 16);
    EXPECT_EQ (inner->getSampleRate(), 48000.0);
    juce::AudioBuffer<float> block (2, 16);
    juce::FloatVectorOperations::fill (block.getWritePointer (0), 1.0f, 16);
    juce::FloatVectorOperations::fill (block.getWritePointer (1), 1.0f, 16);
    juce::MidiBuffer midi;
    gainPlugin.processBlock (block, midi);
    // Input 1.0 times gain 0.25 gives 0.25. Reading the second channel in mid-block would show up
    // a gain applied to the first channel or the first sample alone.
    EXPECT_FLOAT_EQ (block.getSample (1, 7), 0.25f);

    // The wrapper's layout changes reach the processor.
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (gainPlugin.setBusesLayout (mono));
    EXPECT_EQ (inner->getBusesLayout(), mono);
}

} // namespace Lumenstation::PluginHost

namespace Lumenstation::PluginHost
{

TEST (InternalPlugin, EditorsBelongToTheWrappedProcessorAndGoWithTheirFrame)
{
    InternalPluginFormat format;
    juce::String error;
    auto plugin = format.createInstanceFromDescription (format.getInternalTypes()[7], 44100.0, 512, error);   // MIDI Logger
    ASSERT_NE (plugin, nullptr);
    auto& inner = dynamic_cast<InternalPlugin&> (*plugin).getWrappedProcessor();

    // The second round shows that an editor can be made again after the first is gone, and that
    // the logger reopens at the last size, 520 x 310, not at its first 500 x 300.
    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> frame (plugin->createEditorIfNeeded());
        ASSERT_NE (frame, nullptr);
        EXPECT_EQ (plugin->getActiveEditor(), frame.get());
        ASSERT_NE (inner.getActiveEditor(), nullptr);
        EXPECT_EQ (inner.getActiveEditor()->getAudioProcessor(), &inner);
        // The logger keeps its editor's size in its state: 500 x 300 at first, then as left.
        EXPECT_EQ (frame->getBounds(), round == 0 ? juce::Rectangle<int> (0, 0, 500, 300)
                                                  : juce::Rectangle<int> (0, 0, 520, 310));

        // The inner editor's size follows the frame and the other way round.
        frame->setSize (640, 480);
        EXPECT_EQ (inner.getActiveEditor()->getBounds(), juce::Rectangle<int> (0, 0, 640, 480));
        inner.getActiveEditor()->setSize (520, 310);
        EXPECT_EQ (frame->getBounds(), juce::Rectangle<int> (0, 0, 520, 310));

        // JUCE's editor destructor asserts that the processor no longer names it as the active
        // editor, so this call must come before the reset.
        plugin->editorBeingDeleted (frame.get());   // as a host does before deleting an editor
        frame.reset();
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        EXPECT_EQ (inner.getActiveEditor(), nullptr);
    }

    // A type without an editor gives none.
    auto reverb = format.createInstanceFromDescription (format.getInternalTypes()[3], 44100.0, 512, error);
    // Null is a normal result here, so a caller has to test for it before showing an editor.
    EXPECT_EQ (reverb->createEditorIfNeeded(), nullptr);
}

} // namespace Lumenstation::PluginHost
