/*
 * Shared ground for the plug-in host tests: a processor with no behaviour to derive from, a way to
 * run the message loop, and a fixture that owns a PluginGraph and what it depends on. The fixture
 * installs its scripted dialogs before it creates the document, and a test that adds plug-ins runs
 * the message loop before it looks for them.
 */
#pragma once

#include "pluginhost/InternalPluginFormat.h"
#include "pluginhost/PluginGraph.h"
#include "platform/ScriptedDialogLayer.h"
#include <gtest/gtest.h>

namespace Lumenstation::PluginHost::Testing
{

/** A processor that does nothing: tests override what they look at. */
struct StubProcessor : juce::AudioProcessor
{
    using Buses = juce::AudioProcessor::BusesProperties;
    // Without an argument the processor has no buses at all.
    explicit StubProcessor (const Buses& buses = {}) : juce::AudioProcessor (buses) {}

    const juce::String getName() const override { return "Stub"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// Runs the message loop for the time given, so that posted callbacks get their turn. Call it on
// the message thread; work that needs longer is not waited for.
inline void settle (int ms = 30) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

/** A graph document on the internal plug-in format, with scripted dialogs and settings of its own. */
struct GraphDocumentFixture : ::testing::Test
{
    GraphDocumentFixture()
    {
        DialogLayer::set (&dialogs);
        formats.addFormat (internal = new InternalPluginFormat());
        document = std::make_unique<PluginGraph> (formats, &settings);
        // As a player would: no inputs, a stereo output.
        document->getGraph().setPlayConfigDetails (0, 2, 44100.0, 512);
        settle();
    }

    ~GraphDocumentFixture() override
    {
        // The document is closed while its dialogs are still installed; after that the layer must
        // not point at a member about to be destroyed.
        document.reset();
        DialogLayer::set (nullptr);
    }

    const juce::PluginDescription& type (const juce::String& name) const
    {
        for (const auto& d : internal->getInternalTypes())
            if (d.name == name)
                return d;
        // An unknown name ends the test with an exception, so no caller gets an empty description.
        throw std::runtime_error ("no type");
    }

    /** Adds an internal plug-in and waits for it. */
    juce::AudioProcessorGraph::Node::Ptr add (const juce::String& name, juce::Point<double> at = { 0.5, 0.5 })
    {
        document->addPluginAt (type (name), at);
        settle();
        return document->findNodeByName (name);
    }

    ScriptedDialogLayer dialogs;
    juce::AudioPluginFormatManager formats;
    InternalPluginFormat* internal = nullptr;
    juce::PropertySet settings;
    std::unique_ptr<PluginGraph> document;
};

} // namespace Lumenstation::PluginHost::Testing
