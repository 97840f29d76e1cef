/*
 * Shows one device record at a time. setDevice turns the record into the version text, the picture
 * and a column of page buttons, then lays everything out from top to bottom in resized(). A click
 * on a page button goes to the owner as a page index, and the upgrade button sends the owner the
 * names and version kept from the last setDevice. The buttons are owned by pageButtons while
 * pageLayout only points at them, so the two are filled and emptied together.
 */
#include "LumenstationPanel.h"
#include "LumenstationComponent.h"

namespace Lumenstation
{

LumenstationPanel::LumenstationPanel (LumenstationComponent& ownerComponent) : owner (ownerComponent)
{
    upgradeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF505050));
    upgradeButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFFFB608));
    upgradeButton.onClick = [this] { startFirmwareUpgrade(); };

    firmwareLabel.setText ("Firmware revision: ", juce::dontSendNotification);

    pageLayout.flexDirection = juce::FlexBox::Direction::column;
    pageLayout.flexWrap = juce::FlexBox::Wrap::noWrap;
    pageLayout.alignContent = juce::FlexBox::AlignContent::spaceBetween;
    pageLayout.alignItems = juce::FlexBox::AlignItems::center;
    pageLayout.justifyContent = juce::FlexBox::JustifyContent::flexStart;

    addAndMakeVisible (pictureButton);
    addAndMakeVisible (firmwareLabel);
    // Added hidden, unlike the others: the button appears only through setUpgradeVisible.
    addChildComponent (upgradeButton);
    addAndMakeVisible (inLight);
    addAndMakeVisible (outLight);
}

LumenstationPanel::~LumenstationPanel()
{
    clearPageButtons();
}

void LumenstationPanel::setDevice (ConnectedDevice::Ptr record)
{
    // A null record changes nothing: the panel keeps what it showed before.
    if (record == nullptr)
        return;

    const int version = record->firmwareVersion;
    firmwareVersionText = {};
    setVisible (true);

    // A version of -1 stands for no known version and leaves the text empty. Otherwise each of the
    // three low bytes is one number: 0x010203 gives "1.2.3", and the bits above them are ignored.
    if (version != -1)
        firmwareVersionText = juce::String ((version >> 16) & 0xFF) + "." + juce::String ((version >> 8) & 0xFF)
                              + "." + juce::String (version & 0xFF);

    auto* device = record->device;
    int size = 0;
    const char* picture = (device != nullptr && device->getPictureMode() != 0) ? device->getPicture (2, size) : nullptr;
    // The image cache finds pictures by the address of their data, so two different pictures must
    // not use the same memory one after the other.
    const auto image = (picture != nullptr && size > 0) ? juce::ImageCache::getFromMemory (picture, size) : juce::Image();
    // The first false keeps the button from taking the picture's own size, because resized() sets
    // its bounds. The same image serves the normal, over and down states, so the picture doesn't
    // change under the mouse.
    pictureButton.setImages (false, true, true,
                             image, 1.0f, juce::Colours::transparentBlack,
                             image, 1.0f, juce::Colours::transparentBlack,
                             image, 1.0f, juce::Colours::transparentBlack);

    firmwareLabel.setText ("Firmware: v" + firmwareVersionText, juce::dontSendNotification);

    if (version != -1 && device != nullptr)
    {
        modelName = device->getModelName();
        productName = device->getProductName();
        addPageButtons (device);
        // Called directly because the panel's own size hasn't changed: the new picture may need
        // another height, and new page buttons have no bounds until the layout runs.
        resized();
    }
    else
    {
        clearPageButtons();
    }
}

void LumenstationPanel::clearPageButtons()
{
    // The layout items hold plain pointers to the buttons, so they go before the buttons are
    // deleted.
    pageLayout.items.clear();
    pageButtons.clear();
}

