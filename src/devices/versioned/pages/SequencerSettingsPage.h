#pragma once

#include "devices/versioned/pages/SettingsPage.h"
#include "devices/versioned/pages/SequencerSettingsModel.h"
#include "devices/versioned/pages/SequencerSettingsCallbacks.h"

namespace Lumenstation
{

/** What the settings pages of the two sequencer families (Halvo, Merrow) show beyond their
    controls' values, kept in line with the model whatever changed it (the user, the device, a
    project, the defaults):

    - enable rules: "Pitch_ZeroVMidiNote" only in "Volts per octave", "Pitch_OneVMidiNote" only in
      "Herz per volt"; the Play, Rec and Stop controls only in transport mode "MIDI CC" or "Both";
      (Merrow) "sequence_savingMode" only with the internal sound on, "channel_sequnece" only in
      "Pre-Sequence", "channel_value" not for channel 10;
    - the tempo the device reports on "Status_BPM" ("--" before any);
    - (Merrow) the preset's instrument name on "Channel_valueLabel", "Standard Drum" on channel 10. */
class SequencerPageView : private ParameterState::Listener
{
public:
    explicit SequencerPageView (SettingsPage& page);
    ~SequencerPageView() override;

    /** Follows the page's current model (call after the page bound itself to another). */
    void follow();
    /** Lets go of the model it follows (call before the page lets go of that model). */
    void release();
    /** Applies every rule and text once. */
    void refresh();

private:
    void parameterChanged (int index, int value) override;
    void enable (const juce::String& name, bool shouldBeEnabled);
    void showText (const juce::String& name, const juce::String& text);

    SettingsPage& page;
    SequencerSettingsModel* model = nullptr;
};

/** A sequencer family's settings page: the generated panel, its viewport, the sequencer callbacks
    and the view rules above. */
template <class PanelType, class ImpType>
class SequencerSettingsPage : public GeneratedSettingsPage<PanelType, SequencerSettingsCallbacks>
{
public:
    SequencerSettingsPage (AppEnvironment* senderToUse, Device* deviceToUse)
        : GeneratedSettingsPage<PanelType, SequencerSettingsCallbacks> (senderToUse, deviceToUse), view (*this)
    {
        this->callbacks.restoreMessage = &ImpType::buildRestoreSettings;
        this->callbacks.factoryResetMessage = &ImpType::buildFactoryReset;
        this->panel.addControlListener (nullptr, nullptr, &this->callbacks);
        view.follow();
    }

    void bindTo (VersionedParameterModel& other) override
    {
        view.release();   // the page's own model goes when it binds to the implementation's
        GeneratedSettingsPage<PanelType, SequencerSettingsCallbacks>::bindTo (other);
        view.follow();
    }

    ~SequencerSettingsPage() override = default;

private:
    SequencerPageView view;
};

} // namespace Lumenstation
