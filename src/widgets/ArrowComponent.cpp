#include "widgets/ArrowComponent.h"

namespace finchwork::widgets
{

ArrowComponent::ArrowComponent (int arrowDirection) : direction (arrowDirection)
{
    // Only the shape matters: painting scales the path to the component.
    const juce::Line<float> line = direction == 0 ? juce::Line<float> (8.0f, 6.0f, 8.0f, 5.0f)
                                                  : juce::Line<float> (8.0f, 5.0f, 8.0f, 6.0f);
    arrowPath.addArrow (line, 1.5f, 1.5f, 2.0f);
    setSize (600, 400);
}

ArrowComponent::~ArrowComponent() = default;

void ArrowComponent::turnOn()
{
    setLit (true);
}

void ArrowComponent::turnOff()
{
    setLit (false);
}

void ArrowComponent::setLit (bool shouldBeLit)
{
    // The device manager turns both lights off on every tick; a light that is
    // already off costs no paint.
    if (lit == shouldBeLit)
        return;

    lit = shouldBeLit;
    repaint();
}

juce::Colour ArrowComponent::getArrowColour() const noexcept
{
    if (! lit)
        return juce::Colour (0xff000000);

    return juce::Colour (direction == 0 ? 0xffadff2f : 0xffffa500);
}

void ArrowComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const juce::Rectangle<float> area ((float) bounds.getX() + 2.0f, (float) bounds.getY() + 2.0f,
                                       (float) juce::jmax (0, bounds.getWidth() - 4),
                                       (float) juce::jmax (0, bounds.getHeight() - 4));

    if (area.isEmpty())
        return; // nothing visible fits

    g.setColour (getArrowColour());
    g.fillPath (arrowPath, arrowPath.getTransformToScaleToFit (area, true, juce::Justification::centred));
}

void ArrowComponent::resized() {}

} // namespace finchwork::widgets
