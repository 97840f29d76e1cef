/*
 * Builds the labels and controls that a panel catalogue describes, then arranges them as a column
 * of section titles and rows. The constructor creates the components once: children owns them,
 * controls lists the controls in catalogue order, and sections records which labels and control
 * indices are laid out. Each resize rebuilds mainBox and the nested boxes in rowBoxes, then runs
 * the layout, which positions the components. Painting and size calculation read the item bounds
 * left by that layout, so a size has to be set before calculateSize gives a useful answer.
 */
#include "devices/versioned/pages/SettingsPanel.h"
#include "devices/versioned/pages/SettingsValueConversion.h"
#include "widgets/ShownOnlyTimer.h"

namespace Lumenstation
{

namespace
{
    // Used for a control whose spec has no look. The code below holds references to it, so it has
    // to be a lasting object and not a temporary.
    const ControlLook defaultLook {};

    // Bands are chosen by an item's index in the main box, where titles and rows count alike.
    const juce::Colour evenBand { 0xff505050 };
    const juce::Colour oddBand { 0xff716e6e };

}

// The constructor sets at most one of these pointers per control, so the order of the tests does
// not matter. With none set, the null button pointer is returned.
juce::Component* SettingsPanel::Control::component() const
{
    if (slider != nullptr)   return slider;
    if (combo != nullptr)    return combo;
    if (keyboard != nullptr) return keyboard;
    if (display != nullptr)  return display;
    return button;
}

// Only a reference to the catalogue is kept, and the rows and controls point at its specs, so the
// catalogue must outlive the panel and its tables must not move.
SettingsPanel::SettingsPanel (const PanelCatalogue& catalogueToUse, SettingsPage* ownerPage)
    : catalogue (catalogueToUse), owner (ownerPage)
{
    const bool compact = catalogue.layout == PanelCatalogue::Layout::compact;

    for (const auto& section : catalogue.sections)
    {
        Section builtSection;
        builtSection.title = addLabel (section.id, section.title);
        if (compact)
            builtSection.title->setFont (juce::Font (18.0f));

        for (const auto& row : section.rows)
        {
            // a row whose controls are all hidden is hidden with its label
            const bool rowShown = std::any_of (row.controls.begin(), row.controls.end(), [] (const ControlSpec& c)
                                               { return c.look == nullptr || ! c.look->hidden; });
            // any_of is false for an empty range, so a row without controls counts as hidden too.
            // Its label is still created and can be found by name.
            Row builtRow;
            builtRow.spec = &row;
            builtRow.label = addLabel (row.id, row.title, rowShown);

            for (const auto& spec : row.controls)
            {
                const auto& look = spec.look != nullptr ? *spec.look : defaultLook;

                Control control;
                control.spec = &spec;
                control.row = &row;
                // An explicit name wins. Otherwise section "a", row "b" and param "c" give the
                // name "a_b_c" and the description "bc".
                control.name = spec.name != nullptr ? juce::String (spec.name)
                                                    : juce::String (section.id) + "_" + row.id + "_" + spec.param;
                control.description = spec.description != nullptr ? juce::String (spec.description)
                                                                   : juce::String (row.id) + spec.param;
                // The label is made before its control and so precedes it in children. A hidden
                // control still gets its label, which then stays invisible.
                if (spec.label != nullptr && look.type != ControlLook::Type::spacer)
                    control.label = addLabel (spec.labelName != nullptr ? juce::String (spec.labelName) : control.name + "Label",
                                              spec.label, ! look.hidden);

                // Stays null for a type that has no branch below, such as a spacer.
                std::unique_ptr<juce::Component> component;

                if (look.type == ControlLook::Type::slider)
                {
                    auto slider = std::make_unique<juce::Slider>();
                    slider->setName (control.name);
                    slider->setVisible (true);
                    slider->setEnabled (look.enabled);
                    // The range has to be set before the value, because a slider clamps its value
                    // to the range it has at that moment. An initial value of 64 would be cut to
                    // 10 by JUCE's default range of 0 to 10.
                    slider->setRange (look.minimum, look.maximum, look.interval);
                    slider->setValue (spec.initialValue, juce::dontSendNotification);
                    slider->setSliderStyle (look.style);
                    slider->setTextBoxStyle (look.textBox, look.textBoxReadOnly, look.textBoxWidth, look.textBoxHeight);
                    slider->setTextValueSuffix (look.suffix);
                    // The slider owns this function, so the raw pointer stays valid as long as the
                    // function can be called. Moving the unique_ptr later does not move the slider
                    // itself. The suffix and value are read at call time, so later changes to them
                    // count.
                    slider->valueFromTextFunction = [raw = slider.get()] (const juce::String& text)
                    {
                        return valueFromText (text, raw->getTextValueSuffix(), raw->getValue());
                    };
                    // The raw pointer must be taken before the move empties the unique_ptr. It
                    // does not own the slider; children does.
                    control.slider = slider.get();
                    component = std::move (slider);
                }
                else if (look.type == ControlLook::Type::keyboard)
                {
                    // the keyboard only shows notes; it has no name and no value
                    auto keyboard = std::make_unique<finchwork::widgets::ShownKeyboard> (keyboardState,
                                                                     juce::MidiKeyboardComponent::horizontalKeyboard);
                    control.keyboard = keyboard.get();
                    component = std::move (keyboard);
                }
                else if (look.type == ControlLook::Type::display)
                {
                    // This label is the control itself and is kept in display, apart from
                    // control.label, which holds the caption.
                    auto display = std::make_unique<juce::Label>();
                    display->setName (control.name);
                    display->setText (spec.defaultText, juce::dontSendNotification);
                    control.display = display.get();
                    component = std::move (display);
                }
                else if (look.type == ControlLook::Type::button)
                {
                    // the button's text is its name; the parameter id is its tooltip
                    auto button = std::make_unique<juce::TextButton> (control.name, spec.param);
                    // Both states get the same text colour, so toggling the button does not change
                    // it.
                    button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffb608));
                    button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffb608));
                    control.button = button.get();
                    component = std::move (button);
                }
                else if (look.type == ControlLook::Type::combo)
                {
                    auto combo = std::make_unique<juce::ComboBox>();
                    combo->setName (control.name);
                    combo->setVisible (true);
                    combo->setEnabled (look.enabled);

                    // a hidden box is built without items: nothing can select anything on it
                    if (! look.hidden)
                    {
                        setComboItems (*combo, spec.items, spec.defaultText);

                        // A default that names no item stands for the item with that device value.
                        if (combo->getSelectedItemIndex() < 0)
                        {
                            // With items "Off,On", values "0,127" and the default "127", no item
                            // text matches, but "127" is the second value, so index 1 selects
                            // "On".
                            const auto index = SettingsValueConversion::defaultItemIndex (spec.items, spec.values, spec.defaultText);
                            // A default found in neither list gives -1, and the box is left
                            // without a selection.
                            if (index >= 0)
                                combo->setSelectedItemIndex (index, juce::dontSendNotification);
                        }
                    }

                    control.combo = combo.get();
                    component = std::move (combo);
                }

