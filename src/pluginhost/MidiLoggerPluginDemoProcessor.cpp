/*
 * Logs incoming MIDI and shows it in a resizable editor. On the audio thread, process hands the
 * events to the queue; timerCallback drains the queue into the log, whose change callback
 * refreshes the table. The timer belongs to the processor, so logging goes on while no editor is
 * open. The editor's size lives in the processor's value tree, which is saved and restored as XML.
 */
#include "MidiLoggerPluginDemoProcessor.h"
#include "XmlStateBlock.h"

namespace Lumenstation::PluginHost
{

juce::AudioProcessor::BusesProperties MidiLoggerPluginDemoProcessor::midiLoggerBuses()
{
    // One host wants an audio output on every plug-in it loads.
    if (juce::PluginHostType().isAbletonLive())
        return BusesProperties().withOutput ("out", juce::AudioChannelSet::stereo(), true);

    return {};
}

MidiLoggerPluginDemoProcessor::MidiLoggerPluginDemoProcessor() : DemoProcessor (midiLoggerBuses())
{
    numPrograms = 0;
    // The queue holds at most 16383 messages, so pop never has to grow this list.
    arrived.reserve ((size_t) MidiEventQueue::queueSize);
    startTimerHz (60);
}

MidiLoggerPluginDemoProcessor::~MidiLoggerPluginDemoProcessor()
{
    // timerCallback uses the members, so it must not run once they are being destroyed.
    stopTimer();
}

template <typename Sample>
void MidiLoggerPluginDemoProcessor::process (juce::AudioBuffer<Sample>& audio, juce::MidiBuffer& midi)
{
    // Only the audio is cleared; midi stays as it came, which is what passes it through.
    audio.clear();
    queue.push (midi);
}

void MidiLoggerPluginDemoProcessor::processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)  { process (audio, midi); }
void MidiLoggerPluginDemoProcessor::processBlock (juce::AudioBuffer<double>& audio, juce::MidiBuffer& midi) { process (audio, midi); }

void MidiLoggerPluginDemoProcessor::timerCallback()
{
    // pop appends, so without this the previous tick's messages would be logged again.
    arrived.clear();
    queue.pop (arrived);
    log.addMessages (arrived);
}

juce::AudioProcessorEditor* MidiLoggerPluginDemoProcessor::createEditor()
{
    return new Editor (*this);
}

void MidiLoggerPluginDemoProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void MidiLoggerPluginDemoProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Data that yields no XML leaves the current state in place.
    if (auto xml = readXmlStateBlock (data, sizeInBytes))
        state = juce::ValueTree::fromXml (*xml);
}

//==============================================================================
MidiLoggerPluginDemoProcessor::Editor::Editor (MidiLoggerPluginDemoProcessor& processor)
    : juce::AudioProcessorEditor (processor), owner (processor), table (processor.getLog())
{
    addAndMakeVisible (table);
    addAndMakeVisible (clearButton);
    setResizable (true, true);

    auto uiState = owner.getState().getOrCreateChildWithName ("uiState", nullptr);
    lastWidth.referTo (uiState.getPropertyAsValue ("width", nullptr));
    lastHeight.referTo (uiState.getPropertyAsValue ("height", nullptr));
    // Both values must refer to the tree by now: they supply the saved size, and resized writes
    // the new one back through them.
    setSize ((int) lastWidth.getValue(), (int) lastHeight.getValue());

    lastWidth.addListener (this);
    lastHeight.addListener (this);
    clearButton.onClick = [this] { owner.getLog().clear(); };
}

MidiLoggerPluginDemoProcessor::Editor::~Editor()
{
    lastWidth.removeListener (this);
    lastHeight.removeListener (this);
}

void MidiLoggerPluginDemoProcessor::Editor::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void MidiLoggerPluginDemoProcessor::Editor::resized()
{
    auto bounds = getLocalBounds();
    clearButton.setBounds (bounds.removeFromBottom (30).withSizeKeepingCentre (50, 24));
    table.setBounds (bounds);

    lastWidth = getWidth();
    lastHeight = getHeight();
}

void MidiLoggerPluginDemoProcessor::Editor::valueChanged (juce::Value&)
{
    // resized writes the values that lead here; setting an unchanged size does not call resized
    // again, which ends the cycle.
    setSize ((int) lastWidth.getValue(), (int) lastHeight.getValue());
}

} // namespace Lumenstation::PluginHost
