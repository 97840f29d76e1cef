/*
 * Tests the window that edits a processor's buses: the layouts it offers, adding, removing and
 * switching off buses, and what closing it does. Handlers are called directly or through the
 * controls, and results are read from the processor and, when it sits in a graph, from the graph's
 * connections. The main subject is a small processor whose rules differ for inputs and outputs;
 * further tests use the multi-output and surround processors, on their own and inside
 * InternalPlugin. A window must be destroyed before the processor it edits, since closing resumes
 * that processor.
 */
#include "GraphTestSupport.h"
#include "pluginhost/IOConfigurationWindow.h"
#include "pluginhost/InternalPlugin.h"
#include "pluginhost/MultiOutSynth.h"
#include "pluginhost/SurroundProcessor.h"

namespace Lumenstation::PluginHost
{
using namespace Testing;

namespace
{
    using Section = IOConfigurationWindow::InputOutputConfig;

    /** Buses of mono, stereo or 5.1; the input cannot be disabled, outputs can and may be added. */
    struct LayoutsProcessor : StubProcessor
    {
        LayoutsProcessor()
            : StubProcessor (Buses().withInput ("In", juce::AudioChannelSet::stereo())
                                                     .withOutput ("Out", juce::AudioChannelSet::stereo()))
        {
        }

        // A disabled bus has no channels and matches none of the allowed sets, so it fails the
        // input loop, while the second condition of the output loop lets it through. The window's
        // layout list and its enabled toggle are expected to reflect these answers.
        bool isBusesLayoutSupported (const BusesLayout& layout) const override
        {
            auto allowed = [] (const juce::AudioChannelSet& set)
            {
                return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo()
                    || set == juce::AudioChannelSet::create5point1();
            };
            for (const auto& set : layout.inputBuses)
                if (! allowed (set))
                    return false;
            for (const auto& set : layout.outputBuses)
                if (! allowed (set) && ! set.isDisabled())
                    return false;
            return true;
        }

        bool canAddBus (bool isInput) const override    { return ! isInput; }
        bool canRemoveBus (bool isInput) const override { return ! isInput; }

        // Keeps each call, so a test can tell how often and with what settings the processor was
        // prepared.
        void prepareToPlay (double rate, int block) override { prepared.push_back ({ rate, block }); }
        const juce::String getName() const override { return "Layouts"; }

        std::vector<std::pair<double, int>> prepared;
    };

    // Writes an item as its id and its text, as in "6 5.1 Surround". The ids in the layout box are
    // channel counts: 1, 2 and 6.
    juce::StringArray itemsOf (const juce::ComboBox& box)
    {
        juce::StringArray items;
        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (juce::String (box.getItemId (i)) + " " + box.getItemText (i));
        return items;
    }

    struct IOConfigurationWindowTest : GraphDocumentFixture
    {
        IOConfigurationWindowTest()
        {
            auto owned = std::make_unique<LayoutsProcessor>();
            // Taken before the move, after which the graph node owns the processor and this
            // pointer is borrowed.
            processor = owned.get();
            node = document->getGraph().addNode (std::move (owned));
            const auto out = document->findNodeByName ("Audio Output")->nodeID;
            // Both channels are wired to the output, so a test can see a disconnection as 2
            // connections becoming 0.
            document->getGraph().addConnection ({ { node->nodeID, 0 }, { out, 0 } });
            document->getGraph().addConnection ({ { node->nodeID, 1 }, { out, 1 } });
        }

        LayoutsProcessor* processor = nullptr;
        juce::AudioProcessorGraph::Node::Ptr node;
    };
}

TEST_F (IOConfigurationWindowTest, ShowsBothDirectionsWithTheLayoutsEachBusSupports)
{
    IOConfigurationWindow window (*processor, document.get());
    ASSERT_NE (window.inputSection, nullptr);
    ASSERT_NE (window.outputSection, nullptr);
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (400, 360));
    EXPECT_EQ (window.title.getText(), "Layouts");