                // A spacer adds nothing to children but still gets its entry in controls below, so
                // the row indices and the compact layout can count it.
                if (component != nullptr)
                {
                    // An attached label follows its control on the left and needs no flex item of
                    // its own. The layouts keep space for it through the left margin labelRoom.
                    if (look.labelAttached && control.label != nullptr && ! look.hidden)
                        control.label->attachToComponent (component.get(), true);

                    // A hidden component is owned by children but is not added to the panel, so it
                    // is not drawn while findChild can still return it.
                    if (look.hidden)
                        component->setVisible (false);
                    else
                        addAndMakeVisible (*component);
                    children.push_back (std::move (component));
                }

                // The size before the push is the index the control is about to get, so these two
                // lines must keep their order. Rows store indices because the vector may
                // reallocate while it grows, which would leave pointers dangling.
                builtRow.controls.push_back (controls.size());
                controls.push_back (control);
            }

            // A hidden row is left out of the section, so neither layout sees it, though its
            // controls stay in the flat list and can still be looked up.
            if (rowShown)
                builtSection.rows.push_back (builtRow);
        }

        // A section is kept even when no row is shown, so its title still takes a band.
        sections.push_back (builtSection);
    }
}

// The flex items refer to components and to nested boxes without owning them, so they are cleared
// before the things they refer to.
SettingsPanel::~SettingsPanel()
{
    mainBox.items.clear();
    rowBoxes.clear();

    // Popping from the back guarantees reverse creation order, which the vector's own destructor
    // does not promise.
    while (! children.empty())
        children.pop_back();
}

