#pragma once

#include "ConnectedDevice.h"
#include "widgets/ArrowComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace Lumenstation
{

class Device;
class LumenstationComponent;

/** The column on the left of the device manager: the current device's picture
    and firmware version, one button per page of its editor, the MIDI In and Out
    activity lights and, once a newer firmware was reported, an Upgrade button. */
class LumenstationPanel : public juce::Component,
                          private juce::Button::Listener
{
public:
    explicit LumenstationPanel (LumenstationComponent& owner);
    ~LumenstationPanel() override;

    /** Shows the record's device (and makes the panel visible). */
    void setDevice (ConnectedDevice::Ptr record);

    void clearPageButtons();
    void addPageButtons (Device* device);
    void addPageButton (const juce::String& pageName);
    void setPageButtonsEnabled (bool enabled);
    int getNumPageButtons() const { return pageButtons.size(); }
    juce::Button* getPageButton (int index) const { return pageButtons[index]; }

    /** Asks the device manager to fetch the newest firmware for the shown device. */
    void startFirmwareUpgrade();

    /** Turns the In light (input true) or the Out light on or off. */
    void setActivityLight (bool input, bool on);

    void setUpgradeVisible (bool visible);
    void setUpgradeEnabled (bool enabled);

    juce::String getFirmwareText() const { return firmwareLabel.getText(); }
    const juce::String& getFirmwareVersionText() const { return firmwareVersionText; }
    const juce::String& getModelName() const { return modelName; }
    const juce::String& getProductName() const { return productName; }

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Set by the firmware-version check thread; read and cleared by the device
        manager's timer on the message thread. */
    std::atomic<bool> newFirmwareAvailable { false };

    juce::TextButton upgradeButton { "Upgrade" };
    finchwork::widgets::ArrowComponent inLight { 0 };
    finchwork::widgets::ArrowComponent outLight { 1 };

    juce::ImageButton& getPictureButton() noexcept { return pictureButton; }
    juce::Label& getFirmwareLabel() noexcept       { return firmwareLabel; }

private:
    void buttonClicked (juce::Button*) override;

    LumenstationComponent& owner;
    juce::OwnedArray<juce::TextButton> pageButtons;
    juce::ImageButton pictureButton;
    juce::Label firmwareLabel;
    juce::FlexBox pageLayout;
    juce::String firmwareVersionText, modelName, productName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumenstationPanel)
};

} // namespace Lumenstation
