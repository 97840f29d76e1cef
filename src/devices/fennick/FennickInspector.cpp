/*
 * Shows and edits the settings of one track, either a TrackData or a DrumTrackData. setTrack() and
 * setDrumTrack() each clear the other pointer, so at most one is set. refresh() copies the data
 * into the controls without notification, and the listener callbacks write user changes straight
 * back. A drum track has no mode or preset, so those boxes are hidden and the rest moves up;
 * layoutFor() supplies the measurements for both arrangements.
 */
#include "FennickInspector.h"
#include "FennickPatternMatrix.h"
#include "FennickSequencerStyle.h"

namespace Lumenstation
{

using namespace Fennick;

FennickInspector::FennickInspector()
{
    // Item IDs start at 1 because JUCE reserves 0 for "nothing selected". The rest of the code
    // uses the 0-based index: 0 is Sequencer and 1 is Arpeggiator.
    modeBox.addItemList (juce::StringArray::fromTokens ("Sequencer,Arpeggiator", ",", ""), 1);
    presetBox.addItemList (presetNames(), 1);
    for (auto* box : { &modeBox, &presetBox })
    {
        box->setSelectedItemIndex (0, juce::dontSendNotification);
        box->addListener (this);
        addAndMakeVisible (*box);
    }
    SequencerStyle::attachLabel (modeLabel, modeBox);
    SequencerStyle::attachLabel (presetLabel, presetBox);
    addAndMakeVisible (modeLabel);
    addAndMakeVisible (presetLabel);

    swingSlider.setRange (50, 75, 1);
    swingSlider.setTextValueSuffix ("%");
    SequencerStyle::stepSlider (swingSlider, 22);
    swingSlider.addListener (this);
    addAndMakeVisible (swingSlider);
    SequencerStyle::attachLabel (swingLabel, swingSlider);
    addAndMakeVisible (swingLabel);

    toneLabel.setFont (juce::Font (12.0f, juce::Font::bold));
    toneLabel.setColour (juce::Label::textColourId, juce::Colour (0xffe8e6e6));
    addAndMakeVisible (toneLabel);

    // The loop takes one name per tone value, so numToneValues must not exceed the eight entries
    // here.
    static const char* const names[] { "Filter", "Resonance", "Reverb", "Chorus", "Attack", "Release", "EQ Low", "EQ High" };
    for (int i = 0; i < numToneValues; ++i)
    {
        auto& knob = toneKnobs[(size_t) i];
        knob.setRange (0, 127, 1);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 48, 14);
        SequencerStyle::valueColours (knob);
        knob.addListener (this);
        addAndMakeVisible (knob);

        auto& caption = toneLabels[(size_t) i];
        caption.setText (names[i], juce::dontSendNotification);
        caption.setJustificationType (juce::Justification::centred);
        caption.setFont (juce::Font (10.0f));
        caption.setColour (juce::Label::textColourId, juce::Colour (0xff9a9898));
        addAndMakeVisible (caption);
    }
}

void FennickInspector::setTrack (TrackData* t)
{
    track = t;
    // Must be cleared before setTrackControlsVisible(), whose resized() call reads drumTrack to
    // choose the layout.
    drumTrack = nullptr;
    setTrackControlsVisible (true);
    refresh();
}

void FennickInspector::setDrumTrack (DrumTrackData* d)
{
    drumTrack = d;
    track = nullptr;
    setTrackControlsVisible (false);
    refresh();
}

void FennickInspector::setTrackControlsVisible (bool visible)
{
    for (juce::Component* c : { (juce::Component*) &modeLabel, (juce::Component*) &modeBox,
                                (juce::Component*) &presetLabel, (juce::Component*) &presetBox })
        c->setVisible (visible);
    // Switching the kind of track moves the controls without changing the component's size, so
    // JUCE would not call this by itself.
    resized();
}

void FennickInspector::refresh()
{
    const Byte* swing = track != nullptr ? &track->swing : drumTrack != nullptr ? &drumTrack->swing : nullptr;
    const Byte* tones = track != nullptr ? track->presetConfig : drumTrack != nullptr ? drumTrack->presetConfig : nullptr;
    // Both pointers come from the same track, so this check covers tones too. With no track the
    // controls keep their last values.
    if (swing == nullptr)
        return;
    // The slider shows at least 50 and at most 75. A stored swing of 0 appears as 50% but stays 0
    // in the data until the user moves the slider.
    swingSlider.setValue (*swing, juce::dontSendNotification);
    for (int i = 0; i < numToneValues; ++i)
        toneKnobs[(size_t) i].setValue (tones[i], juce::dontSendNotification);
    if (track != nullptr)
    {
        modeBox.setSelectedItemIndex (track->seqArp, juce::dontSendNotification);
        presetBox.setSelectedItemIndex (track->preset, juce::dontSendNotification);
    }
}