double SettingsPanel::valueFromText (const juce::String& text, const juce::String& suffix, double current)
{
    // A number, optionally followed by the suffix; anything else keeps the value.
    auto t = text.trim();
    // With the suffix " ms", the text "12 ms" is cut to "12", and so is "12ms", because both sides
    // are compared trimmed. The comparison is case-sensitive.
    if (suffix.trim().isNotEmpty() && t.endsWith (suffix.trim()))
        t = t.dropLastCharacters (suffix.trim().length()).trim();

    // All leading signs are stripped here, and the length test then allows at most one of them. So
    // "-5.5" passes, while "--5", "1.2.3", "1e3" and a lone "." are refused. Text without a point
    // passes the point test because both searches return -1.
    const auto digits = t.trimCharactersAtStart ("+-");
    const bool isNumber = digits.isNotEmpty() && digits.containsOnly ("0123456789.")
                          && digits.containsAnyOf ("0123456789") && digits.indexOfChar ('.') == digits.lastIndexOfChar ('.')
                          && t.length() - digits.length() <= 1;
    return isNumber ? t.getDoubleValue() : current;
}

// The returned pointer does not own the label, which lives in children until the panel is
// destroyed.
juce::Label* SettingsPanel::addLabel (const juce::String& componentName, const juce::String& text, bool shown)
{
    auto label = std::make_unique<juce::Label>();
    label->setName (componentName);
    label->setText (text, juce::dontSendNotification);
    if (shown)
        addAndMakeVisible (*label);
    else
        label->setVisible (false);
    children.push_back (std::move (label));
    // The cast is valid because the last child is the label pushed one line earlier.
    return static_cast<juce::Label*> (children.back().get());
}

void SettingsPanel::addControlListener (juce::Slider::Listener* sliderListener, juce::ComboBox::Listener* comboListener,
                                        juce::Button::Listener* buttonListener)
{
    for (auto& control : controls)
    {
        // Hidden controls get no listener, so changing one of them from code does not reach the
        // page through these callbacks.
        if (control.spec->look != nullptr && control.spec->look->hidden)
            continue;
        if (control.button != nullptr && buttonListener != nullptr)
            control.button->addListener (buttonListener);
        if (control.slider != nullptr && sliderListener != nullptr)
            control.slider->addListener (sliderListener);
        if (control.combo != nullptr && comboListener != nullptr)
            control.combo->addListener (comboListener);
    }
}

// Returns the first match in catalogue order. The pointer refers into controls, which does not
// change after construction, so it stays valid for the panel's lifetime.
const SettingsPanel::Control* SettingsPanel::findControl (int number) const
{
    for (auto& control : controls)
        if (control.spec->number == number)
            return &control;
    return nullptr;
}

const SettingsPanel::Control* SettingsPanel::findControl (const juce::Slider* slider) const
{
    // Controls of other types hold a null slider pointer, so without the null check a null
    // argument would match the first of them.
    for (auto& control : controls)
        if (slider != nullptr && control.slider == slider)
            return &control;
    return nullptr;
}

const SettingsPanel::Control* SettingsPanel::findControl (const juce::ComboBox* combo) const
{
    // The null check has the same purpose as in the slider overload: controls without a combo box
    // hold a null pointer.
    for (auto& control : controls)
        if (combo != nullptr && control.combo == combo)
            return &control;
    return nullptr;
}

// Searches the owned components and not JUCE's child list, so hidden labels and controls are found
// as well. If names repeat, the one created first wins.
juce::Component* SettingsPanel::findChild (const juce::String& componentName) const
{
    for (auto& child : children)
        if (child->getName() == componentName)
            return child.get();
    return nullptr;
}

void SettingsPanel::setComboItems (juce::ComboBox& combo, const juce::String& itemList, const juce::String& selectedText)
{
    const auto items = SettingsValueConversion::splitList (itemList);
    // Items are appended, so a box that already has some keeps them. Ids start at 1 because JUCE
    // reserves 0 for "nothing selected".
    combo.addItemList (items, 1);

    for (int i = 0; i < items.size(); ++i)
    {
        // Splitting keeps the spaces around an item, so "Off, On" holds " On", which matches "On"
        // only after trimming. Without a match the selection is left as it was.
        if (items[i].trim() == selectedText.trim())
        {
            combo.setSelectedId (i + 1, juce::dontSendNotification);
            break;
        }
    }
}

