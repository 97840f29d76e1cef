/*
 * Connects a settings page's controls with the device's parameters and offers import, export and
 * erase. addCombo() and addSlider() store the parameter index as the component ID and register the
 * control with binder. A change by the user comes back through the listener callbacks, which read
 * that ID and call applyControlValue() to update state and send the result. File transfers go to
 * owner once a file is chosen, and erase messages go out once the question is confirmed.
 */
#include "QuentaSettingsPage.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include "QuentaDeviceImpl.h"
#include "devices/core/PageDialogs.h"

namespace Lumenstation
{

QuentaSettingsPage::QuentaSettingsPage (AppEnvironment& s, Device& d, Quenta::ParameterState& st, QuentaDeviceImpl& o)
    : sender (s), device (d), state (st), owner (o), binder (st.getValues())
{
    // state holds on to the binder, a member of this page, so the destructor has to take it off
    // again; otherwise a later change would call a destroyed object.
    state.addListener (&binder);
}

QuentaSettingsPage::~QuentaSettingsPage()
{
    state.removeListener (&binder);
}

void QuentaSettingsPage::comboBoxChanged (juce::ComboBox* box)
{
    // While the device is busy a change is neither stored nor sent. An empty ID marks a box that
    // stands for no parameter; without this test it would be read as index 0.
    if (box == nullptr || device.getStatus() == DeviceStatus::DEVICE_BUSY || box->getComponentID().isEmpty())
        return;

    const int index = box->getComponentID().getIntValue();
    // The item index is not the value itself. The mapping is given the current values as well as
    // the index, so it has to run before state changes.
    applyControlValue (index, Quenta::valueForItemIndex (index, state.getValues(), box->getSelectedItemIndex()));
}

void QuentaSettingsPage::sliderValueChanged (juce::Slider* slider)
{
    if (slider == nullptr || device.getStatus() == DeviceStatus::DEVICE_BUSY || slider->getComponentID().isEmpty())
        return;

    // The fraction is cut off and the result wrapped to 16 bits: 12.7 becomes 12, and -1 becomes
    // 65535.
    applyControlValue (slider->getComponentID().getIntValue(), (int) (juce::uint16) (int) slider->getValue());
}

void QuentaSettingsPage::applyControlValue (Quenta::Parameter index, int value)
{
    // The index comes from the text of a component ID and is used below to look up the parameter
    // table, so one out of range is dropped here.
    if (! juce::isPositiveAndBelow (index, Quenta::parameterCount))
        return;
    state.setValue (index, value);
    // Sends what state holds after the store, not the value passed in, so device and state agree
    // even if setValue() changed it.
    sender.sendToMidiOutputs (quentaParameterSetMessage (index, state.getValue (index)),
                              quentaParameterTable()[(size_t) index].name);
}

bool QuentaSettingsPage::isShownOnReadyDevice()
{
    // Stricter than the control callbacks, which only turn away DEVICE_BUSY: here the status must
    // be DEVICE_READY and the page must sit in a parent.
    return getParentComponent() != nullptr && device.getStatus() == DeviceStatus::DEVICE_READY;
}

//==============================================================================
void QuentaSettingsPage::addPresetControls (juce::Component& section, PresetControls& c, const juce::String& exportItems,
                                            const juce::String& eraseItems, int eraseSelected)
{
    addCaption (section, c.importCaption, "Import");
    addButton (section, c.importButton);
    addCaption (section, c.exportCaption, "Export");
    addRowLabel (section, c.exportTypeLabel, "Type");
    // This chooser and the erase chooser get no component ID, listener or binding, so a choice in
    // them changes no parameter. It merely sets what the button beside it will act on.
    section.addAndMakeVisible (c.exportChooser);
    Quenta::ParameterUiBinder::fillComboItems (c.exportChooser, exportItems, 0);
    addButton (section, c.exportButton);
    addCaption (section, c.eraseCaption, "Erase");
    addRowLabel (section, c.eraseTypeLabel, "Type");
    section.addAndMakeVisible (c.eraseChooser);
    Quenta::ParameterUiBinder::fillComboItems (c.eraseChooser, eraseItems, eraseSelected);
    addButton (section, c.eraseButton);
}

void QuentaSettingsPage::layoutPresetControls (QuentaSettingsSection& s, PresetControls& c)
{
    s.beginGroup();
    // A null label stands for a row without one, as the buttons have. The groups take pointers to
    // the controls in c, which addPresetControls() adds to a section.
    s.addGroup (&c.importCaption, { { nullptr, &c.importButton } });
    s.addGroup (&c.exportCaption, { { &c.exportTypeLabel, &c.exportChooser }, { nullptr, &c.exportButton } });
    s.addGroup (&c.eraseCaption, { { &c.eraseTypeLabel, &c.eraseChooser }, { nullptr, &c.eraseButton } });
    s.endGroup();
}

void QuentaSettingsPage::startPresetTransferWithChosenFile (int mode, const juce::String& title)
{
    // No file once this page, and with it its owner, went while the chooser was open, nor once
    // its device is no longer the current one.
    PageDialogs dialogs (*this, &sender, "QuentaSettingsPage::startPresetTransferWithChosenFile");
    const auto here = ChooserStart::inFolder (juce::File::getCurrentWorkingDirectory());
    // Modes from importTrellonPresets (6) up open an existing file; the exports, 0 to 5, ask where
    // to save.
    const auto file = mode >= importTrellonPresets
                        ? dialogs.chooseFileToOpen ("Please choose a presets file to import", here, "*.syx")
                        : dialogs.chooseFileToSave ("Please choose a presets file to export", here, "*.syx");
    // An empty result covers a cancelled chooser as well as a page that is gone, so owner, a
    // member of this page, may be touched only after this test.
    if (file.has_value())
        owner.startPresetTransfer (mode, *file, title);
}

void QuentaSettingsPage::confirmErase (const juce::String& question, juce::MidiMessage message, const juce::String& description)
{
    // The answer comes only while this page is there and its device is the current one.
    PageDialogs (*this, &sender, "QuentaSettingsPage::confirmErase")
        .confirm (DialogLayer::Icon::warning, {}, question, "Erase", "Cancel",
                  [this, message, description] (bool erase)
                  {
                      if (erase)
                          sender.sendToMidiOutputs (message, description);
                  });
}

void QuentaSettingsPage::addCaption (juce::Component& section, juce::Label& label, const juce::String& text)
{
    label.setName (text);
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, juce::Colour (captionColour));
    section.addAndMakeVisible (label);
}

