/*
 * Exercises the plug-in graph document: adding nodes, wiring them, saving and loading them as XML,
 * and rendering audio through them. A fixture supplies the format manager, the settings and a
 * scripted dialog layer; newDocument builds a document with its two default nodes, and add and
 * connect extend it. Plug-ins are created and changes reported through the message loop, so settle
 * has to run before node counts, dialogs or the changed flag are read. The last test covers the
 * stored auto-scale choices, which need a property set but no graph.
 */
#include "ProcessorTestSupport.h"
#include "pluginhost/Arpeggiator.h"
#include "pluginhost/GainProcessor.h"
#include "pluginhost/InternalPlugin.h"
#include "pluginhost/InternalPluginFormat.h"
#include "pluginhost/NoiseGate.h"
#include "pluginhost/PluginGraph.h"
#include "pluginhost/SineWaveSynth.h"
#include "platform/ScriptedDialogLayer.h"

namespace Lumenstation::PluginHost
{
using namespace Testing;

namespace
{
    using NodeID = juce::AudioProcessorGraph::NodeID;
    // JUCE marks a MIDI connection with this channel number in place of an audio channel; it shows
    // up as 4096 in the saved connections.
    constexpr int midi = juce::AudioProcessorGraph::midiChannelIndex;

    // Lets queued callbacks run on this thread. A check that something did not happen needs it
    // too, or it would pass before the message could arrive.
    void settle (int ms = 30) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    juce::String singleLine (const juce::XmlElement& xml)
    {
        return xml.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    struct PluginGraphTest : ::testing::Test
    {
        PluginGraphTest()
        {
            // Routes error boxes to the script, so a failed creation can be counted instead of
            // opening a window. The destructor takes the pointer back before dialogs itself is
            // destroyed.
            DialogLayer::set (&dialogs);
            formats.addFormat (internal = new InternalPluginFormat());
        }

        ~PluginGraphTest() override { DialogLayer::set (nullptr); }

        std::unique_ptr<PluginGraph> newDocument()
        {
            auto document = std::make_unique<PluginGraph> (formats, &settings);
            // As a player would: no inputs, a stereo output.
            document->getGraph().setPlayConfigDetails (0, 2, 44100.0, 512);
            settle();
            return document;
        }

        const juce::PluginDescription& type (const juce::String& name) const
        {
            for (const auto& d : internal->getInternalTypes())
                if (d.name == name)
                    return d;
            throw std::runtime_error ("no type");
        }

        NodeID add (PluginGraph& document, const juce::String& name, juce::Point<double> at = { 0.5, 0.5 })
        {
            const auto before = document.getGraph().getNumNodes();
            document.addPluginAt (type (name), at);
            settle();
            // Creation finishes in the message loop, so the count is compared after settle. The
            // number of dialogs is printed because a refused plug-in opens one.
            EXPECT_EQ (document.getGraph().getNumNodes(), before + 1) << name << " " << dialogs.getMessageBoxes().size();
            // The id is found by name, so it is certain only while the document holds one plug-in
            // of that type.
            return document.findNodeByName (name)->nodeID;
        }

        static void connect (PluginGraph& document, NodeID src, int srcChannel, NodeID dst, int dstChannel)
        {
            ASSERT_TRUE (document.getGraph().addConnection ({ { src, srcChannel }, { dst, dstChannel } }));
        }

        ScriptedDialogLayer dialogs;
        juce::AudioPluginFormatManager formats;
        InternalPluginFormat* internal = nullptr;
        juce::PropertySet settings;
        juce::TemporaryFile folder;
    };
}

TEST_F (PluginGraphTest, ANewDocumentHoldsTheMidiInputAndAudioOutputUnchanged)
{
    std::unique_ptr<Lumenstation::PluginGraph> holder;   // as the device manager holds it
    holder = newDocument();
    auto& document = dynamic_cast<PluginGraph&> (*holder);

    ASSERT_EQ (document.getGraph().getNumNodes(), 2);
    auto midiIn = document.findNodeByName ("midi input");
    auto audioOut = document.findNodeByName ("Audio Output");
    ASSERT_NE (midiIn, nullptr);
    ASSERT_NE (audioOut, nullptr);
    EXPECT_EQ (document.readNodePosition (midiIn->nodeID), juce::Point<double> (0.5, 0.025));
    EXPECT_EQ (document.readNodePosition (audioOut->nodeID), juce::Point<double> (0.5, 0.975));
    EXPECT_FALSE (document.hasChangedSinceSaved());
    EXPECT_EQ (document.getDocumentTitle(), "Unnamed");
}

TEST_F (PluginGraphTest, GraphEditsMarkTheDocumentChangedParameterMovesDoNot)
{
    auto document = newDocument();
    const auto gain = add (*document, "Gain PlugIn");
    document->setChangedFlag (false);

    // The wrapper has no parameters of its own, so the wrapped processor's first one is moved.
    dynamic_cast<InternalPlugin&> (*document->getGraph().getNodeForId (gain)->getProcessor())
        .getWrappedProcessor().getParameters()[0]->setValueNotifyingHost (0.1f);
    settle();
    EXPECT_FALSE (document->hasChangedSinceSaved());

    connect (*document, gain, 0, document->findNodeByName ("Audio Output")->nodeID, 0);
    settle();
    EXPECT_TRUE (document->hasChangedSinceSaved());
}

TEST_F (PluginGraphTest, APluginThatCannotBeMadeShowsTheErrorAndAddsNothing)
{
    auto document = newDocument();

    auto unknown = type ("Gain PlugIn");
    // The unique id still belongs to Gain PlugIn, so this refusal shows that the name decides.
    unknown.name = "Gain PlugIn 2";
    document->addPluginAt (unknown, { 0.1, 0.1 });
    auto otherFormat = type ("Gain PlugIn");
    otherFormat.pluginFormatName = "SomeOtherFormat";
    document->addPluginAt (otherFormat, { 0.1, 0.1 });
    settle();

    EXPECT_EQ (document->getGraph().getNumNodes(), 2);
    const auto boxes = dialogs.getMessageBoxes();
    // Both requests were made before the loop ran, and their boxes come in the order of the
    // requests.
    ASSERT_EQ (boxes.size(), 2u);
    EXPECT_EQ (boxes[0].title, "Couldn't create plugin");
    EXPECT_EQ (boxes[0].text, "Invalid internal plugin name");
    EXPECT_EQ (boxes[1].title, "Couldn't create plugin");
    EXPECT_FALSE (boxes[1].text.isEmpty());
}

TEST_F (PluginGraphTest, PositionsAreKeptAsAddedAndClampedWhenStored)
{
    auto document = newDocument();
    const auto id = add (*document, "Gain PlugIn", { 1.5, -0.2 });
    // addPluginAt keeps the point as given, while storeNodePosition limits both coordinates to the
    // range 0 to 1: (1.5, -0.2) becomes (1.0, 0.0).
    EXPECT_EQ (document->readNodePosition (id), juce::Point<double> (1.5, -0.2));
    EXPECT_TRUE (document->hasChangedSinceSaved());

    document->storeNodePosition (id, { 1.5, -0.2 });
    EXPECT_EQ (document->readNodePosition (id), juce::Point<double> (1.0, 0.0));

    // An id with no node is ignored on storing and reads back as (0, 0).
    document->storeNodePosition (NodeID { 999 }, { 0.3, 0.3 });
    EXPECT_EQ (document->readNodePosition (NodeID { 999 }), juce::Point<double>());
}

TEST_F (PluginGraphTest, TheFileHoldsNodesAndConnectionsInTheirForm)
{
    auto document = newDocument();
    const auto midiIn = document->findNodeByName ("MIDI Input")->nodeID;
    const auto out = document->findNodeByName ("Audio Output")->nodeID;
    const auto gain = add (*document, "Gain PlugIn", { 0.25, 0.5 });
    const auto gate = add (*document, "NoiseGate", { 0.75, 0.5 });
    const auto arp = add (*document, "Arpeggiator", { 0.5, 0.2 });

    // A processor that is not a plug-in instance has no element, but its connections are written.
    auto bare = document->getGraph().addNode (std::make_unique<SineWaveSynth>());

    auto& gateProcessor = *document->getGraph().getNodeForId (gate)->getProcessor();
    auto gateLayout = gateProcessor.getBusesLayout();
    // Turning off the second input bus must still leave a BUS entry, marked disabled, so that a
    // reader of the file sees both bus indices.
    gateLayout.inputBuses.set (1, juce::AudioChannelSet::disabled());
    ASSERT_TRUE (gateProcessor.setBusesLayout (gateLayout));

    auto& gainNode = *document->getGraph().getNodeForId (gain);
    // The uiopen entry decides whether a window kind is written. Normal has one, so its missing
    // uiLastY comes out as an empty attribute; Generic has none, so its X is dropped.
    gainNode.properties.set ("uiopen_Normal", true);
    gainNode.properties.set ("uiLastX_Normal", 120);
    gainNode.properties.set ("uiLastX_Generic", 30);   // no "uiopen_Generic": not written

    connect (*document, midiIn, midi, arp, midi);
    connect (*document, gain, 1, out, 1);
    connect (*document, bare->nodeID, 0, gain, 0);

    const auto xml = document->createGraphXml();
    ASSERT_EQ (xml->getTagName(), "FILTERGRAPH");
    EXPECT_EQ (xml->getNumAttributes(), 0);

    // Nodes in the graph's order, then the connections.
    juce::StringArray tags;
    for (auto* child : xml->getChildIterator())
        tags.add (child->getTagName() + (child->hasAttribute ("uid") ? child->getStringAttribute ("uid") : juce::String()));
    juce::StringArray expectedTags { "FILTER1", "FILTER2" };
    for (const auto id : { gain, gate, arp })
        expectedTags.add ("FILTER" + juce::String (id.uid));
    for (int i = 0; i < 3; ++i)
        expectedTags.add ("CONNECTION");
    EXPECT_EQ (tags, expectedTags);

    const auto uniqueId = juce::String::toHexString (juce::String ("Gain PlugIn").hashCode());
    // The state text is the byte count, a dot and then one character for every six bits: 4 bytes
    // are 32 bits and need 6 characters after "4.". The attribute order matters too, since the
    // element is compared as text.
    const auto expectedGain =
        "<FILTER uid=\"" + juce::String (gain.uid) + "\" x=\"0.25\" y=\"0.5\" uiLastX_Normal=\"120\" uiLastY_Normal=\"\" uiopen_Normal=\"1\">"
        "<PLUGIN name=\"Gain PlugIn\" format=\"Internal\" category=\"Effect\" manufacturer=\"JUCE\" version=\"0.0.0\""
        " file=\"Gain PlugIn\" uniqueId=\"" + uniqueId + "\" isInstrument=\"0\" fileTime=\"0\" infoUpdateTime=\"0\""
        " numInputs=\"2\" numOutputs=\"2\" isShell=\"0\" hasARAExtension=\"0\" uid=\"0\"/>"
        "<STATE>4.....+.</STATE>"
        "<LAYOUT><INPUTS><BUS index=\"0\" layout=\"L R\"/></INPUTS><OUTPUTS><BUS index=\"0\" layout=\"L R\"/></OUTPUTS></LAYOUT>"
        "</FILTER>";
    // Children 0 and 1 are the default nodes, so 2 is the gain, 3 the gate and 4 the arpeggiator;
    // the connections start at 5.
    EXPECT_EQ (singleLine (*xml->getChildElement (2)), expectedGain);

    auto* gateLayoutXml = xml->getChildElement (3)->getChildByName ("LAYOUT");
    EXPECT_EQ (singleLine (*gateLayoutXml->getChildByName ("INPUTS")),
               "<INPUTS><BUS index=\"0\" layout=\"L R\"/><BUS index=\"1\" layout=\"disabled\"/></INPUTS>");

    EXPECT_EQ (singleLine (*xml->getChildElement (5)),
               "<CONNECTION srcFilter=\"1\" srcChannel=\"4096\" dstFilter=\"" + juce::String (arp.uid) + "\" dstChannel=\"4096\"/>");
    juce::StringArray connections;
    for (auto* c : xml->getChildWithTagNameIterator ("CONNECTION"))
        connections.add (c->getStringAttribute ("srcFilter") + ":" + c->getStringAttribute ("srcChannel") + ">"
                         + c->getStringAttribute ("dstFilter") + ":" + c->getStringAttribute ("dstChannel"));
    EXPECT_TRUE (connections.contains (juce::String (bare->nodeID.uid) + ":0>" + juce::String (gain.uid) + ":0"));
}

TEST_F (PluginGraphTest, SaveLoadSaveGivesTheSameFileAndRebuildsTheGraph)
{
    auto document = newDocument();
    const auto midiIn = document->findNodeByName ("MIDI Input")->nodeID;
    const auto out = document->findNodeByName ("Audio Output")->nodeID;
    const auto arp = add (*document, "Arpeggiator", { 0.3, 0.2 });
    const auto synth = add (*document, "Sine Wave Synth", { 0.3, 0.4 });
    const auto gain = add (*document, "Gain PlugIn", { 0.3, 0.7 });
    add (*document, "AudioPluginDemo", { 0.8, 0.5 });
    connect (*document, midiIn, midi, arp, midi);
    connect (*document, arp, midi, synth, midi);
    connect (*document, synth, 0, gain, 0);
    connect (*document, synth, 1, gain, 1);
    connect (*document, gain, 0, out, 0);
    dynamic_cast<InternalPlugin&> (*document->getGraph().getNodeForId (gain)->getProcessor())
        .getWrappedProcessor().getParameters()[0]->setValueNotifyingHost (0.25f);
    document->getGraph().getNodeForId (gain)->properties.set ("uiopen_Generic", false);
    document->getGraph().getNodeForId (gain)->properties.set ("uiLastX_Generic", 40);
    document->getGraph().getNodeForId (gain)->properties.set ("uiLastY_Generic", -7);

    const auto first = folder.getFile().getChildFile ("first.filtergraph");
    const auto second = folder.getFile().getChildFile ("second.filtergraph");
    folder.getFile().createDirectory();
    // The three false arguments turn off the overwrite question, the file chooser and the failure
    // message, so nothing waits for a user.
    ASSERT_EQ (document->saveAs (first, false, false, false), juce::FileBasedDocument::savedOk);
    EXPECT_EQ (document->getDocumentTitle(), "first");

    auto loaded = newDocument();
    // The new document already has its own MIDI Input and Audio Output. Loading replaces them,
    // which is why six nodes are expected and not eight. The uids come from the file, so ids taken
    // from the first document are valid in this one.
    const auto result = loaded->loadFrom (first, false);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    settle();
    // Checked after settle, because change messages caused by the rebuilding could arrive late and
    // mark a freshly loaded document as changed.
    EXPECT_FALSE (loaded->hasChangedSinceSaved());

    ASSERT_EQ (loaded->getGraph().getNumNodes(), 6);
    EXPECT_EQ (loaded->getGraph().getConnections().size(), 5u);
    EXPECT_EQ (loaded->readNodePosition (synth), juce::Point<double> (0.3, 0.4));
    auto& loadedGain = dynamic_cast<InternalPlugin&> (*loaded->getGraph().getNodeForId (gain)->getProcessor());
    EXPECT_FLOAT_EQ (loadedGain.getWrappedProcessor().getParameters()[0]->getValue(), 0.25f);

    ASSERT_EQ (loaded->saveAs (second, false, false, false), juce::FileBasedDocument::savedOk);
    // Equal text requires uids, order, positions, states and connections to come back as saved; a
    // loader that renumbered the nodes would fail here.
    EXPECT_EQ (second.loadFileAsString(), first.loadFileAsString());
}

TEST_F (PluginGraphTest, FilesThatAreNoGraphOrCannotBeRebuiltChangeNothing)
{
    auto document = newDocument();
    add (*document, "Reverb");
    folder.getFile().createDirectory();

    const auto saved = folder.getFile().getChildFile ("ok.filtergraph");
    ASSERT_EQ (document->saveAs (saved, false, false, false), juce::FileBasedDocument::savedOk);
    // Most cases below take this valid text and spoil one thing in it. The Reverb's state is empty
    // and saved as "0.", which is the text that the state cases replace.
    const auto text = saved.loadFileAsString();

    // Unsaved changes, which a refused file must leave unsaved.
    add (*document, "Reverb", { 0.25, 0.75 });
    ASSERT_TRUE (document->hasChangedSinceSaved());
    const auto before = singleLine (*document->createGraphXml());

    struct Case { const char* name; juce::String contents; const char* message; };
    // The state cases claim more bytes than the text holds, a negative count, and a character that
    // the encoding does not use. The category in the outside plug-in case limits the change to the
    // Reverb and leaves the I/O nodes alone. A null message means that the refusal matters but its
    // wording is not checked.
    const Case cases[] = {
        { "other root", "<?xml version=\"1.0\"?><GRAPH/>", "Not a valid mainProcessor file" },
        { "no xml", "not xml at all", "Not a valid mainProcessor file" },
        { "entities", "<!DOCTYPE x [<!ENTITY a 'b'>]><FILTERGRAPH/>", "Not a valid mainProcessor file" },
        { "state longer than its text", text.replace ("<STATE>0.", "<STATE>99999."), "Not a valid mainProcessor file" },
        { "negative state size", text.replace ("<STATE>0.", "<STATE>-4.AAAAAA"), "Not a valid mainProcessor file" },
        { "state outside the alphabet", text.replace ("<STATE>0.", "<STATE>1.A="), "Not a valid mainProcessor file" },
        { "outside plug-in", text.replace ("format=\"Internal\" category=\"Effect\"", "format=\"VST3\" category=\"Effect\""), nullptr },
        { "unknown type", text.replace ("name=\"Reverb\"", "name=\"Reverb 9\""), nullptr },
        { "position not a number", text.replace ("x=\"0.5\"", "x=\"nan\""), "Not a valid mainProcessor file" },
        { "duplicate uid", text.replace ("uid=\"2\"", "uid=\"1\""), "Not a valid mainProcessor file" },
        { "bad layout", text.replace ("layout=\"L R\"", "layout=\"nonsense\""), nullptr },
    };

    for (const auto& c : cases)
    {
        const auto file = folder.getFile().getChildFile (juce::String (c.name).replaceCharacter (' ', '_') + ".filtergraph");
        ASSERT_TRUE (file.replaceWithText (c.contents));
        const auto result = document->loadFrom (file, false);
        settle();
        EXPECT_TRUE (result.failed()) << c.name;
        if (c.message != nullptr)
        {
            EXPECT_EQ (result.getErrorMessage(), c.message) << c.name;
        }
        // An unknown type or a bad layout comes to light only when the nodes are being rebuilt. A
        // loader that cleared the current graph before the new one was complete would therefore
        // lose the user's work and fail here.
        EXPECT_EQ (singleLine (*document->createGraphXml()), before) << c.name;
        EXPECT_TRUE (document->hasChangedSinceSaved()) << c.name;
    }

    EXPECT_EQ (document->loadDocument (folder.getFile().getChildFile ("missing.filtergraph")).getErrorMessage(),
               "Not a valid mainProcessor file");
    settle();
    EXPECT_TRUE (document->hasChangedSinceSaved());

    // The root tag is compared without regard to case.
    const auto lower = folder.getFile().getChildFile ("lower.filtergraph");
    lower.replaceWithText (text.replace ("FILTERGRAPH", "filtergraph"));
    EXPECT_TRUE (document->loadFrom (lower, false).wasOk());
}

TEST_F (PluginGraphTest, OfflineRenderOfTheChainEqualsTheChainProcessedDirectly)
{
    constexpr double rate = 44100.0;
    // 60 x 512 = 30720 samples cover four arpeggiator steps of 6616, the last at 26464. Note 64 is
    // released at 40 x 512 + 100 = 20580, between the third and fourth steps, so a step made from
    // a changed set of held notes is compared too.
    constexpr int block = 512, blocks = 60;

    auto document = newDocument();
    const auto midiIn = document->findNodeByName ("MIDI Input")->nodeID;
    const auto out = document->findNodeByName ("Audio Output")->nodeID;
    const auto arp = add (*document, "Arpeggiator");
    const auto synth = add (*document, "Sine Wave Synth");
    const auto gain = add (*document, "Gain PlugIn");
    connect (*document, midiIn, midi, arp, midi);
    connect (*document, arp, midi, synth, midi);
    for (int c = 0; c < 2; ++c)
    {
        connect (*document, synth, c, gain, c);
        connect (*document, gain, c, out, c);
    }

    auto& graph = document->getGraph();
    graph.prepareToPlay (rate, block);

    Arpeggiator directArp;
    SineWaveSynth directSynth;
    GainProcessor directGain;
    for (juce::AudioProcessor* p : std::initializer_list<juce::AudioProcessor*> { &directArp, &directSynth, &directGain })
        prepare (*p, rate, block);

    // Returns a new buffer on each call, since processing rewrites the MIDI in place and the two
    // paths must not share it.
    const auto notesAt = [] (int b)
    {
        juce::MidiBuffer m;
        if (b == 0)
            for (int note : { 60, 64, 67 })
                m.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 10);
        if (b == 40)
            m.addEvent (juce::MidiMessage::noteOff (1, 64), 100);
        return m;
    };