int SettingsPanel::estimateRowHeight (const juce::FlexBox& controlsBox, double wrapLimit)
{
    double running = 0.0;
    int lineHeight = 0, total = 0;

    for (const auto& item : controlsBox.items)
    {
        const double outerWidth = (double) item.margin.left + item.width + item.margin.right;
        // Each item's height is cut to a whole number before the comparison, so fractions do not
        // add up over the lines.
        const auto itemHeight = static_cast<int> (item.margin.top + item.height + item.margin.bottom);
        running += outerWidth;

        if (running > wrapLimit)
        {
            // the item starts a new line; the finished line and the row's margins 4 and 4 count
            total += lineHeight + 4 + 4;
            lineHeight = itemHeight;
            running = outerWidth;
        }
        else
        {
            lineHeight = juce::jmax (lineHeight, itemHeight);
        }
    }

    // The last line is still open when the loop ends, so it is added here without the extra 8.
    return lineHeight + total;
}

float SettingsPanel::measureWrappedHeight (const juce::FlexBox& box, float availableWidth)
{
    float total = 0.0f, lineWidth = 0.0f, lineHeight = 0.0f;
    bool lineOpen = false;

    for (const auto& item : box.items)
    {
        const float outerWidth = item.margin.right + item.width + item.margin.left;
        const float outerHeight = std::trunc (item.margin.top + item.height + item.margin.bottom);
        const float candidate = outerWidth + lineWidth;

        // The first item opens a line however wide it is, because lineOpen is still false. At a
        // width of 250, three items of 100 by 36 give two lines and 72 in total; unlike
        // estimateRowHeight, nothing is added between lines.
        if (lineOpen && candidate <= availableWidth)
        {
            lineHeight = juce::jmax (lineHeight, outerHeight);
            lineWidth = candidate;
            continue;
        }

        // the item opens a line: the finished one counts with its tallest item
        total += lineHeight;
        lineHeight = outerHeight;
        lineWidth = outerWidth;
        lineOpen = true;
    }

    return total + lineHeight;
}

void SettingsPanel::resized()
{
    if (catalogue.layout == PanelCatalogue::Layout::compact)
        layOutCompact();
    else
        layOutBands();
}

