/*
 * Tests a complete GraphDocumentComponent against an audio device that renders on request, so
 * sound, MIDI, layout, side panels and drag and drop are checked without hardware or a visible
 * window. The fixture opens the device before it builds the view and puts two internal plug-ins in
 * the known list for drops to pick by index. Tests call settle() between an action and its check,
 * because posted work takes effect when the message loop runs.
 */
#include "GraphTestSupport.h"
#include "pluginhost/GraphDocumentComponent.h"
#include "pluginhost/OfflineAudioDevice.h"

namespace Lumenstation::PluginHost
{
using namespace Testing;

namespace
{
    constexpr int midi = juce::AudioProcessorGraph::midiChannelIndex;

    struct GraphDocumentComponentTest : ::testing::Test
    {
        GraphDocumentComponentTest()
        {
            DialogLayer::set (&dialogs);
            // The format manager takes ownership; internal is a borrowed pointer, good for as long
            // as formats lives.
            formats.addFormat (internal = new InternalPluginFormat());
            EXPECT_TRUE (openOfflineDevice (devices, 48000.0, 256).isEmpty());

            // Drops name plug-ins by list index and rely on 0 being the gain and 1 the synth, so
            // another known type could shift those numbers.
            for (const auto& d : internal->getInternalTypes())
                if (d.name == "Gain PlugIn" || d.name == "Sine Wave Synth")
                    known.addType (d);

            view = std::make_unique<GraphDocumentComponent> (formats, devices, known, &settings);
            view->setSize (800, 600);
            settle();
        }

        ~GraphDocumentComponentTest() override
        {
            // The view goes first, while the device, the known list and the dialogs still exist.
            // Clearing the dialog layer keeps it from pointing at the dialogs member once the
            // fixture is gone.
            view.reset();
            devices.closeAudioDevice();
            DialogLayer::set (nullptr);
        }

        // Needs an open device: there is nothing to dereference after closeAudioDevice().
        OfflineAudioIODevice& device() { return dynamic_cast<OfflineAudioIODevice&> (*devices.getCurrentAudioDevice()); }

        juce::DragAndDropTarget::SourceDetails dragOf (juce::String description, juce::Point<int> at)
        {
            return { description, &view->getPluginListBox(), at };
        }

        ScriptedDialogLayer dialogs;
        juce::AudioPluginFormatManager formats;
        InternalPluginFormat* internal = nullptr;
        juce::AudioDeviceManager devices;
        juce::KnownPluginList known;
        juce::PropertySet settings;
        std::unique_ptr<GraphDocumentComponent> view;
    };
}

// The view plays its graph on the offline device: a key on the on-screen keyboard reaches a
// synth wired from the MIDI input to the audio output.
TEST_F (GraphDocumentComponentTest, PlaysTheGraphOnTheOfflineDeviceWithKeyboardMidi)
{
    auto& document = *view->document;
    EXPECT_EQ (device().getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (document.getGraph().getSampleRate(), 48000.0);

    view->itemDropped (dragOf ("PLUGIN: 1", { 400, 300 }));
    settle();
    auto synth = document.findNodeByName ("Sine Wave Synth");
    ASSERT_NE (synth, nullptr);
    auto& graph = document.getGraph();
    const auto midiIn = document.findNodeByName ("MIDI Input")->nodeID;
    const auto out = document.findNodeByName ("Audio Output")->nodeID;
    ASSERT_TRUE (graph.addConnection ({ { midiIn, midi }, { synth->nodeID, midi } }));
    ASSERT_TRUE (graph.addConnection ({ { synth->nodeID, 0 }, { out, 0 } }));
    ASSERT_TRUE (graph.addConnection ({ { synth->nodeID, 1 }, { out, 1 } }));

    // Silence has to be exact before the first note: 4 blocks of 256 are 1024 samples.
    EXPECT_EQ (device().renderBlocks (4).getMagnitude (0, 4 * 256), 0.0f);
    view->getKeyboardState().noteOn (1, 69, 1.0f);
    const auto sound = device().renderBlocks (8);
    EXPECT_EQ (sound.getNumChannels(), 2);
    EXPECT_GT (sound.getMagnitude (0, 0, sound.getNumSamples()), 0.05f);
    EXPECT_GT (sound.getMagnitude (1, 0, sound.getNumSamples()), 0.05f);
}

// Keys and MIDI input reach the player's collector only while a device runs and drains it:
// before any device gave it a sample rate, and after the device closed, nothing is queued.
TEST_F (GraphDocumentComponentTest, MidiWithoutARunningDeviceIsNotQueued)
{
    const auto playAndDrain = [] (GraphDocumentComponent& v)
    {
        for (int i = 0; i < 20; ++i)
        {
            v.getKeyboardState().noteOn (1, 60, 1.0f);
            v.getKeyboardState().noteOff (1, 60, 0.0f);
        }
        // The collector places events by time, so a message handed in by hand needs a time stamp
        // in seconds on the high-resolution counter's clock.
        v.getMidiInputCallback().handleIncomingMidiMessage (
            nullptr, juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100).withTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001));
        juce::MidiBuffer drained;
        v.getPlayer().getMidiMessageCollector().removeNextBlockOfMessages (drained, 256);
        return drained.getNumEvents();
    };

