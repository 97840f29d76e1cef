#include "devices/versioned/pages/SequencerSettingsCallbacks.h"
#include "devices/versioned/pages/SettingsPage.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/PageDialogs.h"

namespace Lumenstation
{

SequencerSettingsCallbacks::SequencerSettingsCallbacks (SettingsPage* ownerPage) : SettingsCallbacks (ownerPage) {}

SequencerSettingsCallbacks::~SequencerSettingsCallbacks() = default;

void SequencerSettingsCallbacks::comboBoxChanged (juce::ComboBox* combo)
{
    const auto* control = owner->getPanel().findControl (combo);
    if (control == nullptr || control->spec->number != usbDetectionCommand || combo->getText() != "Host"
        || ! owner->isReady() || deviceIsBusy())
    {
        SettingsCallbacks::comboBoxChanged (combo);
        return;
    }

    // Host mode disconnects the device from the program: it is asked first. Until the answer
    // the choice is only shown; a refusal sends "Auto" and the box shows what the device got.
    // The answer comes only while these callbacks are there and the page's device is the
    // current one.
    owner->applyControl (*control, false);
    PageDialogs (*this, owner->getSender(), "SequencerSettingsCallbacks::comboBoxChanged")
        .confirm (DialogLayer::Icon::warning, {},
                  "When the device enters the host mode, it will disconnect from the Lumenstation. Are you sure?",
                  "Yes", "No", [this] (bool yes)
                  {
                      auto& state = owner->getModel().getState();
                      state.edit (state.getTable().indexOfNumber (usbDetectionCommand), yes ? hostMode : 0);
                  });
}

void SequencerSettingsCallbacks::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    const bool restore = button->getName() == "Restore Settings";
    if (! restore && button->getName() != "Erase All Data")
        return;

    auto* makeMessage = restore ? restoreMessage : factoryResetMessage;
    const auto text = restore
        ? juce::String ("This will reset all settings to their default values without erasing sequences.\n\nAre you sure you want to proceed ? ")
        : juce::String ("This will erase all sequences and settings on the device, restoring it to factory defaults.\nThis action cannot be undone.\n\nProceed? ");

    PageDialogs (*this, owner->getSender(), "SequencerSettingsCallbacks::buttonClicked")
        .confirm (DialogLayer::Icon::warning, "Reset", text, restore ? "Restore Settings" : "Factory Reset", "Cancel",
                  [this, makeMessage] (bool ok)
                  {
                      if (ok && makeMessage != nullptr && owner->getSender() != nullptr)
                          owner->getSender()->sendToMidiOutputs (makeMessage (false), "Restore settings");
                  });
}

} // namespace Lumenstation