void SettingsPanel::layOutCompact()
{
    // The panel keeps a border of 10 pixels on each side. A width of 600 gives W = 580 and B =
    // 400; a width of 400 gives W = 380, where B is held at 220 instead of falling to 200.
    const auto W = (float) juce::jmax (0, getWidth() - 20);
    const auto B = juce::jmax (W - rowLabelWidth, 220.0f);

    // The old items point at the boxes in rowBoxes, so they are dropped first.
    mainBox.items.clear();
    rowBoxes.clear();
    mainBox.flexDirection = juce::FlexBox::Direction::column;
    mainBox.flexWrap = juce::FlexBox::Wrap::noWrap;
    mainBox.alignContent = juce::FlexBox::AlignContent::stretch;
    mainBox.alignItems = juce::FlexBox::AlignItems::flexStart;
    mainBox.justifyContent = juce::FlexBox::JustifyContent::flexStart;

    // Flex items shrink by default. Turning that off keeps titles and rows at their given height
    // when the panel is too short for them.
    auto fixed = [] (juce::FlexItem item, float width, float height)
    {
        item.flexGrow = 0.0f;
        item.flexShrink = 0.0f;
        return item.withWidth (width).withHeight (height);
    };

    auto newControlsBox = []
    {
        return std::make_unique<juce::FlexBox> (juce::FlexBox::Direction::row, juce::FlexBox::Wrap::wrap,
                                                juce::FlexBox::AlignContent::stretch, juce::FlexBox::AlignItems::center,
                                                juce::FlexBox::JustifyContent::flexStart);
    };

    for (auto& section : sections)
    {
        mainBox.items.add (fixed (juce::FlexItem (*section.title), W, 28.0f));

        for (auto& row : section.rows)
        {
            // the controls, in lines (a row of two lines starts its second at the control that says so)
            std::vector<std::unique_ptr<juce::FlexBox>> lines;
            // There is at least one line from the start, so lines.back() is valid in the loop.
            lines.push_back (newControlsBox());

            for (auto index : row.controls)
            {
                const auto& control = controls[index];
                const auto& look = control.spec->look != nullptr ? *control.spec->look : defaultLook;
                if (look.hidden)
                    continue;
                // A line break asked for by the first shown control is ignored, since the current
                // line is still empty and would remain as a blank one.
                if (control.spec->newLine && ! lines.back()->items.isEmpty())
                    lines.push_back (newControlsBox());

                // A spacer has no component, but its empty item still takes the width, height and
                // margins set below, which pushes the next control along.
                auto* component = control.component();
                juce::FlexItem item = component != nullptr ? juce::FlexItem (*component) : juce::FlexItem();
                item.flexGrow = 0.0f;
                item.flexShrink = 0.0f;
                item.width = look.itemWidth;
                item.height = look.itemHeight;
                item.margin = juce::FlexItem::Margin (4.0f, 0.0f, 4.0f, look.labelRoom);
                lines.back()->items.add (item);
            }

            auto rowBox = std::make_unique<juce::FlexBox> (juce::FlexBox::Direction::row, juce::FlexBox::Wrap::noWrap,
                                                           juce::FlexBox::AlignContent::stretch,
                                                           juce::FlexBox::AlignItems::flexStart,
                                                           juce::FlexBox::JustifyContent::flexStart);
            rowBox->items.add (juce::FlexItem (*row.label).withWidth (rowLabelWidth).withHeight (28.0f));

            float H = 0.0f;
            if (lines.size() == 1)
            {
                // The box wraps by itself inside B, so its height has to be worked out beforehand
                // for the same width.
                H = measureWrappedHeight (*lines[0], B);
                rowBox->items.add (juce::FlexItem (*lines[0]).withWidth (B).withHeight (H));
            }
            else
            {
                // a column of lines, each measured on its own; the row is as high as twice its last line
                auto column = std::make_unique<juce::FlexBox> (juce::FlexBox::Direction::column, juce::FlexBox::Wrap::noWrap,
                                                               juce::FlexBox::AlignContent::stretch,
                                                               juce::FlexBox::AlignItems::flexStart,
                                                               juce::FlexBox::JustifyContent::center);
                for (auto& line : lines)
                {
                    H = measureWrappedHeight (*line, B);
                    column->items.add (juce::FlexItem (*line).withWidth (B).withHeight (H));
                }
                // The factor is the number of lines, so three lines whose last one measures 32
                // give a row of 96.
                H *= (float) lines.size();
                rowBox->items.add (juce::FlexItem (*column).withWidth (B).withHeight (H));
                rowBoxes.push_back (std::move (column));
            }

            auto rowItem = fixed (juce::FlexItem (*rowBox), W, H);
            rowItem.minHeight = H;
            mainBox.items.add (rowItem);

            // The items hold the addresses of these boxes, and the layout runs only after the
            // loops. Moving the pointers into rowBoxes keeps the boxes alive until then without
            // changing their addresses.
            for (auto& line : lines)
                rowBoxes.push_back (std::move (line));
            rowBoxes.push_back (std::move (rowBox));
        }
    }

    // This lays out the nested boxes as well and stores each item's bounds in mainBox, where paint
    // and calculateSize read them.
    mainBox.performLayout (juce::Rectangle<float> (10.0f, 10.0f, W, (float) juce::jmax (0, getHeight() - 20)));
}