void FennickInspector::setTrackColour (juce::Colour colour)
{
    trackColour = colour;
    for (auto& knob : toneKnobs)
        knob.setColour (juce::Slider::rotarySliderFillColourId, colour);
    repaint();
}

void FennickInspector::comboBoxChanged (juce::ComboBox* box)
{
    // Also leaves here for a drum track, which has neither setting.
    if (track == nullptr)
        return;
    // The index is -1 when nothing is selected; without jmax the cast would store 255.
    if (box == &modeBox)
        track->seqArp = (Byte) juce::jmax (0, modeBox.getSelectedItemIndex());
    else if (box == &presetBox)
    {
        // Stored before the callback runs, so the callback can already read the new preset from
        // the track.
        track->preset = (Byte) juce::jmax (0, presetBox.getSelectedItemIndex());
        if (onPresetChanged)
            onPresetChanged();
    }
}

void FennickInspector::sliderValueChanged (juce::Slider* slider)
{
    Byte* swing = track != nullptr ? &track->swing : drumTrack != nullptr ? &drumTrack->swing : nullptr;
    Byte* tones = track != nullptr ? track->presetConfig : drumTrack != nullptr ? drumTrack->presetConfig : nullptr;
    if (swing == nullptr)
        return;
    if (slider == &swingSlider)
        *swing = (Byte) (int) swingSlider.getValue();
    // The knob's position in the array is also its index in presetConfig. The swing slider matches
    // none of them, so the loop then stores nothing.
    for (int i = 0; i < numToneValues; ++i)
        if (slider == &toneKnobs[(size_t) i])
            tones[i] = (Byte) (int) slider->getValue();
}

FennickInspector::Layout FennickInspector::layoutFor (int width) const
{
    Layout l;
    l.iw = juce::jmax (60, width - 20);
    // Controls start at x = 74, so this width ends them 10 pixels before the right edge: at width
    // 200, iw = 180, cw = 116 and 74 + 116 = 190.
    l.cw = juce::jmax (0, l.iw - 64);
    // The y where the tone section starts. The swing slider sits 32 above it, at 74 below the two
    // boxes or at 10 for a drum track.
    l.d = drumTrack != nullptr ? 42 : 106;
    l.col = l.iw / 4;
    // Width 200 gives col = 45 and a knob of 37 pixels.
    l.k = juce::jlimit (36, 60, l.col - 8);
    return l;
}

int FennickInspector::getPreferredHeight (int width) const
{
    const auto l = layoutFor (width);
    // The second row of captions ends at d + 2 * k + 80, which leaves 22 pixels below it. Width
    // 200 without a drum track gives 74 + 106 + 102 = 282.
    return 2 * l.k + l.d + 102;
}

void FennickInspector::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2a2828));
}

void FennickInspector::resized()
{
    const auto l = layoutFor (getWidth());
    // 106 is the value layoutFor() gives without a drum track; change both places together.
    if (l.d == 106)
    {
        modeBox.setBounds (74, 10, l.cw, 24);
        presetBox.setBounds (74, 42, l.cw, 24);
    }
    swingSlider.setBounds (74, l.d - 32, l.cw, 24);
    toneLabel.setBounds (10, l.d, l.iw, 16);
    for (int i = 0; i < numToneValues; ++i)
    {
        const int column = i % 4, row = i / 4;
        // Four knobs per row, each centred in its column. At width 200, knob 5 is in column 1, row
        // 1, at x = 10 + 45 + 4 = 59 and y = 126 + 69 = 195. The extra 14 pixels hold the value
        // text, and the caption starts right below.
        toneKnobs[(size_t) i].setBounds (10 + column * l.col + (l.col - l.k) / 2, l.d + 20 + row * (l.k + 32), l.k, l.k + 14);
        toneLabels[(size_t) i].setBounds (10 + column * l.col, l.d + 34 + l.k + row * (l.k + 32), l.col, 14);
    }
}

} // namespace Lumenstation
