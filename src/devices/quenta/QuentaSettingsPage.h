#pragma once

#include "QuentaParameterUiBinder.h"
#include "QuentaSettingsSection.h"

namespace Lumenstation
{

class AppEnvironment;
class Device;
class QuentaDeviceImpl;

/** Base of the Quenta's pages: every combo-box and slider change becomes a parameter value that
    is stored in the state and sent to the device (its name as description). A control is tied to
    its parameter by its component ID, the parameter's index; controls without one are ignored.
    Changes are ignored while the device is busy (status 4). */
class QuentaSettingsPage : public juce::Component,
                           public juce::ComboBox::Listener,
                           public juce::Slider::Listener,
                           public juce::Button::Listener
{
public:
    static constexpr juce::uint32 captionColour = 0xffe8e6e6, labelColour = 0xff9a9898, accentColour = 0xffffb608;

    QuentaSettingsPage (AppEnvironment& sender, Device& device, Quenta::ParameterState& state, QuentaDeviceImpl& owner);
    ~QuentaSettingsPage() override;

    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override;

    /** Stores the value and sends the parameter's set message. */
    virtual void applyControlValue (Quenta::Parameter index, int value);

protected:
    /** The import, export and erase controls of a page with presets. */
    struct PresetControls
    {
        juce::Label importCaption, exportCaption, eraseCaption, exportTypeLabel, eraseTypeLabel;
        juce::TextButton importButton { "Import", "Import_Button" }, exportButton { "Export", "Export_Button" },
                         eraseButton { "Erase", "Erase_Button" };
        juce::ComboBox exportChooser { "Export_ComboBox" }, eraseChooser { "Erase_ComboBox" };
    };

    void addPresetControls (juce::Component& section, PresetControls& controls, const juce::String& exportItems,
                            const juce::String& eraseItems, int eraseSelected);
    /** The three groups of the preset controls, on one card. */
    static void layoutPresetControls (QuentaSettingsSection& section, PresetControls& controls);
    /** Asks for the file of an import or an export and starts the transfer with it. */
    void startPresetTransferWithChosenFile (int mode, const juce::String& title);
    /** Asks "question" with the erase box and sends the message on "Erase". */
    void confirmErase (const juce::String& question, juce::MidiMessage message, const juce::String& description);

    void addCaption (juce::Component& section, juce::Label& label, const juce::String& text);
    void addRowLabel (juce::Component& section, juce::Label& label, const juce::String& text, bool visible = true);
    void addHeader (juce::Component& section, juce::Label& label, const juce::String& text);
    void addButton (juce::Component& section, juce::Button& button);
    void addCombo (juce::Component& section, juce::ComboBox& box, Quenta::Parameter index,
                   juce::Label* label = nullptr, const juce::String& labelText = {});
    void addSlider (juce::Component& section, juce::Slider& slider, Quenta::Parameter index,
                    juce::Label* label = nullptr, const juce::String& labelText = {});

    /** The device is ready (status 3) and the page is shown. */
    bool isShownOnReadyDevice();

    AppEnvironment& sender;
    Device& device;
    Quenta::ParameterState& state;
    QuentaDeviceImpl& owner;
    Quenta::ParameterUiBinder binder;
};

} // namespace Lumenstation
