/*
 * Exercises the plug-in windows that a graph document opens for its nodes, and also the program
 * list, the parameter log and the choice of DPI handling. The window tests share a fixture that
 * supplies the document and records dialogs; they open windows through the document and read its
 * list of open windows back. The remaining tests build their objects directly and need no
 * document.
 */
#include "GraphTestSupport.h"
#include "pluginhost/GraphEditorPanel.h"
#include "pluginhost/InternalPlugin.h"
#include "pluginhost/PluginWindow.h"
#include "pluginhost/GainProcessor.h"

namespace Lumenstation::PluginHost
{
using namespace Testing;

namespace
{
    using Kind = PluginWindow::Kind;

    struct PluginWindowTest : GraphDocumentFixture {};

    /** A processor with named programs and nothing else. */
    struct ProgramsProcessor : StubProcessor
    {
        explicit ProgramsProcessor (juce::StringArray programNames) : names (std::move (programNames)) {}

        const juce::String getName() const override { return "Programs"; }
        int getNumPrograms() override { return names.size(); }
        // StringArray yields an empty string for an index out of range, so a bad program index
        // gives an empty name.
        const juce::String getProgramName (int i) override { return names[i]; }

        juce::StringArray names;
    };
}

TEST_F (PluginWindowTest, OneWindowPerNodeAndKindReopenedWhereItWasLeft)
{
    auto gain = add ("Gain PlugIn");
    ASSERT_NE (gain, nullptr);

    auto* normal = document->openWindowFor (gain, Kind::normal);
    ASSERT_NE (normal, nullptr);
    // Asking again for the same node and kind returns the window already open, which is why three
    // calls leave two windows.
    EXPECT_EQ (document->openWindowFor (gain, Kind::normal), normal);
    auto* generic = document->openWindowFor (gain, Kind::generic);
    ASSERT_NE (generic, nullptr);
    EXPECT_NE (generic, normal);
    EXPECT_EQ (document->getOpenWindows().size(), 2);
    EXPECT_EQ (normal->getName(), "Gain PlugIn");
    EXPECT_NE (normal->getContentComponent(), nullptr);
    // The open flag and the last position are kept in the node's own properties, under keys that
    // end in the kind's name.
    EXPECT_TRUE ((bool) gain->properties["uiopen_Normal"]);

    // A kind never opened before starts somewhere in [0, 500).
    EXPECT_TRUE (juce::isPositiveAndBelow (generic->getX(), 500));
    EXPECT_TRUE (juce::isPositiveAndBelow (generic->getY(), 500));

    normal->setTopLeftPosition (120, 80);
    // Closing takes the window off the document's list but leaves its position on the node, which
    // the reopening below relies on.
    normal->closeButtonPressed();
    EXPECT_EQ (document->getOpenWindows().size(), 1);
    EXPECT_FALSE ((bool) gain->properties["uiopen_Normal"]);
    EXPECT_EQ ((int) gain->properties["uiLastX_Normal"], 120);

    // The node menu opens the same kind again, at its stored place.
    GraphEditorPanel panel (*document);
    panel.setSize (800, 600);
    panel.findNodeComponent (gain->nodeID)->performMenuItem (GraphEditorPanel::PluginComponent::showGui);
    // A newly opened window is appended, here after the generic one that is still open.
    auto* reopened = document->getOpenWindows().getLast();
    EXPECT_EQ (reopened->kind, Kind::normal);
    EXPECT_EQ (reopened->getPosition(), juce::Point<int> (120, 80));
}

TEST_F (PluginWindowTest, AnInternalPluginWithoutEditorGetsNoWindowOfAnyKind)
{
    auto reverb = add ("Reverb");
    ASSERT_NE (reverb, nullptr);

    // The refusal does not depend on the kind: each of the five attempts returns null and adds one
    // message box.
    for (auto kind : { Kind::normal, Kind::generic, Kind::programs, Kind::io, Kind::debug })
        EXPECT_EQ (document->openWindowFor (reverb, kind), nullptr);

    const auto boxes = dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 5u);
    EXPECT_EQ (boxes[0].title, "No GUI detected");
    EXPECT_EQ (boxes[0].text, "No GUI detected for plugin : Reverb");
    EXPECT_TRUE (document->getOpenWindows().isEmpty());

