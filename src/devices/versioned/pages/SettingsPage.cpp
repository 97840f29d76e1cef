#include "devices/versioned/pages/SettingsPage.h"
#include "devices/versioned/pages/SettingsCallbacks.h"
#include "devices/versioned/pages/SettingsValueConversion.h"
#include "devices/core/AppEnvironment.h"

namespace Lumenstation
{

namespace
{
    /** A slider's default as a value tree stores it: an int where the number is whole. */
    juce::var defaultNumber (double value)
    {
        return value == std::floor (value) ? juce::var (static_cast<int> (value)) : juce::var (value);
    }
}

SettingsPage::SettingsPage (AppEnvironment* senderToUse, Device* deviceToUse)
    : sender (senderToUse), device (deviceToUse)
{
}

SettingsPage::~SettingsPage() = default;

void SettingsPage::attach (SettingsPanel& panelToShow, finchwork::widgets::PanelViewport& viewportToUse,
                           SettingsCallbacks& callbacks)
{
    panel = &panelToShow;
    viewport = &viewportToUse;
    panel->addControlListener (&callbacks, &callbacks);
    viewport->setViewedPanel (panel, false);
    addAndMakeVisible (*viewport);
    setSize (600, 400);
}

void SettingsPage::resized()
{
    if (viewport != nullptr)
        viewport->setBounds (getLocalBounds());
}

juce::var SettingsPage::convertDeviceValueToWidget (const juce::var& value, const juce::String& kind,
                                                    const juce::String& texts, const juce::String& values) const
{
    return SettingsValueConversion::deviceToWidget (value, kind, texts, values, getRules());
}

int SettingsPage::convertWidgetValueToDevice (const juce::var& value, const juce::String& kind,
                                              const juce::String& texts, const juce::String& values) const
{
    return SettingsValueConversion::widgetToDevice (value, kind, texts, values, getRules());
}

juce::var SettingsPage::widgetValue (const SettingsPanel::Control& control) const
{
    if (control.slider != nullptr)
        return static_cast<double> (static_cast<float> (control.slider->getValue()));

    if (control.combo != nullptr)
        return control.combo->getItemText (control.combo->getSelectedItemIndex());

    return {};
}

int SettingsPage::getParameterValue (int number)
{
    if (auto* control = panel->findControl (number))
        return convertWidgetValueToDevice (widgetValue (*control), control->spec->kind,
                                           control->spec->items, control->spec->values);
    return 0;
}

void SettingsPage::applyValue (const SettingsPanel::Control& control, const juce::var& value,
                               juce::NotificationType notification)
{
    if (control.slider != nullptr)
        control.slider->setValue (static_cast<double> (value), notification);
    else if (control.combo != nullptr)
        setComboFromValue (*control.combo, control.spec->kind, value, notification);
}

void SettingsPage::updateParameter (int number, int value, juce::NotificationType)
{
    // A value the device reports is only shown: sending it back would repeat what the device
    // already holds, and a late reply would overwrite what the user is doing meanwhile.
    if (auto* control = panel->findControl (number))
        applyValue (*control,
                    convertDeviceValueToWidget (value, control->spec->kind, control->spec->items, control->spec->values),
                    juce::dontSendNotification);
}

void SettingsPage::setComboFromValue (juce::ComboBox& combo, const juce::String& kind, const juce::var& value,
                                      juce::NotificationType notification)
{
    if (kind == "combo_numlist")
    {
        combo.setSelectedId (static_cast<int> (value), notification);
    }
    else if (kind == "combo_stringlist")
    {
        const bool trimmed = getRules().trimmedComboMatch;
        const auto wanted = trimmed ? value.toString().trim() : value.toString();

        for (int i = 0; i < combo.getNumItems(); ++i)
        {
            const auto text = combo.getItemText (i);
            if ((trimmed ? text.trim() : text) == wanted)
            {
                combo.setSelectedItemIndex (i, notification);
                return;
            }
        }
    }
}

juce::var SettingsPage::getWidgetValue (int index, bool wantDefault)
{
    const auto& controls = panel->getControls();
    if (index < 1 || index > (int) controls.size())
        return {};

    const auto& control = controls[(size_t) index - 1];
    if (control.keyboard != nullptr)
        return {};

    if (wantDefault)
        return control.slider != nullptr ? defaultNumber (control.spec->initialValue)
                                         : juce::var (juce::String (control.spec->defaultText));

    if (control.slider != nullptr)
        return control.slider->getValue();

    return widgetValue (control);
}

void SettingsPage::getValueTree (juce::ValueTree& tree, bool defaults)
{
    const auto& controls = panel->getControls();

    for (int i = 0; i < (int) controls.size(); ++i)
        if (controls[(size_t) i].spec->key != nullptr)
            tree.setProperty (controls[(size_t) i].spec->key, getWidgetValue (i + 1, defaults), nullptr);
}

void SettingsPage::setFromValueTree (const juce::ValueTree& tree, juce::NotificationType notification)
{
    ready = false;

    for (const auto& control : panel->getControls())
        if (control.spec->key != nullptr)
            applyValue (control, tree.getProperty (control.spec->key), notification);

    ready = true;
}

void SettingsPage::setDefaults (int)
{
    ready = false;

    for (const auto& control : panel->getControls())
    {
        if (control.slider != nullptr)
        {
            control.slider->setValue (control.spec->initialValue, juce::sendNotificationSync);
        }
        else if (control.combo != nullptr)
        {
            // A list default is looked up among the item texts and then among the device values,
            // so a default such as "1" selects the item that stands for device value 1.
            const auto index = SettingsValueConversion::defaultItemIndex (control.spec->items, control.spec->values,
                                                                          control.spec->defaultText);
            if (index >= 0)
                control.combo->setSelectedItemIndex (index, juce::sendNotificationSync);
        }
    }

    ready = true;
}

void SettingsPage::showMonitorValue (int number, double value)
{
    if (auto* control = panel->findControl (number); control != nullptr && control->slider != nullptr)
        control->slider->setValue (value, juce::sendNotificationAsync);
}

void SettingsPage::showPlayedNote (int statusLessHighBit, int noteNumber)
{
    // Only note-on and note-off messages (0x80 to 0x9F) are played; other bytes are not notes.
    const int status = 0x80 + (statusLessHighBit & 0x7f);
    if (status < 0xa0)
        panel->getKeyboardState().processNextMidiEvent (juce::MidiMessage (status, noteNumber & 0x7f, 127));
}

void SettingsPage::sendControl (const SettingsPanel::Control& control)
{
    if (control.spec->builder == nullptr)
    {
        juce::Logger::writeToLog ("SettingsPage::sendControl : no set message for " + control.name);
        return;
    }

    const auto message = control.spec->builder (getParameterValue (control.spec->number), false);

    if (sender != nullptr)
        sender->sendToMidiOutputs (message, control.description);
}

} // namespace Lumenstation
