/*
 * Builds the global settings page and reacts to its one button. The constructor gives each control
 * a caption, a label and a number, and a layout callback later hands the same members to the
 * section in groups. The factory reset runs from the button through a confirmation box to the
 * owning device implementation, so the page itself sends no reset message.
 */
#include "QuentaDeviceSettings.h"
#include "QuentaDeviceImpl.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/PageDialogs.h"

namespace Lumenstation
{

QuentaDeviceSettings::QuentaDeviceSettings (AppEnvironment& s, Device& d, Quenta::ParameterState& st, QuentaDeviceImpl& o)
    : QuentaSettingsPage (s, d, st, o)
{
    // The numbers handed to addCombo and addSlider run from 0 to 5, one per control, and do not
    // follow the display order: the mode combo comes first with 4, the foot switches have 0 and 1.
    // Moving a control on the page must leave its number alone.
    addCaption (section, modeCaption, "Operating Mode");
    addCombo (section, mode, 4, &modeLabel, "Mode");
    addCaption (section, thruCaption, "MIDI Through");
    addCombo (section, source, 2, &sourceLabel, "Source");
    addCombo (section, destination, 3, &destLabel, "Destination");
    addCaption (section, footCaption, "Foot Switch");
    addCombo (section, foot1, 0, &foot1Label, "Foot Switch 1");
    addCombo (section, foot2, 1, &foot2Label, "Foot Switch 2");
    addCaption (section, ledCaption, "LEDs");
    addSlider (section, luminosity, 5, &luminosityLabel, "Luminosity");
    addCaption (section, resetCaption, "Factory Reset");
    factoryReset.setTooltip ("Factory Reset");
    addButton (section, factoryReset);

    section.layoutCallback = [this] (QuentaSettingsSection& s)
    {
        s.addGroup (&modeCaption, { { &modeLabel, &mode } });
        s.addGroup (&thruCaption, { { &sourceLabel, &source }, { &destLabel, &destination } });
        s.addGroup (&footCaption, { { &foot1Label, &foot1 }, { &foot2Label, &foot2 } });
        s.addGroup (&ledCaption, { { &luminosityLabel, &luminosity } });
        // The reset button carries its own text, so its row has no label.
        s.addGroup (&resetCaption, { { nullptr, &factoryReset } });
    };

    addAndMakeVisible (viewport);
    // Sizing comes last because it calls resized(), which fits the viewport to the page.
    setSize (600, 400);
}

QuentaDeviceSettings::~QuentaDeviceSettings()
{
    // The callback reaches the labels and controls through this, and they are destroyed before the
    // section. Clearing it first keeps a late layout from touching destroyed members.
    section.layoutCallback = nullptr;
}

void QuentaDeviceSettings::parentHierarchyChanged()
{
    // JUCE calls this on every change in the chain of parents, also on removal, so the message
    // depends on the page being shown on a ready device.
    if (isShownOnReadyDevice())
        sender.sendToMidiOutputs (quentaTrellonPlayStateMessage(), "Trellon Play state");
}

void QuentaDeviceSettings::buttonClicked (juce::Button* button)
{
    if (button != &factoryReset)
        return;

    // The answer comes only while this page is there and its device is the current one.
    PageDialogs (*this, &sender, "QuentaDeviceSettings::buttonClicked")
        .confirm (DialogLayer::Icon::warning, "Reset", "Are you sure want to reset device to factory settings ?", "Reset", "Cancel",
                  [this] (bool reset)
                  {
                      // Cancel arrives as false and leaves the device untouched.
                      if (reset)
                          owner.startFactoryReset();
                  });
}

} // namespace Lumenstation