void LumenstationPanel::addPageButtons (Device* device)
{
    if (device == nullptr)
        return;

    juce::StringArray names;
    for (int i = 0; i < device->getNumPages(); ++i)
    {
        names.add (device->getPageName (i));
        device->getPage (i);
    }

    // The device is shown again each time it becomes ready (after every sync, save or load): the
    // buttons of the pages it already shows are kept, so a button the user is pressing at that
    // moment still takes the release and its page opens. They are enabled, as new ones would be.
    juce::StringArray shown;
    for (auto* button : pageButtons)
        shown.add (button->getButtonText());

    // Number, order and spelling of the names must all agree; two pages that swapped places cause
    // a rebuild, which keeps button index and page index equal.
    if (shown == names)
    {
        setPageButtonsEnabled (true);
        return;
    }

    clearPageButtons();
    for (const auto& name : names)
        addPageButton (name);
}

void LumenstationPanel::addPageButton (const juce::String& pageName)
{
    auto* button = pageButtons.add (new juce::TextButton (pageName));
    // The 220 by 40 given here are minimum sizes, so the width of 0 still yields a button 220
    // pixels wide. With no growing or shrinking, buttons that don't fit run past the bottom
    // instead of being squeezed. The button is already in pageButtons, hence the - 1: the first
    // one gets order 0.
    pageLayout.items.add (juce::FlexItem (220.0f, 40.0f, *button)
                              .withMargin (0.0f)
                              .withWidth (0.0f)
                              .withOrder (pageButtons.size() - 1)
                              .withFlex (0.0f, 0.0f, 1.0f)
                              .withAlignSelf (juce::FlexItem::AlignSelf::center));
    button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF505050));
    button->addListener (this);
    addAndMakeVisible (button);
}

void LumenstationPanel::setPageButtonsEnabled (bool enabled)
{
    for (auto* button : pageButtons)
        button->setEnabled (enabled);
}

void LumenstationPanel::buttonClicked (juce::Button* button)
{
    // Buttons are added in page order, so the position in pageButtons is the page number.
    owner.showPage (pageButtons.indexOf (dynamic_cast<juce::TextButton*> (button)));
}

void LumenstationPanel::startFirmwareUpgrade()
{
    owner.updateFirmwareFromService (modelName, productName, firmwareVersionText);
}

void LumenstationPanel::setActivityLight (bool input, bool on)
{
    auto& light = input ? inLight : outLight;

    if (on)
        light.turnOn();
    else
        light.turnOff();
}

void LumenstationPanel::setUpgradeVisible (bool visible) { upgradeButton.setVisible (visible); }
void LumenstationPanel::setUpgradeEnabled (bool enabled) { upgradeButton.setEnabled (enabled); }

void LumenstationPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xFF605E5F));
    g.fillRoundedRectangle (getLocalBounds().reduced (10).toFloat(), 10.0f);   // reduced() stops at 0
}

void LumenstationPanel::resized()
{
    auto area = getLocalBounds().reduced (20);
    const int right = area.getRight();

    inLight.setBounds (right - 44, area.getY(), 22, 22);
    outLight.setBounds (right - 22, area.getY(), 22, 22);
    area.removeFromTop (juce::jmin (32, area.getHeight()));

    // The picture is scaled to a width of 220 with its proportions kept: 440 by 110 gives a height
    // of 55. Without a valid image the height is 74, which also avoids a division by zero.
    const auto image = pictureButton.getNormalImage();
    const int pictureHeight = (image.getWidth() > 0 && image.getHeight() > 0)
                                  ? (int) (220.0 / ((double) image.getWidth() / (double) image.getHeight()))
                                  : 74;
    pictureButton.setBounds (area.getX(), area.getY(), 220, pictureHeight);
    area.removeFromTop (juce::jmin (pictureHeight + 10, area.getHeight()));

    // The 5 pixels centre the 22 pixel label against the 32 pixel button.
    if (upgradeButton.isVisible())
    {
        upgradeButton.setBounds (right - 80, area.getY(), 80, 32);
        firmwareLabel.setBounds (area.getX(), area.getY() + 5, area.getWidth(), 22);
    }
    else
    {
        firmwareLabel.setBounds (area.getX(), area.getY(), area.getWidth(), 22);
    }
    // The same 60 pixels are taken with or without the upgrade button, so the page buttons stay
    // where they are when it appears.
    area.removeFromTop (juce::jmin (60, area.getHeight()));

    pageLayout.performLayout (area);
}

} // namespace Lumenstation