    // A node whose processor is no plug-in instance: nothing, silently.
    auto plain = document->getGraph().addNode (std::make_unique<ProgramsProcessor> (juce::StringArray()));
    EXPECT_EQ (document->openWindowFor (plain, Kind::generic), nullptr);
    EXPECT_EQ (dialogs.getMessageBoxes().size(), 5u);
}

TEST_F (PluginWindowTest, WindowsGoWithTheirNodeAndWithTheGraph)
{
    auto gain = add ("Gain PlugIn");
    auto logger = add ("MIDI Logger");
    document->openWindowFor (gain, Kind::debug);
    document->openWindowFor (gain, Kind::programs);
    // This window belongs to another node, so it must survive when the gain node and its two
    // windows go.
    document->openWindowFor (logger, Kind::normal);
    ASSERT_EQ (document->getOpenWindows().size(), 3);

    document->getGraph().removeNode (gain->nodeID);
    settle();
    ASSERT_EQ (document->getOpenWindows().size(), 1);
    EXPECT_EQ (document->getOpenWindows()[0]->node, logger);

    // The result tells whether there was anything to close: true with one window open, false right
    // after.
    EXPECT_TRUE (document->closeAllWindows());
    EXPECT_FALSE (document->closeAllWindows());

    document->openWindowFor (logger, Kind::generic);
    document->startNewGraph();
    EXPECT_TRUE (document->getOpenWindows().isEmpty());
}

TEST_F (PluginWindowTest, LoadingAGraphClosesTheOldNodesWindowsARefusedFileKeepsThem)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto saved = folder.getFile().getChildFile ("saved.filtergraph");
    const auto broken = folder.getFile().getChildFile ("broken.filtergraph");
    ASSERT_TRUE (broken.replaceWithText ("not xml at all"));

    // The saved graph holds a gain node with the same id as the one whose window stays open.
    auto gain = add ("Gain PlugIn");
    // The three false flags turn off the overwrite warning, the file chooser and the failure
    // message, so the call cannot stop for a dialog. The logger is added only after the save and
    // is therefore absent from the file.
    ASSERT_EQ (document->saveAs (saved, false, false, false), juce::FileBasedDocument::savedOk);
    auto logger = add ("MIDI Logger");
    document->openWindowFor (gain, Kind::generic);
    document->openWindowFor (logger, Kind::normal);
    ASSERT_EQ (document->getOpenWindows().size(), 2);
    settle();

    EXPECT_TRUE (document->loadFrom (broken, false).failed());
    settle();
    EXPECT_EQ (document->getOpenWindows().size(), 2);
    // Comparing node pointers and not just ids shows that a failed load did not rebuild the nodes.
    EXPECT_EQ (document->getGraph().getNodeForId (gain->nodeID), gain);
    EXPECT_EQ (document->getGraph().getNodeForId (logger->nodeID), logger);

    ASSERT_TRUE (document->loadFrom (saved, false).wasOk());
    // Checked before settle() as well as after it: the windows have to be gone when loadFrom
    // returns, not at some later message.
    EXPECT_TRUE (document->getOpenWindows().isEmpty()) << "no window of a removed node stays open";
    settle();
    EXPECT_TRUE (document->getOpenWindows().isEmpty());
    EXPECT_EQ (document->getGraph().getNodeForId (logger->nodeID), nullptr);
    ASSERT_NE (document->getGraph().getNodeForId (gain->nodeID), nullptr);
    // The loaded node has the old id but is a different object, so matching by id alone would
    // confuse it with the removed one.
    EXPECT_NE (document->getGraph().getNodeForId (gain->nodeID), gain);

    // Windows opened on the loaded graph follow it as before.
    auto loadedGain = document->getGraph().getNodeForId (gain->nodeID);
    EXPECT_NE (document->openWindowFor (loadedGain, Kind::generic), nullptr);
    EXPECT_EQ (document->getOpenWindows().size(), 1);
}

