#include "LumenstationHeader.h"
#include "LumenstationComponent.h"

namespace Lumenstation
{

LumenstationHeader::LumenstationHeader (LumenstationComponent& ownerComponent) : owner (ownerComponent)
{
    addAndMakeVisible (deviceList);
}

LumenstationHeader::~LumenstationHeader()
{
    buttons.clear();
}

void LumenstationHeader::addDevice (Device* device)
{
    if (device == nullptr)
        return;

    std::unique_ptr<juce::Button> button;
    int size = 0;
    const char* picture = device->getPictureMode() != 0 ? device->getPicture (0, size) : nullptr;

    if (picture != nullptr && size > 0)
    {
        auto image = juce::ImageCache::getFromMemory (picture, size);
        auto imageButton = std::make_unique<juce::ImageButton>();
        imageButton->setImages (false, true, true,
                                image, 1.0f, juce::Colours::transparentBlack,
                                {}, 0.8f, juce::Colours::transparentBlack,
                                {}, 0.2f, juce::Colours::transparentBlack, 0.0f);
        button = std::move (imageButton);
    }
    else
    {
        button = std::make_unique<juce::TextButton>();
    }

    button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF9ACD32));
    button->setButtonText (device->getModelName());
    button->addListener (this);
    deviceList.addAndMakeVisible (*button);
    buttons.add (button.release());
}

void LumenstationHeader::removeDevice (const juce::String& modelName)
{
    for (auto* button : buttons)
    {
        if (button->getButtonText() == modelName)
        {
            buttons.removeObject (button);
            return;
        }
    }
}

void LumenstationHeader::layoutDeviceList()
{
    juce::FlexBox layout;
    layout.flexDirection = juce::FlexBox::Direction::row;
    layout.flexWrap = juce::FlexBox::Wrap::noWrap;
    layout.alignItems = juce::FlexBox::AlignItems::flexEnd;
    layout.justifyContent = juce::FlexBox::JustifyContent::flexEnd;

    for (auto* button : buttons)
        layout.items.add (juce::FlexItem (200.0f, 80.0f, *button).withMargin (10.0f)
                              .withFlex (0.0f, 0.0f, 1.0f).withAlignSelf (juce::FlexItem::AlignSelf::flexEnd));

    layout.performLayout (deviceList.getLocalBounds());
}

void LumenstationHeader::buttonClicked (juce::Button* button)
{
    owner.selectDevice (button->getButtonText());
}

void LumenstationHeader::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    g.setColour (juce::Colour (0xFF808080));
    g.drawRect (0, getHeight() - 1, getWidth(), getHeight(), 1);
}

void LumenstationHeader::resized()
{
    auto area = getLocalBounds();
    area.removeFromLeft (juce::jmin (getWidth(), 210));
    deviceList.setBounds (area);
    layoutDeviceList();
}

} // namespace Lumenstation