void QuentaSettingsPage::addRowLabel (juce::Component& section, juce::Label& label, const juce::String& text, bool visible)
{
    label.setName (text);
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredRight);
    label.setColour (juce::Label::textColourId, juce::Colour (labelColour));
    // addChildComponent() does not show the label, so one meant to start hidden never appears;
    // setVisible() then applies the caller's choice.
    section.addChildComponent (label);
    label.setVisible (visible);
}

void QuentaSettingsPage::addHeader (juce::Component& section, juce::Label& label, const juce::String& text)
{
    addRowLabel (section, label, text, true);
    // Has to follow addRowLabel(), which sets the text to the right and would undo the centring.
    label.setJustificationType (juce::Justification::centred);
    label.setFont (juce::Font (14.0f, juce::Font::bold));
}

void QuentaSettingsPage::addButton (juce::Component& section, juce::Button& button)
{
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (accentColour));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (accentColour));
    button.addListener (this);
    section.addAndMakeVisible (button);
}

void QuentaSettingsPage::addCombo (juce::Component& section, juce::ComboBox& box, Quenta::Parameter index,
                                   juce::Label* label, const juce::String& labelText)
{
    // The ID is the link back to the parameter: index 12 is stored as "12", and comboBoxChanged()
    // turns it into a number again. A box without it would be ignored there.
    box.setComponentID (juce::String (index));
    if (label != nullptr)
        addRowLabel (section, *label, labelText);
    section.addAndMakeVisible (box);
    box.addListener (this);
    binder.bindCombo (index, box);
}

void QuentaSettingsPage::addSlider (juce::Component& section, juce::Slider& slider, Quenta::Parameter index,
                                    juce::Label* label, const juce::String& labelText)
{
    // Read back by sliderValueChanged(), in the same way as the ID of a combo box.
    slider.setComponentID (juce::String (index));
    if (label != nullptr)
        addRowLabel (section, *label, labelText);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (accentColour));
    slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (accentColour).withAlpha (0.4f));
    slider.setSliderStyle (juce::Slider::IncDecButtons);
    // The false leaves the text box editable, so a value can be typed as well as stepped. Its
    // height is taken from the row height, less 2 pixels, and follows if that changes.
    slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 72, (int) QuentaSettingsSection::rowHeight - 2);
    slider.setIncDecButtonsMode (juce::Slider::incDecButtonsDraggable_Vertical);
    section.addAndMakeVisible (slider);
    slider.addListener (this);
    binder.bindSlider (index, slider);
}

} // namespace Lumenstation
