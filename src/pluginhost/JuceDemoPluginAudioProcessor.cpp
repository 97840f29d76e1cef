/*
 * Renders a sine synthesiser with echo and gain, and shows the host's transport in an editor. For
 * each block, renderBlock merges keyboard notes into the MIDI, adds the voices to the input, runs
 * the echo, applies the gain and stores the host position under a spin lock. The editor's timer
 * reads that copy, so the audio thread touches no component. Parameters and editor size share one
 * state tree and are saved together. Track properties reach the editor through a call posted to
 * the message thread.
 */
#include "JuceDemoPluginAudioProcessor.h"
#include "XmlStateBlock.h"

namespace Lumenstation::PluginHost
{

namespace
{
    // renderBlock and the editor's attachments look the parameters up by these ids, and saved
    // states store values under them, so an id must change everywhere or not at all.
    juce::AudioProcessorValueTreeState::ParameterLayout demoParameters()
    {
        return { std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "gain", 0 }, "Gain",
                                                              juce::NormalisableRange<float> (0.0f, 1.0f), 0.9f),
                 std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "delay", 0 }, "Delay Feedback",
                                                              juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f) };
    }
}

JuceDemoPluginAudioProcessor::JuceDemoPluginAudioProcessor()
    : DemoProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameterState (*this, nullptr, "state", demoParameters()),
      hostPosition (initialPosition())
{
    numPrograms = 0;
    // Being a child of the state tree, the editor size is saved with the parameters; 400 x 200 is
    // the size of a first opening.
    parameterState.state.appendChild ({ "uiState", { { "width", 400 }, { "height", 200 } }, {} }, nullptr);

    // The synthesiser owns its voices and sounds. With eight voices, a ninth held note takes over
    // one that is sounding.
    for (int i = 0; i < numVoices; ++i)
        demoSynth.addVoice (new SineWaveVoice());

    demoSynth.addSound (new SineWaveSound());
}

JuceDemoPluginAudioProcessor::~JuceDemoPluginAudioProcessor() = default;

juce::AudioPlayHead::PositionInfo JuceDemoPluginAudioProcessor::initialPosition()
{
    juce::AudioPlayHead::PositionInfo position;
    position.setBpm (120.0);
    position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    // Pull-down divides the base rate by 1.001: 24 / 1.001 is about 23.976.
    position.setFrameRate (juce::AudioPlayHead::FrameRate().withBaseRate (24).withPullDown());
    position.setTimeInSamples (0);
    position.setTimeInSeconds (0.0);
    position.setPpqPosition (0.0);
    position.setPpqPositionOfLastBarStart (0.0);
    position.setEditOriginTime (0.0);
    position.setLoopPoints (juce::AudioPlayHead::LoopPoints {});
    position.setIsPlaying (false);
    position.setIsRecording (false);
    position.setIsLooping (false);
    return position;
}

void JuceDemoPluginAudioProcessor::prepareToPlay (double sampleRate, int)
{
    demoSynth.setCurrentPlaybackSampleRate (sampleRate);
    noteState.reset();

    // Only the buffer for the precision in use gets its full length; the other shrinks to one
    // sample. The length is fixed in samples, so the echo time depends on the rate: 12000 samples
    // last 250 ms at 48000 Hz and 125 ms at 96000 Hz.
    if (isUsingDoublePrecision())
    {
        echoBufferDouble.setSize (2, echoLength);
        echoBufferFloat.setSize (1, 1);
    }
    else
    {
        echoBufferFloat.setSize (2, echoLength);
        echoBufferDouble.setSize (1, 1);
    }

    // setSize leaves the samples undefined, so without this clear the first echo could play old
    // memory.
    reset();
}

void JuceDemoPluginAudioProcessor::releaseResources()
{
    noteState.reset();
}

void JuceDemoPluginAudioProcessor::reset()
{
    echoBufferFloat.clear();
    echoBufferDouble.clear();
}

void JuceDemoPluginAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    renderBlock (buffer, midi, echoBufferDouble);
}

void JuceDemoPluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    renderBlock (buffer, midi, echoBufferFloat);
}

template <typename Sample>
void JuceDemoPluginAudioProcessor::renderBlock (juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midi,
                                               juce::AudioBuffer<Sample>& echo)
{
    // Both values are read once per block, so a knob movement takes effect at the next block.
    const auto gain = parameterState.getRawParameterValue ("gain")->load();
    const auto delay = parameterState.getRawParameterValue ("delay")->load();
    const auto numSamples = buffer.getNumSamples();

    // Outputs without a matching input may hold leftovers, and synthesiser voices add to the
    // buffer instead of overwriting it. Stereo in and out clears nothing; no input and stereo out
    // clears channels 0 and 1.
    for (auto c = getTotalNumInputChannels(); c < getTotalNumOutputChannels() && c < buffer.getNumChannels(); ++c)
        buffer.clear (c, 0, numSamples);

    // The last argument injects the on-screen keyboard's notes into midi, so this must precede the
    // synthesiser's rendering. Incoming notes also update noteState, which lights the keys.
    noteState.processNextMidiBuffer (midi, 0, numSamples, true);
    demoSynth.renderNextBlock (buffer, midi, 0, numSamples);

    applyEcho (buffer, echo, delay);

    // Gain comes after the echo and is not stored in it, so a change scales the sounding repeats
    // too.
    for (int c = 0; c < getTotalNumOutputChannels() && c < buffer.getNumChannels(); ++c)
        buffer.applyGain (c, 0, numSamples, (Sample) gain);

    captureHostPosition();
}

template <typename Sample>
void JuceDemoPluginAudioProcessor::applyEcho (juce::AudioBuffer<Sample>& buffer, juce::AudioBuffer<Sample>& echo,
                                             float level)
{
    const auto echoSamples = echo.getNumSamples();
    if (echoSamples <= 0 || echo.getNumChannels() <= 0)
        return;

    // Every channel starts at the same position, and the end position is stored once after the
    // loop, which keeps the channels aligned. With no channel to process, the position stays as it
    // was.
    auto index = echoPosition;

    for (int c = 0; c < getTotalNumOutputChannels() && c < buffer.getNumChannels(); ++c)
    {
        auto* samples = buffer.getWritePointer (c);
        auto* echoData = echo.getWritePointer (juce::jmin (c, echo.getNumChannels() - 1));
        index = echoPosition;

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto in = samples[i];
            samples[i] = in + echoData[index];
            echoData[index] = (in + echoData[index]) * (Sample) level;

            if (++index >= echoSamples)
                index = 0;
        }
    }

    echoPosition = index;
}

void JuceDemoPluginAudioProcessor::captureHostPosition()
{
    // The defaults stand when there is no play head or it reports no position. The play head is
    // only valid during processBlock, hence the capture here.
    auto position = initialPosition();

    if (auto* head = getPlayHead())
        if (auto reported = head->getPosition())
            position = *reported;

    // The audio thread must not wait: while a reader holds the lock, this position is dropped and
    // the next block offers a newer one.
    if (hostPositionLock.tryEnter())
    {
        hostPosition = position;
        hostPositionLock.exit();
    }
}

juce::AudioPlayHead::PositionInfo JuceDemoPluginAudioProcessor::getLastPosition() const
{
    const juce::SpinLock::ScopedLockType lock (hostPositionLock);
    return hostPosition;
}

// Mono to mono, stereo to stereo and no input to stereo pass; mono to stereo fails, because an
// enabled input must equal the output.
bool JuceDemoPluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto output = layout.getMainOutputChannelSet();
    const auto input = layout.getMainInputChannelSet();
    return output.size() <= 2 && (input.isDisabled() || input == output);
}

void JuceDemoPluginAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = parameterState.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void JuceDemoPluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // When no XML can be read, the current state stays in place.
    if (auto xml = readXmlStateBlock (data, sizeInBytes))
        parameterState.replaceState (juce::ValueTree::fromXml (*xml));
}

