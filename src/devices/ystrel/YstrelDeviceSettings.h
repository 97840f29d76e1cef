#pragma once

#include "YstrelSettingsPanel.h"

namespace Lumenstation
{

/** The keyboard's "Device Settings" page: five tabs (Global, Favourite, Arpeggiator, Pads, Knobs)
    of captioned groups of combo boxes and sliders bound to the parameters, the "Factory Reset"
    button over the tab bar and the favourite "Read" and "Send" buttons. */
class YstrelDeviceSettings : public YstrelSettingsPanel
{
public:
    static constexpr int numSections = 5;

    YstrelDeviceSettings (AppEnvironment& sender, Device& device, ParameterState& state);
    ~YstrelDeviceSettings() override;

    /** The section of a tab index; null outside 0 to 4. */
    YstrelSettingsSection* getSection (int index) const;
    juce::TabbedComponent& getTabs() noexcept { return tabs; }
    juce::TextButton& getFactoryResetButton() noexcept { return factoryResetButton; }

    /** Lays out again and repaints every section that is visible. */
    void relayoutVisibleSections();

    /** Asks before sending the factory reset. */
    void confirmFactoryReset();
    /** Favourite Read and Send of the slot the "Slot" combo shows. */
    void favouriteRead();
    void favouriteSend();

    void resized() override;

private:
    juce::Label& makeLabel (const juce::String& name, const juce::String& text);
    juce::ComboBox& combo (YstrelSettingsSection& section, const juce::String& name, int parameter,
                           juce::Label* label, const juce::String& items);
    /** A labelled combo box row. */
    Row comboRow (YstrelSettingsSection& section, const juce::String& labelName, const juce::String& text,
                  const juce::String& comboName, int parameter, const juce::String& items);
    juce::Slider& slider (YstrelSettingsSection& section, const juce::String& name, int parameter, juce::Label* label);
    juce::Label* caption (YstrelSettingsSection& section, const juce::String& name, const juce::String& text);

    void fillGlobal (YstrelSettingsSection&);
    void fillFavourite (YstrelSettingsSection&);
    void fillArpeggiator (YstrelSettingsSection&);
    void fillPads (YstrelSettingsSection&);
    void fillKnobs (YstrelSettingsSection&);

    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    juce::TextButton factoryResetButton { "Factory Reset" };
    juce::OwnedArray<YstrelSettingsSection> sections;
    juce::OwnedArray<YstrelSettingsViewport> viewports;
};

} // namespace Lumenstation