    for (auto* section : { window.inputSection.get(), window.outputSection.get() })
    {
        EXPECT_EQ (itemsOf (section->layoutBox), juce::StringArray ({ "1 Mono", "2 Stereo", "6 5.1 Surround" }));
        EXPECT_EQ (section->layoutBox.getSelectedId(), 2);
        EXPECT_EQ (section->busNameLabel.getText(), section->isInput ? "In" : "Out");
        EXPECT_EQ (section->busBoxes.plusEnabled, ! section->isInput);
        EXPECT_EQ (section->busBoxes.minusEnabled, ! section->isInput);
        EXPECT_EQ (section->busBoxes.getHeader().getNumColumns (true), 3);   // "1", "+", "-"
    }
    EXPECT_EQ (window.inputSection->ioLabel.getText(), "Input Configuration");
    EXPECT_FALSE (window.inputSection->enabledToggle.isEnabled());   // the input cannot be disabled
    EXPECT_TRUE (window.outputSection->enabledToggle.isEnabled());
    EXPECT_TRUE (window.outputSection->enabledToggle.getToggleState());

    const auto image = window.createComponentSnapshot (window.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (2, 2), window.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

TEST_F (IOConfigurationWindowTest, ALayoutChangeDisconnectsTheNodeAndTheSameLayoutDoesNothing)
{
    IOConfigurationWindow window (*processor, document.get());
    auto& output = *window.outputSection;

    output.layoutBox.setSelectedId (2, juce::sendNotificationSync);   // already stereo
    EXPECT_EQ (document->getGraph().getConnections().size(), 2u);

    // Id 6 stands for the six channels of 5.1. The new layout drops the node's connections, which
    // were made for two channels.
    output.layoutBox.setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (processor->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::create5point1());
    EXPECT_TRUE (document->getGraph().getConnections().empty());

    // Disabling the output bus, and enabling it again.
    output.enabledToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (processor->getBus (false, 0)->isEnabled());
    output.enabledToggle.setToggleState (true, juce::sendNotificationSync);
    // The bus comes back with the 5.1 it had when it was switched off, not with its original
    // stereo.
    EXPECT_EQ (processor->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::create5point1());
}

TEST_F (IOConfigurationWindowTest, BusesAreAddedChosenAndRemovedButNeverTheLast)
{
    IOConfigurationWindow window (*processor, document.get());
    auto& output = *window.outputSection;

    output.addBusClicked();
    output.addBusClicked();
    ASSERT_EQ (processor->getBusCount (false), 3);
    // A column for each of the 3 buses, plus "+" and "-".
    EXPECT_EQ (output.busBoxes.getHeader().getNumColumns (true), 5);

    // Buttons are numbered from 1 and currentBus from 0, so button 3 shows bus 2.
    output.busChosen (3);
    EXPECT_EQ (output.currentBus, 2);
    output.removeBusClicked();   // the shown bus goes: the new last one is shown
    EXPECT_EQ (processor->getBusCount (false), 2);
    EXPECT_EQ (output.currentBus, 1);

    // Of two buses the first call removes one; the second finds the last bus and leaves it.
    output.removeBusClicked();
    output.removeBusClicked();
    EXPECT_EQ (processor->getBusCount (false), 1);
    EXPECT_EQ (output.currentBus, 0);

    window.inputSection->addBusClicked();   // the processor cannot add inputs
    EXPECT_EQ (processor->getBusCount (true), 1);
}

// The processor is suspended while the window is open and runs again on the graph's settings
// when it closes, also when the window has no graph to go back to.
TEST_F (IOConfigurationWindowTest, TheProcessorIsResumedOnClose)
{
    // Gives the graph the settings that the processor must be prepared with on close.
    document->getGraph().prepareToPlay (48000.0, 256);
    {
        IOConfigurationWindow window (*processor, document.get());
        EXPECT_TRUE (processor->isSuspended());
    }
    EXPECT_FALSE (processor->isSuspended());
    ASSERT_FALSE (processor->prepared.empty());
    EXPECT_EQ (processor->prepared.back(), std::make_pair (48000.0, 256));

    LayoutsProcessor alone;
    // This stores rate and block size without calling prepareToPlay(), so the single entry
    // expected below comes from the closing window.
    alone.setRateAndBufferSizeDetails (44100.0, 128);
    {
        IOConfigurationWindow window (alone, nullptr);
        EXPECT_TRUE (alone.isSuspended());
    }
    EXPECT_FALSE (alone.isSuspended());
    ASSERT_EQ (alone.prepared.size(), 1u);
    EXPECT_EQ (alone.prepared.back(), std::make_pair (44100.0, 128));
}

TEST (IOConfigurationDemos, MultiOutputAndSurroundProcessors)
{
    MultiOutSynth synth;
    {
        IOConfigurationWindow window (synth, nullptr);
        // A direction without buses gets no section.
        EXPECT_EQ (window.inputSection, nullptr);
        ASSERT_NE (window.outputSection, nullptr);
        // One section gives 200, and two give 360 in the first test, so a section takes 160 and
        // the rest of the window 40.
        EXPECT_EQ (window.getHeight(), 200);
        const auto before = synth.getBusCount (false);
        window.outputSection->removeBusClicked();
        EXPECT_EQ (synth.getBusCount (false), before - 1);
        window.outputSection->addBusClicked();
        EXPECT_EQ (synth.getBusCount (false), before);
        EXPECT_EQ (itemsOf (window.outputSection->layoutBox), juce::StringArray ({ "2 Stereo" }));
    }

    SurroundProcessor surround;
    IOConfigurationWindow window (surround, nullptr);
    ASSERT_NE (window.inputSection, nullptr);
    ASSERT_NE (window.outputSection, nullptr);
    EXPECT_EQ (window.inputSection->layoutBox.getSelectedId(), 2);
}

// Through the internal-plug-in wrapper a bus change reaches the wrapped processor, and one the
// processor refuses leaves both as they were.
TEST (IOConfigurationDemos, BusChangesOnAWrappedProcessorReachIt)
{
    InternalPlugin synth (std::make_unique<MultiOutSynth>());
    auto& innerSynth = synth.getWrappedProcessor();
    // The starting count on the inner processor. One removal and two additions follow, so the end
    // is buses - 1 + 2 = buses + 1.
    const auto buses = innerSynth.getBusCount (false);
    {
        IOConfigurationWindow window (synth, nullptr);
        ASSERT_NE (window.outputSection, nullptr);
        window.outputSection->removeBusClicked();
        EXPECT_EQ (innerSynth.getBusCount (false), buses - 1);
        EXPECT_EQ (synth.getBusesLayout(), innerSynth.getBusesLayout());
        window.outputSection->addBusClicked();
        window.outputSection->addBusClicked();
        EXPECT_EQ (innerSynth.getBusCount (false), buses + 1);
        EXPECT_EQ (synth.getBusCount (false), buses + 1);
        EXPECT_EQ (synth.getBusesLayout(), innerSynth.getBusesLayout());
        // Buses count from 0, so index buses is the one just added; its name must match inside and
        // outside.
        EXPECT_EQ (synth.getBus (false, buses)->getName(), innerSynth.getBus (false, buses)->getName());
    }

    InternalPlugin surround (std::make_unique<SurroundProcessor>());
    auto& innerSurround = surround.getWrappedProcessor();
    // A copy made before the window exists, to compare both processors with afterwards.
    const auto layout = innerSurround.getBusesLayout();
    IOConfigurationWindow window (surround, nullptr);
    for (auto* section : { window.inputSection.get(), window.outputSection.get() })
    {
        ASSERT_NE (section, nullptr);
        // After these calls both layouts must equal the copy; a change kept by the wrapper alone
        // would leave its channels out of step with the inner processor.
        section->addBusClicked();
        section->removeBusClicked();
    }
    EXPECT_EQ (innerSurround.getBusesLayout(), layout);
    EXPECT_EQ (surround.getBusesLayout(), layout);
}

} // namespace Lumenstation::PluginHost
