/*
 * Connects a panel's sliders and combo boxes to the rows of a settings model and forwards the
 * page's value operations to that model. A user's change goes from the binder to the page's
 * callbacks, and applyControl is the way to store it and, if wanted, send it. Values held by the
 * model travel the other way and are shown by the binder without raising a change. attach has to
 * run before any of this, since panel, model and binder are null until then, and detach before the
 * controls are destroyed.
 */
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
                           SettingsCallbacks& callbacksToUse)
{
    panel = &panelToShow;
    viewport = &viewportToUse;
    callbacks = &callbacksToUse;

    // A page starts with a model of its own so that it works alone. The model must exist before
    // the binder, which is built on its state.
    ownModel = SettingsModel::create (panel->getCatalogue(), sender);
    model = ownModel.get();
    binder = std::make_unique<ParameterBinder> (model->getState());
    binder->onControlChange = [this] (int, int, juce::Component& component) { controlChanged (component); };

    const auto& controls = panel->getControls();
    // The panel's controls are taken to stand in table order, so i is also the row number. Hidden
    // controls are skipped without shifting it.
    for (int i = 0; i < (int) controls.size(); ++i)
    {
        const auto& control = controls[(size_t) i];
        const auto& kind = juce::String (control.spec->kind);

        // a control that is never shown takes no part: the user cannot change it
        if (control.spec->look != nullptr && control.spec->look->hidden)
            continue;

        if (control.slider != nullptr)
        {
            auto* slider = control.slider;
            // The model converts both ways, because a stored value is the position times the row's
            // scale. Showing a value stays silent, or the slider would report it as a change by
            // the user.
            binder->bind (*slider, i, { [this, slider, i] { return model->valueOfSlider (i, slider->getValue()); },
                                        [this, slider, i] (int value) { slider->setValue (model->sliderValueOf (i, value), juce::dontSendNotification); } });
        }
        else if (control.combo != nullptr)
        {
            auto* combo = control.combo;
            const auto offset = getRules().numlistOffset;

            // The combo box works in ids and the state in values: with an offset of 1, id 3 is
            // value 2, and no selection, id 0, is -1.
            if (kind == "combo_numlist")
                binder->bind (*combo, i, { [combo, offset] { return combo->getSelectedId() - offset; },
                                           [combo, offset] (int value) { combo->setSelectedId (value + offset, juce::dontSendNotification); } });
            else
                binder->bind (*combo, i);
        }
    }

    viewport->setViewedPanel (panel, false);
    addAndMakeVisible (*viewport);
    setSize (600, 400);
}

void SettingsPage::detach()
{
    // The binder belongs to the base class and would outlive controls that are members of the
    // derived page, so it has to go here.
    binder.reset();
}

void SettingsPage::bindTo (VersionedParameterModel& other)
{
    auto* shared = dynamic_cast<SettingsModel*> (&other);
    // Rows are matched by index, so only a model on the very same catalogue object will do; any
    // other leaves the page on its present model. The binder test also guards panel, which is null
    // before attach.
    if (shared == nullptr || binder == nullptr || &shared->getCatalogue() != &panel->getCatalogue())
        return;

    model = shared;
    // The binder moves to the new state first, because dropping ownModel destroys the state it was
    // using.
    binder->setState (model->getState());
    ownModel.reset();
}

int SettingsPage::indexOf (const SettingsPanel::Control& control) const
{
    // Works by address, so the control must be an element of the panel's own list, not a copy.
    return (int) (&control - panel->getControls().data());
}

void SettingsPage::controlChanged (juce::Component& component)
{
    if (auto* slider = dynamic_cast<juce::Slider*> (&component))
        callbacks->sliderValueChanged (slider);
    else if (auto* combo = dynamic_cast<juce::ComboBox*> (&component))
        callbacks->comboBoxChanged (combo);
}

void SettingsPage::applyControl (const SettingsPanel::Control& control, bool send)
{
    const auto index = indexOf (control);
    int value = 0;

    if (control.slider != nullptr)
        value = model->valueOfSlider (index, control.slider->getValue());
    else if (control.combo != nullptr && juce::String (control.spec->kind) == "combo_numlist")
        value = control.combo->getSelectedId() - getRules().numlistOffset;
    else if (control.combo != nullptr)
        value = convertWidgetValueToDevice (widgetValue (control), control.spec->kind,
                                            control.spec->items, control.spec->values);

    // edit is the path that leads to the model sending the message, while setValue only stores.
    if (send)
        model->getState().edit (index, value);
    else
        model->getState().setValue (index, value);
}

void SettingsPage::resized()
{
    // Guards against a resize that comes before attach has set the viewport.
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

    // With nothing selected the index is -1 and the text comes out empty.
    if (control.combo != nullptr)
        return control.combo->getItemText (control.combo->getSelectedItemIndex());

    return {};
}

int SettingsPage::getParameterValue (int number)
{
    return model->getParameterValue (number);
}

void SettingsPage::updateParameter (int number, int value, juce::NotificationType notification)
{
    model->updateParameter (number, value, notification);
}

void SettingsPage::setComboFromValue (juce::ComboBox& combo, const juce::String& kind, const juce::var& value,
                                      juce::NotificationType notification)
{
    if (kind == "combo_numlist")
    {
        // The value is taken as an item id as it stands, without applying the page's offset.
        combo.setSelectedId (static_cast<int> (value), notification);
    }
    else if (kind == "combo_stringlist")
    {
        const bool trimmed = getRules().trimmedComboMatch;
        const auto wanted = trimmed ? value.toString().trim() : value.toString();

        // A text that no item has leaves the selection as it was.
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
    if (control.slider == nullptr && control.combo == nullptr)
        return {};

    if (wantDefault)
        return control.slider != nullptr ? defaultNumber (control.spec->defaultNumber.value_or (control.spec->initialValue))
                                         : juce::var (juce::String (control.spec->defaultText));

    if (control.slider != nullptr)
        return control.slider->getValue();

    return widgetValue (control);
}

void SettingsPage::getValueTree (juce::ValueTree& tree, bool defaults)
{
    model->getValueTree (tree, defaults);
}

void SettingsPage::setFromValueTree (const juce::ValueTree& tree, juce::NotificationType notification)
{
    model->setFromValueTree (tree, notification);
    // Brings the controls in line once the whole tree has been applied.
    binder->showAll();
}

void SettingsPage::setDefaults (int scope)
{
    model->setDefaults (scope);
    binder->showAll();
}

bool SettingsPage::isReady() const
{
    return model->isReady();
}

bool SettingsPage::holdsSettings() const
{
    return model->holdsSettings();
}

void SettingsPage::sendAll()
{
    model->sendAll();
}

void SettingsPage::showMonitorValue (int number, double value)
{
    // An unknown number, or one whose control is not a slider, is ignored.
    if (auto* control = panel->findControl (number); control != nullptr && control->slider != nullptr)
        control->slider->setValue (value, juce::sendNotificationAsync);
}

void SettingsPage::showPlayedNote (int statusLessHighBit, int noteNumber)
{
    // Only note-on and note-off messages (0x80 to 0x9F) are played; other bytes are not notes.
    const int status = 0x80 + (statusLessHighBit & 0x7f);
    // An input of 0x10 gives 0x90, a note-on for channel 1, while 0x25 gives 0xa5 and is dropped.
    // The mask holds the note number within 0 to 127.
    if (status < 0xa0)
        panel->getKeyboardState().processNextMidiEvent (juce::MidiMessage (status, noteNumber & 0x7f, 127));
}

} // namespace Lumenstation