    {
        juce::AudioDeviceManager noDevice;
        GraphDocumentComponent fresh (formats, noDevice, known, &settings);
        EXPECT_EQ (playAndDrain (fresh), 0);
    }

    devices.closeAudioDevice();
    EXPECT_EQ (playAndDrain (*view), 0);

    ASSERT_TRUE (openOfflineDevice (devices, 48000.0, 256).isEmpty());
    // 20 on and off pairs make 40 events, and the note from the input callback is the 41st.
    EXPECT_EQ (playAndDrain (*view), 41);
}

// At height 600 the title takes 40 from the top, the keyboard 80 from the bottom and the tooltip
// bar 20 above it, which leaves the editor 600 - 40 - 80 - 20 = 460.
TEST_F (GraphDocumentComponentTest, LayoutGivesEachBarItsSliceWhileThereIsRoom)
{
    EXPECT_EQ (view->getTitleBar()->getBounds(), juce::Rectangle<int> (0, 0, 800, 40));
    EXPECT_EQ (view->getKeyboard()->getBounds(), juce::Rectangle<int> (0, 520, 800, 80));
    EXPECT_EQ (view->getTooltipBar()->getBounds(), juce::Rectangle<int> (0, 500, 800, 20));
    EXPECT_EQ (view->editorPanel->getBounds(), juce::Rectangle<int> (0, 40, 800, 460));
    EXPECT_EQ (view->getTitleBar()->burgerButton.getBounds(), juce::Rectangle<int> (10, 10, 20, 20));
    EXPECT_EQ (view->getTitleBar()->pluginButton.getBounds(), juce::Rectangle<int> (770, 10, 20, 20));

    // At height 100 the bars are served in order: the title takes its 40, the keyboard gets the 60
    // left instead of 80, and nothing remains for the tooltip bar and the editor.
    view->setSize (800, 100);
    EXPECT_EQ (view->getTitleBar()->getHeight(), 40);
    EXPECT_EQ (view->getKeyboard()->getHeight(), 60);
    EXPECT_EQ (view->getTooltipBar()->getHeight(), 0);
    EXPECT_EQ (view->editorPanel->getHeight(), 0);
}

TEST_F (GraphDocumentComponentTest, NothingRefreshesWhileTheViewIsOffScreen)
{
    // The host view is built at start-up and mostly never shown: its keyboard and tooltip bar
    // would otherwise wake the program 30 times a second for nothing.
    ASSERT_FALSE (view->getKeyboard()->isShowing());
    EXPECT_FALSE (view->getKeyboard()->refreshTimer().isTimerRunning());
    EXPECT_FALSE (view->getTooltipBar()->isLooking());

    // Hiding and showing again changes the visible flag, yet the view has no window, so
    // isShowing() stays false and the timer must not start.
    view->getKeyboard()->setVisible (false);
    view->getKeyboard()->setVisible (true);
    EXPECT_FALSE (view->getKeyboard()->refreshTimer().isTimerRunning());
}