    float loudest = 0.0f;
    for (int b = 0; b < blocks; ++b)
    {
        juce::AudioBuffer<float> viaGraph (2, block);
        viaGraph.clear();
        auto graphMidi = notesAt (b);
        graph.processBlock (viaGraph, graphMidi);

        juce::AudioBuffer<float> direct (2, block);
        direct.clear();
        auto directMidi = notesAt (b);
        // The arpeggiator needs the block length but no audio, so its buffer has no channels. It
        // replaces directMidi with its own notes, which the synth then reads; the order of the
        // three calls mirrors the connections in the graph.
        juce::AudioBuffer<float> noAudio (0, block);
        directArp.processBlock (noAudio, directMidi);
        directSynth.processBlock (direct, directMidi);
        directGain.processBlock (direct, directMidi);

        // Samples are compared exactly, as both paths run the same processors on the same input.
        // ASSERT_EQ stops at the first difference instead of reporting up to 60 x 2 x 512 = 61440
        // of them.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
                ASSERT_EQ (viaGraph.getSample (c, i), direct.getSample (c, i)) << "block " << b << " sample " << i;
        // Two silent outputs would also be equal; the peak is kept to rule that out.
        loudest = juce::jmax (loudest, direct.getMagnitude (0, block));
    }

    EXPECT_GT (loudest, 0.01f);   // the chain did play notes
    graph.releaseResources();
}

TEST_F (PluginGraphTest, RecentFilesAreKeptInTheSettings)
{
    auto document = newDocument();
    EXPECT_EQ (document->getLastDocumentOpened(), juce::File());

    const auto a = folder.getFile().getChildFile ("a.filtergraph"), b = folder.getFile().getChildFile ("b.filtergraph");
    document->setLastDocumentOpened (a);
    document->setLastDocumentOpened (b);
    document->setLastDocumentOpened (a);
    // Storing a again moves it to the front without a second entry. The files were never written
    // to disk, and the list keeps their names all the same.
    EXPECT_EQ (settings.getValue ("recentFilterGraphFiles"), a.getFullPathName() + "\n" + b.getFullPathName());
    EXPECT_EQ (document->getLastDocumentOpened(), a);

    // With a and b this makes 14 names for a list of 10: numbers 11 down to 2 remain, newest
    // first, and a and b fall off the end.
    for (int i = 0; i < 12; ++i)
        document->setLastDocumentOpened (folder.getFile().getChildFile (juce::String (i) + ".filtergraph"));
    juce::StringArray lines;
    lines.addLines (settings.getValue ("recentFilterGraphFiles"));
    EXPECT_EQ (lines.size(), 10);
    EXPECT_EQ (lines[0], folder.getFile().getChildFile ("11.filtergraph").getFullPathName());
}

TEST (PluginScaling, ChoicesAreStoredPerPluginLine)
{
    juce::PropertySet settings;
    // The choices used here are 0, 1 and 2. Choice 2 is stored with nothing after the colon, and
    // it is also what an identifier without a line reads as.
    storeAutoScaleChoice (settings, "/plugins/Synth", 1);
    storeAutoScaleChoice (settings, "/plugins/Syn", 0);      // a prefix of the first: a line of its own
    storeAutoScaleChoice (settings, "/plugins/Other", 2);    // no line yet: an empty choice
    EXPECT_EQ (settings.getValue ("autoScalePlugins"), "/plugins/Synth:1\n/plugins/Syn:0\n/plugins/Other:");

    EXPECT_EQ (autoScaleChoiceFor (settings, "/plugins/Synth"), 1);
    EXPECT_EQ (autoScaleChoiceFor (settings, "/plugins/Syn"), 0);
    EXPECT_EQ (autoScaleChoiceFor (settings, "/plugins/Other"), 2);
    EXPECT_EQ (autoScaleChoiceFor (settings, "plugins"), 2);

    storeAutoScaleChoice (settings, "/plugins/Synth", 0);
    storeAutoScaleChoice (settings, "/plugins/Syn", 2);
    // Storing choice 2 for an identifier that already has a line removes that line, and removing
    // "/plugins/Syn" must not take the line of "/plugins/Synth" with it.
    EXPECT_EQ (settings.getValue ("autoScalePlugins"), "/plugins/Synth:0\n/plugins/Other:");

    // Identifiers with colons of their own (drive letters) keep working.
    storeAutoScaleChoice (settings, "C:\\Plugins\\X.dll", 1);
    // Cutting the line at its first colon would leave just "C" as the identifier, and this lookup
    // would find nothing.
    EXPECT_EQ (autoScaleChoiceFor (settings, "C:\\Plugins\\X.dll"), 1);
}

} // namespace Lumenstation::PluginHost
