/*
 * Builds a panel of labelled controls from entries and keeps each entry, its control and its label
 * at the same index. Showing the panel for a cell loads every entry through its refresh callback
 * and copies the result to the controls. A user's change goes the other way: the listener writes
 * the entry's value, the apply callback stores it, and all entries are reloaded. The menu's own
 * updates of its controls send no notification, so loading does not trigger storing.
 */
#include "FennickDrumMenu.h"

namespace Lumenstation
{
namespace Fennick
{
namespace
{
/** Selects by a variant: a text picks the first item with exactly that text (none: unchanged),
    a number picks that item index. No change notification. */
void selectFromValue (juce::ComboBox& box, const juce::var& value)
{
    // Text must not reach the int conversion below: a word without leading digits converts to 0
    // and would select the first item.
    if (! value.isString())
    {
        box.setSelectedItemIndex ((int) value, juce::dontSendNotification);
        return;
    }
    for (int k = 0; k < box.getNumItems(); ++k)
        if (box.getItemText (k) == value.toString())
        {
            box.setSelectedItemIndex (k, juce::dontSendNotification);
            return;
        }
}
} // namespace

DrumMenu::DrumMenu()
{
    title.setJustificationType (juce::Justification::centredLeft);
    title.setFont (juce::Font (12.0f, juce::Font::bold));
    title.setColour (juce::Label::textColourId, juce::Colour (0xffe8e6e6));
    title.setBorderSize ({});
    addAndMakeVisible (title);
    setSize (240, 36);
}

void DrumMenu::updateSize()
{
    // The 36 pixels hold the title, its gap and the margins. Two 24-pixel entries make
    // contentHeight 64 and the panel 100 high, with rows at 30 and 62.
    setSize ((int) width, (int) contentHeight + 36);
}

void DrumMenu::addItem (std::unique_ptr<DrumSpace::MenuItem> entry)
{
    if (entry == nullptr)
        return;
    std::unique_ptr<juce::Component> control;
    if (auto* s = dynamic_cast<DrumSpace::SliderMenuItem*> (entry.get()); s != nullptr && entry->kind == DrumSpace::MenuItem::sliderKind)
    {
        auto slider = std::make_unique<juce::Slider> (entry->name);
        slider->setSliderStyle (juce::Slider::IncDecButtons);
        slider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 44, 22);
        slider->setRange (s->min, s->max, s->interval);
        // The range has to be set first, because setValue limits the value to the slider's current
        // range and interval.
        slider->setValue ((double) entry->value, juce::dontSendNotification);
        slider->addListener (this);
        control = std::move (slider);
    }
    else if (auto* c = dynamic_cast<DrumSpace::ComboBoxMenuItem*> (entry.get()); c != nullptr && entry->kind == DrumSpace::MenuItem::comboKind)
    {
        auto box = std::make_unique<juce::ComboBox> (entry->name);
        // Item ids start at 1 because a ComboBox uses 0 for no selection; the rest of the menu
        // works with item indices, which start at 0.
        box->addItemList (juce::StringArray::fromTokens (c->items, ",", "\""), 1);
        selectFromValue (*box, entry->defaultValue);
        box->addListener (this);
        control = std::move (box);
    }
    else
    {
        return;   // a kind without a control, or a class that does not match its kind
    }

    addAndMakeVisible (*control);
    auto* label = new juce::Label (entry->name, entry->name);
    label->setJustificationType (juce::Justification::centredLeft);
    label->setFont (juce::Font (13.0f));
    label->setColour (juce::Label::textColourId, juce::Colour (0xff9a9898));
    addAndMakeVisible (label);
    labels.add (label);
    controls.add (control.release());

