/*
 * Keeps a sequencer page's enabled states and texts in line with its model. follow() hooks into
 * the model twice, as a listener of its state and through onTempoChanged, and both routes end in
 * refresh(), which works out everything anew instead of tracking what changed. release() undoes
 * both hooks and has to run while the model still exists.
 */
#include "devices/versioned/pages/SequencerSettingsPage.h"
#include "devices/versioned/pages/InstrumentNames.h"

namespace Lumenstation
{

SequencerPageView::SequencerPageView (SettingsPage& pageToShow) : page (pageToShow) {}

SequencerPageView::~SequencerPageView()
{
    release();
}

void SequencerPageView::release()
{
    // A repeated call finds null and does nothing, so follow(), the destructor and a rebinding
    // page can all call it. The tempo callback captures this view, so it must not stay behind in a
    // model that outlives the view.
    if (model != nullptr)
    {
        model->getState().removeListener (this);
        model->onTempoChanged = nullptr;
    }
    model = nullptr;
}

void SequencerPageView::follow()
{
    release();
    // A model of another type gives null, and refresh() then returns at once.
    model = dynamic_cast<SequencerSettingsModel*> (&page.getModel());
    if (model != nullptr)
    {
        model->getState().addListener (this);
        model->onTempoChanged = [this] { refresh(); };
    }
    refresh();
}

void SequencerPageView::parameterChanged (int, int)
{
    refresh();
}

void SequencerPageView::enable (const juce::String& name, bool shouldBeEnabled)
{
    if (auto* c = page.getPanel().findChild (name))
        c->setEnabled (shouldBeEnabled);
}

void SequencerPageView::showText (const juce::String& name, const juce::String& text)
{
    if (auto* label = dynamic_cast<juce::Label*> (page.getPanel().findChild (name)))
        label->setText (text, juce::dontSendNotification);
}

void SequencerPageView::refresh()
{
    if (model == nullptr)
        return;

    auto value = [this] (int number) { return model->getParameterValue (number); };

    // One rule for the device's values and the user's choices alike.
    const int pitchOutput = value (0x46);
    enable ("Pitch_ZeroVMidiNote", pitchOutput == 0);
    enable ("Pitch_OneVMidiNote", pitchOutput == 1);

    const int transport = value (0x60);
    for (auto* name : { "TrasportPlay_MIDICh", "TrasportPlay_CCnum", "TrasportRec_MIDICh", "TrasportRec_CCnum",
                        "TrasportStop_MIDICh", "TrasportStop_CCnum" })
        enable (name, transport == 1 || transport == 3);

    const int tempo = model->getTempo();
    showText ("Status_BPM", tempo < 0 ? juce::String ("--") : juce::String (tempo));

    if (! model->getTables().channelPresets)
        return;

    enable ("sequence_savingMode", value (0x5d) == 1);
    enable ("channel_sequnece", value (SequencerSettingsModel::savingModeCommand) == 1);

    const int channel = value (SequencerSettingsModel::presetChannelCode);
    enable ("channel_value", channel != 10);

    const int preset = model->getState().getValueOfNumber (SequencerSettingsModel::presetCommand);
    // Channel 10 has a fixed text whatever its preset; on other channels a value outside 0-127
    // leaves the label unchanged.
    if (channel == 10)
        showText ("Channel_valueLabel", "Standard Drum");
    else if (juce::isPositiveAndBelow (preset, 128))
        showText ("Channel_valueLabel", instrumentNames()[(size_t) preset]);
}

} // namespace Lumenstation