void JuceDemoPluginAudioProcessor::updateTrackProperties (const TrackProperties& properties)
{
    {
        // The lock is released before the refresh is posted, and the refresh then reads the stored
        // copy through getTrackProperties.
        const juce::ScopedLock lock (trackInfoLock);
        trackInfo = properties;
    }

    juce::MessageManager::callAsync ([alive = std::weak_ptr<JuceDemoPluginAudioProcessor*> (self)]
    {
        // The editor is looked up when the call runs, since it may have closed meanwhile. One
        // opened later reads the properties in its constructor.
        if (auto processor = alive.lock())
            if (auto* editor = dynamic_cast<JuceDemoPluginAudioProcessorEditor*> ((*processor)->getActiveEditor()))
                editor->refreshTrackInfo();
    });
}

juce::AudioProcessor::TrackProperties JuceDemoPluginAudioProcessor::getTrackProperties() const
{
    const juce::ScopedLock lock (trackInfoLock);
    return trackInfo;
}

juce::AudioProcessorEditor* JuceDemoPluginAudioProcessor::createEditor()
{
    return new JuceDemoPluginAudioProcessorEditor (*this);
}

//==============================================================================
juce::String formatTimecode (double seconds)
{
    // Rounding to whole milliseconds first lets the carry reach every field: 59.9996 s becomes
    // 60000 ms and shows 00:01:00.000.
    const auto m = (juce::int64) std::llround (seconds * 1000.0);
    const auto a = std::abs (m);
    return juce::String::formatted ("%02lld:%02lld:%02lld.%03lld", (long long) (m / 3600000),
                                    (long long) ((a / 60000) % 60), (long long) ((a / 1000) % 60),
                                    (long long) (a % 1000));
}

juce::String formatBarsBeats (double quarterNotes, int numerator, int denominator)
{
    if (numerator == 0 || denominator == 0)
        return "1|1|000";

    // Quarter notes per bar as a fraction: 1/8, 3/16 and the like have less than one, which
    // integer division would make 0 (and the divisions below divide by it).
    const auto perBar = numerator * 4.0 / denominator;
    // Catches a signature with one negative part, such as -3/4, so that the divisor below is
    // positive.
    if (! (perBar > 0.0))
        return "1|1|000";

    // Position within the bar, counted in beats of the denominator. For 7.5 quarters in 4/4,
    // perBar is 4 and beats is 3.5, which gives bar 2, beat 4 and 480 of 960 ticks: 2|4|480.
    const auto beats = std::fmod (quarterNotes, perBar) / perBar * numerator;
    const auto bar = (juce::int64) (std::trunc (quarterNotes) / perBar) + 1;
    const auto beat = (juce::int64) beats + 1;
    const auto ticks = (int) (std::fmod (beats, 1.0) * 960.0 + 0.5);
    return juce::String::formatted ("%lld|%lld|%03d", (long long) bar, (long long) beat, ticks);
}

//==============================================================================
using DemoEditor = JuceDemoPluginAudioProcessor::JuceDemoPluginAudioProcessorEditor;

DemoEditor::JuceDemoPluginAudioProcessorEditor (JuceDemoPluginAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor), owner (processor),
      keyboard (processor.noteState, juce::MidiKeyboardComponent::horizontalKeyboard),
      levelAttachment (processor.parameterState, "gain", levelKnob),
      echoAttachment (processor.parameterState, "delay", echoKnob)
{
    for (auto [knob, label] : { std::pair { &levelKnob, &gainLabel }, std::pair { &echoKnob, &delayLabel } })
    {
        knob->setSliderStyle (juce::Slider::Rotary);
        addAndMakeVisible (*knob);
        // Attaching puts the label above its knob and into the knob's parent, so the knob must
        // have been added first.
        label->attachToComponent (knob, false);
        label->setFont (juce::Font (11.0f));
    }

    addAndMakeVisible (keyboard);
    addAndMakeVisible (timecodeLabel);
    timecodeLabel.setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 15.0f, juce::Font::plain));

    setResizeLimits (400, 200, 1024, 700);
    // As an Audio Unit v3 the editor gets no corner resizer.
    setResizable (true, ! (juce::PluginHostType::getPluginLoadedAs() == AudioProcessor::wrapperType_AudioUnitv3));

    // setSize below ends in resized(), which writes the size back through both values, so they
    // must refer to the tree by then.
    auto uiState = owner.parameterState.state.getOrCreateChildWithName ("uiState", nullptr);
    storedWidth.referTo (uiState.getPropertyAsValue ("width", nullptr));
    storedHeight.referTo (uiState.getPropertyAsValue ("height", nullptr));
    setSize ((int) storedWidth.getValue(), (int) storedHeight.getValue());
    storedWidth.addListener (this);
    storedHeight.addListener (this);

    refreshTrackInfo();
    startTimerHz (30);
}

