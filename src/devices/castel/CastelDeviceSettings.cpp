/*
 * Builds the global settings rows and handles the choices that need more than writing a parameter.
 * An ordinary box passes its item index on under the parameter number in its component ID. Host
 * mode waits for a confirmation, a preset change starts a new sync, and a reset goes through a
 * pending code that is set when the request is sent and cleared by the first answer or by the
 * timer.
 */
#include "CastelDeviceSettings.h"
#include "CastelDeviceImpl.h"
#include "CastelProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/PageDialogs.h"

namespace Lumenstation
{

using namespace Castel;

namespace
{
    // The item's place in the list is the value passed on, so the order matters: Fixed is 3.
    const juce::String curves ("Linear,Logarithmic,Anti-Logarithmic,Fixed");
    const juce::String touchCurves ("Linear,Logarithmic,Exponential,Soft");
}

CastelDeviceSettings::CastelDeviceSettings (AppEnvironment& s, Device& d, ParameterState& st, CastelDeviceImpl& i)
    : CastelSettingsPanel (s, d, st, "Global Settings"), imp (i)
{
    growToFit = false;

    auto& global = addRow ("Global");
    addComboBox (global, userMidiChannel, "User Midi Channel", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
    addComboBox (global, presetIndex, "Preset Index", "DAW,M 1,M 2,M 3,M 4,M 5,M 6,M 7,M 8,M 9,M 10");
    addComboBox (global, dawMode, "DAW Mode", "HUI,MCU");
    addComboBox (global, usbMode, "USB Mode", "Auto,Device,Host");
    addComboBox (global, dawFaderMode, "DAW Fader Mode", "Jump,Pickup");
    addComboBox (global, padLedBrightness, "Pad LED Brightness", "Fixed,Dynamic");

    auto& velocity = addRow ("Velocity");
    addComboBox (velocity, 1260, "Mode", "OFF,Control");
    auto* keyCurve = addComboBox (velocity, 1261, "Keyboard Curve", curves);
    auto* keyFixed = addSlider (velocity, 1262, "Keyboard Fixed Value", 1);
    auto* drumCurve = addComboBox (velocity, 1263, "Drum Curve", curves);
    auto* drumFixed = addSlider (velocity, 1264, "Drum Fixed Value", 1);

    auto& touch = addRow ("After Touch");
    addComboBox (touch, 1265, "Mode", "OFF,Control");
    auto* touchKeys = addComboBox (touch, 1266, "KeyBoard", touchCurves);
    auto* touchDrum = addComboBox (touch, 1267, "Drum", touchCurves);

    auto& reset = addRow ("Factory Reset");
    presetChoice = addChoiceBox (reset, "Preset", "M 1,M 2,M 3,M 4,M 5,M 6,M 7,M 8,M 9,M 10,ALL", 10);
    resetButton = addTextButton (reset, {}, "Reset");
    resetButton->setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFFFB608));
    resetButton->setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFFFB608));

    // These four follow the velocity Mode, parameter 1260; the two below follow the After Touch
    // Mode, 1265.
    for (auto* c : std::initializer_list<juce::Component*> { keyCurve, keyFixed, drumCurve, drumFixed })
        addRule (1260, 1, 1, ParameterUiCoordinator::enable, c);
    for (auto* c : std::initializer_list<juce::Component*> { touchKeys, touchDrum })
        addRule (1265, 1, 1, ParameterUiCoordinator::enable, c);
}

CastelDeviceSettings::~CastelDeviceSettings()
{
    stopTimer();
}

void CastelDeviceSettings::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF222020));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    // The background comes first, or it would cover what the base class paints.
    CastelSettingsPanel::paint (g);
}

void CastelDeviceSettings::comboBoxChanged (juce::ComboBox* box)
{
    // Without an ID there is no parameter number to write to.
    if (box->getComponentID().isEmpty())
        return;

    const int p = box->getComponentID().getIntValue();
    const int item = box->getSelectedItemIndex();

    // Item 2 is Host. The box shows it already, but nothing is applied until the answer; No puts
    // the stored value back through the binder.
    if (p == usbMode && item == 2)
    {
        // The answer comes only while this page is there and its device is the current one.
        PageDialogs (*this, &sender, "CastelDeviceSettings::comboBoxChanged")
            .confirm (DialogLayer::Icon::warning, {},
                      "When the device enters the host mode, it will disconnect from the Lumenstation. Are you sure?",
                      "Yes", "No", [this] (bool yes)
                      {
                          if (yes)
                              applyControlValue (usbMode, 2);
                          else
                              binder.parameterChanged (usbMode, state.getValue (usbMode));   // the stored mode again
                      });
        return;
    }

    if (p == presetIndex && item != state.getValue (presetIndex))
    {
        // The preset goes out before the sync starts, so that the blocks read back belong to the
        // new one. Choosing the current preset again starts no sync.
        applyControlValue (presetIndex, item);
        imp.startSyncFromDevice();
        return;
    }

    applyControlValue (p, item);
}

void CastelDeviceSettings::buttonClicked (juce::Button* button)
{
    if (button != resetButton)
    {
        CastelSettingsPanel::buttonClicked (button);
        return;
    }

    const int index = presetChoice->getSelectedItemIndex();
    // Index -1 means that nothing is chosen.
    if (index < 0)
        return;

    // Text and index are taken before the question, so the reset matches the preset named in it.
    const auto text = presetChoice->getText();
    // The answer comes only while this page is there and its device is the current one.
    PageDialogs (*this, &sender, "CastelDeviceSettings::buttonClicked")
        .confirm (DialogLayer::Icon::warning, "Reset",
                  "This will erase " + text + " preset settings on the device, restoring it to factory defaults.\nThis action cannot be undone.\n\nProceed? ",
                  "Factory Reset", "Cancel", [this, index] (bool ok)
                  {
                      if (! ok)
                          return;
                      // M 3 has index 2 and sends 3; ALL has index 10 and sends 11. The codes
                      // start at 1, which leaves 0 to mean that no reset is pending.
                      sender.sendToMidiOutputs (castelFactoryResetMessage ((juce::uint8) (index + 1)), "Factory Reset");
                      pendingCode = index + 1;
                      startTimer (resetAnswerMs);
                  });
}

void CastelDeviceSettings::timerCallback()
{
    // One shot: after the wait the reset counts as unanswered, and a later answer shows no box.
    stopTimer();
    pendingCode = 0;
}

void CastelDeviceSettings::showFactoryResetResult (int command, int status)
{
    // Only the keyboard's answer to the reset counts, and only once.
    if (pendingCode == 0 || command != Castel::factoryReset)
        return;

    // The code is copied before it is cleared, because the text below still needs it.
    const int code = pendingCode;
    pendingCode = 0;
    stopTimer();

    // A status of 0 is success and any other value failure.
    const bool ok = status == 0;
    DialogLayer::get().showMessageBoxAsync (ok ? DialogLayer::Icon::info : DialogLayer::Icon::warning,
                                            ok ? "Device reset Successful" : "Device reset Failed",
                                            code <= 10 ? "The M " + juce::String (code) + " preset is reseted"
                                                       : juce::String ("All presets are reseted"),
                                            "OK");
}

} // namespace Lumenstation
