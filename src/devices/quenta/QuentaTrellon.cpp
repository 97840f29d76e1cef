/*
 * Builds the sequencer page, ties its controls to parameters 7 to 44 and turns edits into messages
 * for the device. applyControlValue stores an edit in the shared state and sends the message built
 * from it, while parameterChanged listens to the same state to enable or disable the tracks' value
 * sliders. The preset buttons start file transfers or ask before erasing, and the page sends the
 * mode message when it is shown on a ready device.
 */
#include "QuentaTrellon.h"
#include "QuentaDeviceImpl.h"
#include "devices/core/AppEnvironment.h"

namespace Lumenstation
{

QuentaTrellon::QuentaTrellon (AppEnvironment& s, Device& d, Quenta::ParameterState& st, QuentaDeviceImpl& o)
    : QuentaSettingsPage (s, d, st, o)
{
    // buttonClicked picks the transfer mode or erase message by item index, so the order of these
    // names must match the order used there.
    addPresetControls (section, presets, "Current Preset,All Preset,Current Pages,Global Data", "All Pages,Global", 1);

    addCaption (section, syncCaption, "Synchronization");
    addCombo (section, syncMode, 9, &syncModeLabel, "Mode");
    addCombo (section, syncOutput, 8, &syncOutLabel, "Output");
    addCombo (section, startOn, 7, &startOnLabel, "Start On");
    addCaption (section, clockCaption, "Clock Out");
    addCombo (section, clockPort, 10, &clockPortLabel, "Port");
    addCaption (section, scaleCaption, "Scale");
    addCombo (section, scale, 11, &scaleLabel, "Scale");
    addCombo (section, scaleBase, 12, &scaleBaseLabel, "Scale Base");
    addCaption (section, transposeCaption, "Transpose");
    addCombo (section, transpose, 13, &transposeLabel, "Mode");
    addCaption (section, triggerCaption, "Trigger");
    addCombo (section, trigger, 14, &triggerLabel, "Mode");
    addCaption (section, quantCaption, "Quantization");
    addCombo (section, quantMode, 15, &quantModeLabel, "Mode");
    addCombo (section, quantMixer, 16, &quantMixerLabel, "Mixer");

    addCaption (section, tracksCaption, "Tracks");
    tracksCaption.setFont (juce::Font (15.0f, juce::Font::bold));
    const char* headers[] { "Mode", "Port", "Channel", "Ctrl A", "Value", "Ctrl B", "Value" };
    // The loop runs over trackHeader's seven labels, so the list of texts needs an entry for each
    // of them.
    for (size_t i = 0; i < trackHeader.size(); ++i)
        addHeader (section, trackHeader[i], headers[i]);

    for (int t = 0; t < 4; ++t)
    {
        auto& tr = tracks[(size_t) t];
        const auto name = "Track" + juce::String (t + 1);
        addCaption (section, tr.title, "Track " + juce::String (t + 1));
        tr.title.setName (name);
        tr.mode.setName (name + "ModeComboBox");
        tr.port.setName (name + "PortComboBox");
        tr.channel.setName (name + "ChannelComboBox");
        tr.ctrlA.setName (name + "CtrlAlphaComboBox");
        tr.valueA.setName (name + "CtrlAlphaValueSlider");
        tr.ctrlB.setName (name + "CtrlBetaComboBox");
        tr.valueB.setName (name + "CtrlBetaValueSlider");
        addCombo (section, tr.mode, trackParameter (t, 0));
        addCombo (section, tr.port, trackParameter (t, 1));
        addCombo (section, tr.channel, trackParameter (t, 2));
        addCombo (section, tr.ctrlA, trackParameter (t, 3));
        addSlider (section, tr.valueA, trackParameter (t, 4));
        addCombo (section, tr.ctrlB, trackParameter (t, 5));
        addSlider (section, tr.valueB, trackParameter (t, 6));
        // The listener is not registered yet, so the sliders take their first enabled state from
        // the values already held.
        updateValueSliderEnablement (trackParameter (t, 3), tr.valueA);
        updateValueSliderEnablement (trackParameter (t, 5), tr.valueB);
    }

    state.addListener (this);
    // The callback has to be in place before setSize, which resizes the viewport and through it
    // the section, and so runs the first layout.
    section.layoutCallback = [this] (QuentaSettingsSection& sec) { layout (sec); };
    addAndMakeVisible (viewport);
    setSize (600, 400);
}

QuentaTrellon::~QuentaTrellon()
{
    // The state is held by reference and may outlive the page, so it must not keep a pointer to
    // it. The callback captures this and is dropped for the same reason.
    state.removeListener (this);
    section.layoutCallback = nullptr;
}

// Runs on each resize of the section. The header texts are passed as controls without labels, so
// they get the same 128-wide cells as the track controls below and wrap at the same points. With
// the right margin a cell takes 140, so all seven columns share one line from a controls width of
// 980.
void QuentaTrellon::layout (QuentaSettingsSection& s)
{
    layoutPresetControls (s, presets);

    s.beginGroup();
    s.addGroup (&syncCaption, { { &syncModeLabel, &syncMode }, { &syncOutLabel, &syncOutput }, { &startOnLabel, &startOn } });
    s.addGroup (&clockCaption, { { &clockPortLabel, &clockPort } });
    s.endGroup();

    s.beginGroup();
    s.addGroup (&scaleCaption, { { &scaleLabel, &scale }, { &scaleBaseLabel, &scaleBase } });
    s.addGroup (&transposeCaption, { { &transposeLabel, &transpose } });
    s.addGroup (&triggerCaption, { { &triggerLabel, &trigger } });
    s.endGroup();

    s.addGroup (&quantCaption, { { &quantModeLabel, &quantMode }, { &quantMixerLabel, &quantMixer } });

    s.beginGroup();
    std::vector<QuentaSettingsSection::Row> header;
    for (auto& l : trackHeader)
        header.push_back ({ nullptr, &l });
    s.addGroup (&tracksCaption, header);
    for (auto& tr : tracks)
        s.addGroup (&tr.title, { { nullptr, &tr.mode }, { nullptr, &tr.port }, { nullptr, &tr.channel }, { nullptr, &tr.ctrlA },
                                 { nullptr, &tr.valueA }, { nullptr, &tr.ctrlB }, { nullptr, &tr.valueB } },
                    juce::FlexBox::AlignItems::center);
    s.endGroup();
}

// The value slider can be used only while its controller parameter is 0.
void QuentaTrellon::updateValueSliderEnablement (Quenta::Parameter ctrlIndex, juce::Slider& slider)
{
    slider.setEnabled (state.getValue (ctrlIndex) == 0);
}

// Reverses trackParameter: index 34 gives 17 after the offset, so field 17 % 7 = 3 and track 17 /
// 7 = 2, the third track's ctrlA. Other fields need no update.
void QuentaTrellon::parameterChanged (Quenta::Parameter index, int)
{
    if (index < 17 || index > 44)
        return;
    const int field = (index - 17) % 7;
    auto& tr = tracks[(size_t) ((index - 17) / 7)];
    if (field == 3)
        updateValueSliderEnablement (index, tr.valueA);
    else if (field == 5)
        updateValueSliderEnablement (index, tr.valueB);
}

// The value is stored first because the messages are built from the state. Flag 1 sends the
// control message of the index itself, flag 0 that of the index before it, so a flag 0 row must
// directly follow its controller: for index 21 the message is built for 20. Other flags send the
// parameter alone. The description stays that of the edited parameter.
void QuentaTrellon::applyControlValue (Quenta::Parameter index, int value)
{
    if (! juce::isPositiveAndBelow (index, Quenta::parameterCount))
        return;

    state.setValue (index, value);
    const auto& info = quentaParameterTable()[(size_t) index];
    const auto message = info.flag == 1 ? quentaControlSetMessage (index, state.getValues())
                       : info.flag == 0 ? quentaControlSetMessage (index - 1, state.getValues())
                                        : quentaParameterSetMessage (index, state.getValue (index));
    sender.sendToMidiOutputs (message, info.name);
}

// JUCE calls this when the page or one of its parents is added or removed, so the check keeps the
// message from going out when the page is taken away.
void QuentaTrellon::parentHierarchyChanged()
{
    if (isShownOnReadyDevice())
        sender.sendToMidiOutputs (quentaTrellonModeMessage(), "Trellon Mode");
}

// Out-of-range arguments are clamped, so track 5 with field 9 gives the last track's valueB. The
// array must keep the field order of trackParameter.
juce::Component& QuentaTrellon::getTrackControl (int track, int field)
{
    auto& tr = tracks[(size_t) juce::jlimit (0, 3, track)];
    juce::Component* controls[] { &tr.mode, &tr.port, &tr.channel, &tr.ctrlA, &tr.valueA, &tr.ctrlB, &tr.valueB };
    return *controls[juce::jlimit (0, 6, field)];
}

void QuentaTrellon::buttonClicked (juce::Button* button)
{
    if (button == &presets.importButton)
    {
        startPresetTransferWithChosenFile (importTrellonPresets, "Import Trellon Presets");
    }
    else if (button == &presets.exportButton)
    {
        const int modes[] { exportTrellonCurrentPreset, exportTrellonAllPresets, exportTrellonCurrentPage, exportTrellonGlobalData };
        // The index is -1 when nothing is selected; the range check then starts no transfer, and
        // the erase branch below likewise matches neither item.
        const int item = presets.exportChooser.getSelectedItemIndex();
        if (juce::isPositiveAndBelow (item, 4))
            startPresetTransferWithChosenFile (modes[item], "Export Trellon Presets");
    }
    else if (button == &presets.eraseButton)
    {
        const int item = presets.eraseChooser.getSelectedItemIndex();
        if (item == 0)
            confirmErase ("Are you sure you want to erase all pages?", quentaEraseAllPagesMessage(), "Earse All Pages");
        else if (item == 1)
            confirmErase ("Are you sure you want to erase global data?", quentaEraseGlobalMessage(), "Earse Global");
    }
}

} // namespace Lumenstation