TEST_F (GraphDocumentComponentTest, ANarrowViewKeepsOnlyTheSidePanelOpenedLast)
{
    view->setSize (690, 600);   // less than 300 + 250 + 150
    view->getTitleBar()->burgerButton.triggerClick();
    settle();
    EXPECT_TRUE (view->isShowing (view->getSettingsPanel()));

    view->openSidePanel (false);
    EXPECT_FALSE (view->isShowing (view->getSettingsPanel()));
    EXPECT_TRUE (view->isShowing (view->getPluginPanel()));

    view->openSidePanel (true);
    EXPECT_TRUE (view->isShowing (view->getSettingsPanel()));
    EXPECT_FALSE (view->isShowing (view->getPluginPanel()));

    // Exactly 300 + 250 + 150, so the limit itself still counts as wide enough.
    view->setSize (700, 600);   // room for both
    view->openSidePanel (false);
    EXPECT_TRUE (view->isShowing (view->getSettingsPanel()));
    EXPECT_TRUE (view->isShowing (view->getPluginPanel()));
    settle (400);
}

TEST_F (GraphDocumentComponentTest, APluginDraggedFromTheListLandsAtTheDropPoint)
{
    auto& list = view->getPluginListBox();
    // A drag is accepted when the description has the plug-in prefix and the source is the list
    // box. Each refusal below breaks one of the two conditions.
    EXPECT_TRUE (view->isInterestedInDragSource (dragOf ("PLUGIN: 0", {})));
    EXPECT_FALSE (view->isInterestedInDragSource (dragOf ("OTHER: 0", {})));
    EXPECT_FALSE (view->isInterestedInDragSource ({ "PLUGIN: 0", view.get(), {} }));

    // Only a press on the selected row starts a drag.
    juce::ListBoxModel& model = *list.getModel();
    list.setBounds (0, 0, 250, 400);
    list.selectRow (0);
    // Calls the model's mouse handler directly, with the point in list coordinates, so no real
    // mouse or window is needed.
    auto press = [&] (juce::Point<float> at)
    {
        const auto now = juce::Time::getCurrentTime();
        dynamic_cast<juce::MouseListener&> (model).mouseDown (
            juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 0, 0, 0, 0, 0, &list, &list,
                              now, at, now, 1, false));
    };
    juce::SparseSet<int> selected;
    selected.addRange ({ 0, 1 });
    press ({ 20.0f, 60.0f });   // the second row
    EXPECT_TRUE (model.getDragSourceDescription (selected).isVoid());
    press ({ 20.0f, 20.0f });
    EXPECT_EQ (model.getDragSourceDescription (selected).toString(), "PLUGIN: 0");

    // Dropped onto the open plug-in panel: nothing.
    view->openSidePanel (false);
    settle (400);
    view->itemDropped (dragOf ("PLUGIN: 0", view->getPluginPanel().getBounds().getCentre()));
    settle();
    // Two is the untouched graph: its MIDI input and its audio output.
    EXPECT_EQ (view->document->getGraph().getNumNodes(), 2);

    // With the editor panel's top edge at y 40, this view point is (200, 115) in the panel, where
    // the centre of the new box must lie.
    view->itemDropped (dragOf ("PLUGIN: 0", { 200, 155 }));
    settle();
    auto gain = view->document->findNodeByName ("Gain PlugIn");
    ASSERT_NE (gain, nullptr);
    EXPECT_EQ (view->editorPanel->findNodeComponent (gain->nodeID)->getBounds().getCentre(),
               view->editorPanel->getLocalPoint (view.get(), juce::Point<int> (200, 155)));

    // An index the list does not have asks the document for an empty description, which fails.
    view->itemDropped (dragOf ("PLUGIN: 7", { 200, 155 }));
    settle();
    // The count stays at the two ends plus the gain. One message box for the entire test also
    // shows that the drop on the open panel raised none.
    EXPECT_EQ (view->document->getGraph().getNumNodes(), 3);
    EXPECT_EQ (dialogs.getMessageBoxes().size(), 1u);
}

TEST_F (GraphDocumentComponentTest, TheViewLeavesNoRegistrationBehind)
{
    // With the view gone, the device manager, the known list and the audio device are each made to
    // call their listeners. The synchronous messages do so right here, so a view still registered
    // would be called after its destruction.
    view.reset();
    devices.sendSynchronousChangeMessage();
    known.addType (internal->getInternalTypes()[2]);
    known.sendSynchronousChangeMessage();
    EXPECT_EQ (device().renderBlocks (2).getNumSamples(), 512);
}

} // namespace Lumenstation::PluginHost