void SettingsPanel::layOutBands()
{
    const int innerWidth = juce::jmax (0, getWidth() - 20);
    // The same minimum of 220 applies as in the compact layout, kept as a double for
    // estimateRowHeight.
    const double wrapLimit = juce::jmax ((double) innerWidth - rowLabelWidth, 220.0);
    const auto W = (float) innerWidth;

    mainBox.items.clear();
    rowBoxes.clear();

    mainBox.flexDirection = juce::FlexBox::Direction::column;
    mainBox.flexWrap = juce::FlexBox::Wrap::noWrap;
    mainBox.alignContent = juce::FlexBox::AlignContent::stretch;
    mainBox.alignItems = juce::FlexBox::AlignItems::center;
    mainBox.justifyContent = juce::FlexBox::JustifyContent::flexStart;

    // The 4 above and below are also the two margins that estimateRowHeight adds for each finished
    // line.
    const juce::FlexItem::Margin bandMargin (4.0f, 0.0f, 4.0f, 0.0f);

    // The basis applies along the parent's main axis: for a row in the main column it is the
    // height, for the controls box beside its label it is a starting width, which the flex factor
    // of 1 lets grow into the remaining space.
    auto nestedItem = [&bandMargin] (juce::FlexItem item, float flex, float basis, float minHeight)
    {
        item.flexGrow = flex;
        item.flexShrink = flex;
        item.flexBasis = basis;
        item.minHeight = minHeight;
        item.margin = bandMargin;
        return item;
    };

    for (auto& section : sections)
    {
        // The main box centres its items here instead of stretching them, so equal minimum and
        // maximum widths pin the title to the full width.
        juce::FlexItem title (*section.title);
        title.flexGrow = 0.0f;
        title.flexShrink = 0.0f;
        title.minWidth = W;
        title.maxWidth = W;
        title.minHeight = 24.0f;
        title.margin = bandMargin;
        mainBox.items.add (title);

        for (auto& row : section.rows)
        {
            auto controlsBox = std::make_unique<juce::FlexBox> (juce::FlexBox::Direction::row,
                                                                juce::FlexBox::Wrap::wrap,
                                                                juce::FlexBox::AlignContent::flexStart,
                                                                juce::FlexBox::AlignItems::center,
                                                                juce::FlexBox::JustifyContent::flexStart);
            int order = 1;
            // Unlike the compact layout, this one also makes an item for a hidden control in a
            // shown row, so that control keeps its room in the line.
            for (auto index : row.controls)
            {
                const auto& control = controls[index];
                const auto& look = control.spec->look != nullptr ? *control.spec->look : defaultLook;
                juce::FlexItem item (*control.component());
                item.order = order++;
                item.flexGrow = 0.0f;
                item.flexShrink = 0.0f;
                // A control that spans the row stays 10 below the limit: with a limit of 400 it is
                // 390 wide, which leaves room for a small left margin.
                item.width = look.spansRow ? (float) (wrapLimit - 10.0) : look.itemWidth;
                item.height = look.itemHeight;
                item.margin = juce::FlexItem::Margin (1.0f, 0.0f, 1.0f, look.labelRoom);
                controlsBox->items.add (item);
            }

            const auto H = (float) estimateRowHeight (*controlsBox, wrapLimit);

            auto rowBox = std::make_unique<juce::FlexBox> (juce::FlexBox::Direction::row,
                                                           juce::FlexBox::Wrap::noWrap,
                                                           juce::FlexBox::AlignContent::flexStart,
                                                           juce::FlexBox::AlignItems::flexStart,
                                                           juce::FlexBox::JustifyContent::flexStart);
            juce::FlexItem label (*row.label);
            label.order = 0;
            label.minWidth = rowLabelWidth;
            label.width = rowLabelWidth;
            label.height = H;
            label.margin = bandMargin;
            rowBox->items.add (label);

            // the controls box grows beside the label; the row itself keeps its estimated height
            rowBox->items.add (nestedItem (juce::FlexItem (*controlsBox).withOrder (1), 1.0f, H, 62.0f));
            mainBox.items.add (nestedItem (juce::FlexItem (*rowBox).withWidth (W), 0.0f, H, 24.0f));

            // As in the compact layout, the boxes must outlive this loop because the items refer
            // to them until the layout has run.
            rowBoxes.push_back (std::move (controlsBox));
            rowBoxes.push_back (std::move (rowBox));
        }
    }

    mainBox.performLayout (juce::Rectangle<float> (10.0f, 10.0f, W, (float) juce::jmax (0, getHeight() - 20)));
}

void SettingsPanel::paint (juce::Graphics& g)
{
    g.setColour (background);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);

    // Before the first layout the main box is empty, and only the background is drawn.
    for (int i = 0; i < mainBox.items.size(); ++i)
    {
        const auto& item = mainBox.items.getReference (i);
        const auto& b = item.currentBounds;
        g.setColour (i % 2 == 0 ? evenBand : oddBand);
        g.fillRoundedRectangle (b.getX() - item.margin.left, b.getY(),
                                b.getWidth() + item.margin.left + item.margin.right,
                                b.getHeight() + item.margin.top + item.margin.bottom, 8.0f);
    }
}

// Needs a finished layout; without one it returns 0 and leaves the preferred size unchanged.
int SettingsPanel::calculateSize()
{
    if (mainBox.items.isEmpty())
        return 0;

    // Starts with the 10-pixel border above and below. A compact title of 28 and one row of 32
    // then give 80.
    double height = 20.0;
    for (const auto& item : mainBox.items)
        height += item.currentBounds.getHeight() + item.margin.top + item.margin.bottom;

    const auto& last = mainBox.items.getReference (mainBox.items.size() - 1);
    // Both layouts give their items the same width, so the last one stands for the column. The
    // border is not included: a panel 600 wide yields 580.
    preferredWidth = static_cast<int> (last.currentBounds.getWidth() + last.margin.left + last.margin.right);
    preferredHeight = static_cast<int> (height);
    return preferredHeight;
}

} // namespace Lumenstation
