#pragma once

#include "devices/versioned/pages/SettingsCallbacks.h"
#include <juce_audio_basics/juce_audio_basics.h>

namespace Lumenstation
{

/** Listens to the controls of a sequencer family's settings panel (Halvo, Merrow): the combo
    boxes and sliders as every settings page does, the Merrow's USB detection with its host-mode
    question, and the two reset buttons with their confirmations. */
class SequencerSettingsCallbacks : public SettingsCallbacks,
                                   public juce::Button::Listener
{
public:
    static constexpr int usbDetectionCommand = 0x51;
    static constexpr int hostMode = 1;

    explicit SequencerSettingsCallbacks (SettingsPage* owner);
    ~SequencerSettingsCallbacks() override;

    /** Choosing "Host" asks first; a refusal sends "Auto" and shows it (the value the device gets). */
    void comboBoxChanged (juce::ComboBox* combo) override;

    /** "Restore Settings" and "Erase All Data": after the confirmation, 76 01 or 7D 01, both with
        the text "Restore settings". Not held back while the device is busy. */
    void buttonClicked (juce::Button* button) override;
    void buttonStateChanged (juce::Button*) override {}

    /** The reset messages of the family. */
    juce::MidiMessage (*restoreMessage) (bool) = nullptr;
    juce::MidiMessage (*factoryResetMessage) (bool) = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SequencerSettingsCallbacks)
};

} // namespace Lumenstation