TEST (ProgramsWindow, ListsProgramNamesInRowsOf25WithinLimits)
{
    struct Case { juce::StringArray names; int height; };
    juce::StringArray twenty;
    for (int i = 0; i < 20; ++i)
        twenty.add ("P" + juce::String (i));

    // The height is 25 per program, held between 25 and 400: no names give 25, three give 75, and
    // twenty would need 500 but stop at 400.
    for (const auto& c : { Case { {}, 25 }, Case { { "One", "   ", "Three" }, 75 }, Case { twenty, 400 } })
    {
        ProgramsProcessor processor (c.names);
        PluginWindow::ProgramAudioProcessorEditor editor (processor);
        EXPECT_EQ (editor.getWidth(), 400);
        EXPECT_EQ (editor.getHeight(), c.height);
        // The panel's content is not limited like the editor: twenty rows are 500 high inside 400,
        // and an empty list is 0 high.
        EXPECT_EQ (editor.getPanel().getTotalContentHeight(), 25 * c.names.size());
    }

    ProgramsProcessor processor ({ "One", "   " });
    PluginWindow::ProgramAudioProcessorEditor editor (processor);
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
    EXPECT_EQ (image.getWidth(), 400);
    juce::StringArray shown;
    // Held in a std::function so that it can call itself; it walks the component tree depth first
    // and gathers rows in child order.
    std::function<void (juce::Component&)> collect = [&] (juce::Component& c)
    {
        if (auto* row = dynamic_cast<juce::PropertyComponent*> (&c))
            shown.add (row->getName());
        for (auto* child : c.getChildren())
            collect (*child);
    };
    collect (editor);
    // A name made only of spaces is listed as Unnamed.
    EXPECT_EQ (shown, juce::StringArray ({ "One", "Unnamed" }));
}

TEST (DebugLog, LinesAreFormattedQueuedAndTrimmed)
{
    GainProcessor gain;
    PluginDebugWindow log (gain);
    EXPECT_EQ (log.getLogLines(), juce::StringArray ({ "Parameter debug log started" }));

    // Parameter events are queued and reach the list only in handleAsyncUpdate, which the test
    // calls itself so that no message loop is needed.
    gain.gain().setValueNotifyingHost (0.25f);
    gain.gain().beginChangeGesture();
    log.handleAsyncUpdate();
    ASSERT_EQ (log.getLogLines().size(), 3);
    EXPECT_EQ (log.getLogLines()[1], "parameter change \"Gain\" [0]: \"" + gain.gain().getCurrentValueAsText() + "\" (0.2500)");
    EXPECT_EQ (log.getLogLines()[2], "gesture \"Gain\" [0]: start");
    gain.gain().endChangeGesture();   // pending

    // 401 lines in the list: the next update keeps the last 300 and adds what is pending.
    for (int i = 0; i < 397; ++i)
        log.addLogLine ("x", gain.gain(), juce::String (i));
    log.handleAsyncUpdate();
    ASSERT_EQ (log.getLogLines().size(), 401);
    for (int i = 0; i < 5; ++i)
        log.addLogLine ("y", gain.gain(), juce::String (i));
    log.handleAsyncUpdate();
    // Trimming comes before adding: 401 lines are cut to 300, then 5 pending ones make 305. The
    // newest kept line is thus at index 299 and the last new one at 304.
    EXPECT_EQ (log.getLogLines().size(), 305);
    EXPECT_EQ (log.getLogLines()[299], "x \"Gain\" [0]: 396");
    EXPECT_EQ (log.getLogLines()[304], "y \"Gain\" [0]: 4");
}

TEST (DpiChoice, OnlyVstPluginsFollowTheirOwnOrTheGeneralChoice)
{
    juce::PluginDescription vst, other;
    vst.pluginFormatName = "VST3";
    vst.fileOrIdentifier = "/plugins/Echo.vst3";
    other.pluginFormatName = "Internal";
    // The path is the same as the VST's, so only the format name can account for a different
    // answer.
    other.fileOrIdentifier = vst.fileOrIdentifier;

    struct Case { juce::String lines; bool general; bool vstUnaware; };
    // A line holding the plug-in's path wins over the general setting, with 0 for an unaware
    // window and 1 for a normal one. Without such a line the general setting decides. The last
    // path merely begins like the plug-in's, so its 0 must not apply.
    const Case cases[] = {
        { "/plugins/Echo.vst3:0", false, true },
        { "/plugins/Echo.vst3:1", true, false },
        { "", true, true },
        { "", false, false },
        { "/plugins/Echo.vst3.old:0", false, false },
    };

    for (const auto& c : cases)
    {
        juce::PropertySet settings;
        settings.setValue ("autoScalePlugins", c.lines);
        settings.setValue ("autoScalePluginWindows", c.general);
        EXPECT_EQ (needsDpiUnawareWindow (vst, &settings), c.vstUnaware) << c.lines;
        EXPECT_EQ (makeDpiDisablerFor (vst, &settings) != nullptr, c.vstUnaware);
        EXPECT_FALSE (needsDpiUnawareWindow (other, &settings));
    }
}

} // namespace Lumenstation::PluginHost