    width = juce::jmax (width, 2.0f * entry->width);
    contentHeight += entry->height + 8.0f;
    entries.push_back (std::move (entry));
    // Must come after the entry is stored: the resize lays out labels, controls and entries by
    // their shared index.
    updateSize();
}

void DrumMenu::showAt (int x, int y, int step, int voice)
{
    targetStep = step;
    targetVoice = voice;
    // The target is set before this because the refresh callbacks receive it.
    refreshItems();
    if (auto* parent = getParentComponent())
    {
        // Keeps the panel inside its parent: 240 wide in a 600-pixel parent, a request for x 500
        // lands at 360. A parent smaller than the panel pins it to 0.
        x = juce::jlimit (0, juce::jmax (0, parent->getWidth() - getWidth()), x);
        y = juce::jlimit (0, juce::jmax (0, parent->getHeight() - getHeight()), y);
    }
    setTopLeftPosition (x, y);
    setVisible (true);
    toFront (false);
}

void DrumMenu::refreshItems()
{
    for (int i = 0; i < (int) entries.size(); ++i)
    {
        auto& entry = *entries[(size_t) i];
        entry.enabled = true;
        // The target is narrowed to bytes, so step and voice must lie within 0 to 255; the initial
        // -1 would arrive as 255. Call showAt before relying on a refresh.
        if (entry.onRefresh)
            entry.onRefresh (entry, (juce::uint8) targetStep, (juce::uint8) targetVoice);
        updateItemControl (i);
    }
}

void DrumMenu::updateItemControl (int i)
{
    if (! juce::isPositiveAndBelow (i, (int) entries.size()))
        return;
    auto& entry = *entries[(size_t) i];
    if (auto* slider = dynamic_cast<juce::Slider*> (controls[i]))
    {
        slider->setValue ((double) entry.value, juce::dontSendNotification);
    }
    else if (auto* box = dynamic_cast<juce::ComboBox*> (controls[i]))
    {
        selectFromValue (*box, entry.value);
    }
    controls[i]->setEnabled (entry.enabled);
    labels[i]->setEnabled (entry.enabled);
}

void DrumMenu::applyItem (int i)
{
    if (! juce::isPositiveAndBelow (i, (int) entries.size()))
        return;
    auto& entry = *entries[(size_t) i];
    if (entry.onApply)
        entry.onApply (entry, (juce::uint8) targetStep, (juce::uint8) targetVoice);
    refreshItems();
}

int DrumMenu::indexOfControl (const juce::Component* c) const
{
    return c == nullptr ? -1 : controls.indexOf (c);
}

juce::Component* DrumMenu::findControl (const juce::String& name)
{
    for (auto* c : controls)
        if (c->getName() == name)
            return c;
    return nullptr;
}

void DrumMenu::sliderValueChanged (juce::Slider* slider)
{
    const int i = indexOfControl (slider);
    if (i < 0)
        return;
    entries[(size_t) i]->value = slider->getValue();
    applyItem (i);
}

void DrumMenu::comboBoxChanged (juce::ComboBox* box)
{
    const int i = indexOfControl (box);
    if (i < 0)
        return;
    // Stored before applyItem because the apply callback reads it from the entry. A box hands over
    // its item index, not its text, and -1 when nothing is selected.
    entries[(size_t) i]->value = box->getSelectedItemIndex();
    applyItem (i);
}

void DrumMenu::buttonClicked (juce::Button* button)
{
    const int i = indexOfControl (button);
    if (i < 0)
        return;
    entries[(size_t) i]->value = button->getToggleState();
    applyItem (i);
}

void DrumMenu::resized()
{
    const auto bounds = getLocalBounds();
    const int iw = juce::jmax (0, bounds.getWidth() - 12), ih = juce::jmax (0, bounds.getHeight() - 12);
    const int titleHeight = juce::jmin (20, ih);
    title.setBounds (bounds.getX() + 6, bounds.getY() + 6, iw, titleHeight);
    int rowY = bounds.getY() + 6 + titleHeight + juce::jmin (4, ih - titleHeight);
    const int limit = juce::jmax (40, iw - 40);
    for (int i = 0; i < (int) entries.size(); ++i)
    {
        // Controls are right-aligned and labels take the rest. In a 240-pixel panel iw is 228, so
        // a 100-pixel control starts at 134 and its label spans 6 to 126. The limit is at least
        // 40, which keeps the range valid in a narrow panel.
        const int cw = juce::jlimit (40, limit, (int) entries[(size_t) i]->width);
        const int rh = (int) entries[(size_t) i]->height;
        labels[i]->setBounds (bounds.getX() + 6, rowY, iw - cw - 8, rh);
        controls[i]->setBounds (bounds.getX() + 6 + iw - cw, rowY, cw, rh);
        rowY += rh + 8;
    }
}

void DrumMenu::paint (juce::Graphics& g)
{
    auto r = getLocalBounds().toFloat();
    r = { r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (0.0f, r.getWidth() - 1.0f), juce::jmax (0.0f, r.getHeight() - 1.0f) };
    g.setColour (juce::Colour (0xff2a2828));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (juce::Colour (0xff3d3b3c));
    g.drawRoundedRectangle (r, 5.0f, 1.0f);
    // The separator sits between the title, ending at 26, and the first row at 30.
    g.drawLine (r.getX() + 6.0f, 28.0f, r.getRight() - 6.0f, 28.0f, 1.0f);
}
} // namespace Fennick
} // namespace Lumenstation
