#include "DeviceListComponent.h"
#include "LumenstationComponent.h"

namespace Lumenstation
{

namespace
{
    // The size of every device button; its margins fill the rest of the bar's height.
    constexpr int buttonWidth = 200, buttonHeight = 80;
}

DeviceListComponent::DeviceListComponent()
{
    deviceLayout.flexDirection = juce::FlexBox::Direction::row;
    deviceLayout.flexWrap = juce::FlexBox::Wrap::noWrap;
    deviceLayout.alignContent = juce::FlexBox::AlignContent::spaceBetween;
    deviceLayout.alignItems = juce::FlexBox::AlignItems::flexEnd;
    deviceLayout.justifyContent = juce::FlexBox::JustifyContent::flexEnd;

    viewport.setViewedComponent (&strip, false);
    viewport.setScrollBarsShown (false, true);
    viewport.setScrollBarThickness (scrollBarThickness);
    addAndMakeVisible (viewport);

    setSize (600, 400);
}

DeviceListComponent::~DeviceListComponent()
{
    deviceLayout.items.clear();
    buttons.clear();
    viewport.setViewedComponent (nullptr, false);
}

void DeviceListComponent::addDevice (Device* device)
{
    if (device == nullptr)
        return;

    std::unique_ptr<juce::Button> button;
    int size = 0;
    const char* picture = device->getPictureMode() != 0 ? device->getPicture (0, size) : nullptr;
    const auto image = picture != nullptr && size > 0 ? juce::ImageCache::getFromMemory (picture, size) : juce::Image();

    // A device whose picture is missing, or so flat that fitted into the button it would be a
    // strip too thin to read, gets a text button with its name: every entry stays readable.
    if (image.isValid() && image.getWidth() * buttonHeight <= image.getHeight() * buttonWidth * 2)
    {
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

    auto* added = buttons.add (button.release());
    deviceLayout.items.add (juce::FlexItem ((float) buttonWidth, (float) buttonHeight, *added)
                                .withMargin (10.0f)
                                .withWidth (0.0f)
                                .withOrder (0)
                                .withFlex (0.0f, 0.0f, 1.0f)
                                .withAlignSelf (juce::FlexItem::AlignSelf::flexEnd));
    added->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF9ACD32));
    added->setButtonText (device->getModelName());
    added->addListener (this);
    strip.addAndMakeVisible (added);
}

void DeviceListComponent::removeDevice (const juce::String& modelName)
{
    for (int i = 0; i < deviceLayout.items.size(); ++i)
    {
        auto* button = dynamic_cast<juce::Button*> (deviceLayout.items.getReference (i).associatedComponent);

        if (button != nullptr && button->getButtonText() == modelName)
        {
            deviceLayout.items.remove (i);
            buttons.removeObject (button);   // also takes it out of the component tree
            return;
        }
    }
}

void DeviceListComponent::buttonClicked (juce::Button* button)
{
    if (owner != nullptr && button != nullptr)
        owner->selectDevice (button->getButtonText());
}

int DeviceListComponent::getRowWidth() const
{
    float width = 0.0f;
    for (auto& item : deviceLayout.items)
        width += juce::jmax (item.width, item.minWidth) + item.margin.left + item.margin.right;
    return juce::roundToInt (width);
}

bool DeviceListComponent::isScrolling() const
{
    return getRowWidth() > getWidth();
}

void DeviceListComponent::resized()
{
    viewport.setBounds (getLocalBounds());

    // While the buttons fit, the strip is the list's own area and the layout is
    // the plain packed row; otherwise the strip is the whole row, above the bar.
    const auto stripBounds = isScrolling()
                                 ? juce::Rectangle<int> (getRowWidth(), juce::jmax (0, getHeight() - scrollBarThickness))
                                 : getLocalBounds().withZeroOrigin();
    strip.setBounds (stripBounds);
    deviceLayout.performLayout (strip.getLocalBounds());
}

} // namespace Lumenstation