DemoEditor::~JuceDemoPluginAudioProcessorEditor()
{
    storedWidth.removeListener (this);
    storedHeight.removeListener (this);
}

void DemoEditor::paint (juce::Graphics& g)
{
    g.fillAll (backdropColour);
}

void DemoEditor::resized()
{
    auto r = getLocalBounds().reduced (8);
    timecodeLabel.setBounds (r.removeFromTop (26));
    keyboard.setBounds (r.removeFromBottom (70));
    // Room for the labels attached above the knobs.
    r.removeFromTop (20);
    auto sliderRow = r.removeFromTop (60);
    // The half-width limit leaves room for the second knob once the row is narrower than 360; at
    // the minimum editor width of 400 the row has 384, so both get 180.
    levelKnob.setBounds (sliderRow.removeFromLeft (juce::jmin (180, sliderRow.getWidth() / 2)));
    echoKnob.setBounds (sliderRow.removeFromLeft (juce::jmin (180, sliderRow.getWidth())));

    // The write comes back as valueChanged, whose setSize then finds the size unchanged and stops.
    storedWidth = getWidth();
    storedHeight = getHeight();
}

// The indices follow the order of demoParameters and must change with it; -1 means no parameter
// belongs to the component.
int DemoEditor::getControlParameterIndex (juce::Component& component)
{
    if (&component == &levelKnob) return 0;
    if (&component == &echoKnob)  return 1;
    return -1;
}

void DemoEditor::hostMIDIControllerIsAvailable (bool available)
{
    keyboard.setVisible (! available);
}

void DemoEditor::timerCallback()
{
    showHostPosition (owner.getLastPosition());
}

void DemoEditor::refreshTrackInfo()
{
    // A default colour means the host gave none. Otherwise hue and saturation are kept, while
    // brightness is fixed and the background made opaque.
    const auto colour = owner.getTrackProperties().colour;
    backdropColour = colour == juce::Colour() ? getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId)
                                              : colour.withAlpha (1.0f).withBrightness (0.266f);
    repaint();
}

void DemoEditor::showHostPosition (const juce::AudioPlayHead::PositionInfo& position)
{
    // Each field the host leaves out falls back by itself, so a missing tempo does not hide a
    // known time.
    const auto signature = position.getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature {});
    juce::String text;
    text << "[" << juce::SystemStats::getJUCEVersion() << "]   "
         << juce::String (position.getBpm().orFallback (120.0), 2) << " bpm, "
         << signature.numerator << "/" << signature.denominator
         << "  -  " << formatTimecode (position.getTimeInSeconds().orFallback (0.0))
         << "  -  " << formatBarsBeats (position.getPpqPosition().orFallback (0.0), signature.numerator,
                                        signature.denominator);

    // Recording is tested first, because a recording transport can report playing as well.
    if (position.getIsRecording())
        text << "  (recording)";
    else if (position.getIsPlaying())
        text << "  (playing)";

    timecodeLabel.setText (text, juce::dontSendNotification);
}

// Value listeners are told asynchronously, after resized() has written both numbers, so width and
// height match here.
void DemoEditor::valueChanged (juce::Value&)
{
    setSize ((int) storedWidth.getValue(), (int) storedHeight.getValue());
}

} // namespace Lumenstation::PluginHost
