#pragma once

#include "MidiEventQueue.h"
#include "MidiLogList.h"
#include "MidiTable.h"
#include "DemoProcessor.h"

namespace Lumenstation::PluginHost
{

/** A MIDI effect that passes its MIDI through, silences its audio and logs the last 1,000 MIDI
    messages for its editor's table. The audio thread queues the messages; a 60 Hz timer on the
    message thread moves them into the log. The editor's size is part of the saved state. */
class MidiLoggerPluginDemoProcessor : public DemoProcessor, public juce::Timer
{
public:
    MidiLoggerPluginDemoProcessor();
    ~MidiLoggerPluginDemoProcessor() override;

    const juce::String getName() const override { return "MIDI Logger"; }
    void prepareToPlay (double, int) override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    bool acceptsMidi() const override  { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }

    /** Moves the queued messages into the log (every 16 ms). */
    void timerCallback() override;

    MidiLogList& getLog() noexcept { return log; }
    juce::ValueTree& getState() noexcept { return state; }

    class Editor;

private:
    static BusesProperties midiLoggerBuses();

    template <typename Sample>
    void process (juce::AudioBuffer<Sample>&, juce::MidiBuffer&);

    juce::ValueTree state { "state", {}, { { "uiState", { { "width", 500 }, { "height", 300 } } } } };
    MidiEventQueue queue;
    MidiLogList log;
    std::vector<juce::MidiMessage> arrived;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLoggerPluginDemoProcessor)
};

/** The log as a table with a "Clear" button; its size follows the state's "uiState". */
class MidiLoggerPluginDemoProcessor::Editor : public juce::AudioProcessorEditor, private juce::Value::Listener
{
public:
    explicit Editor (MidiLoggerPluginDemoProcessor&);
    ~Editor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    MidiTable& getTable() noexcept { return table; }
    juce::TextButton& getClearButton() noexcept { return clearButton; }

private:
    void valueChanged (juce::Value&) override;

    MidiLoggerPluginDemoProcessor& owner;
    MidiTable table;
    juce::TextButton clearButton { "Clear" };
    juce::Value lastWidth, lastHeight;
};

} // namespace Lumenstation::PluginHost
