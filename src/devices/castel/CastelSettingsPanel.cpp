/*
 * Lays out rows of controls and keeps them in step with a shared ParameterState in both
 * directions. The add functions for parameters create a control, give it the parameter index as
 * component id and bind it; user changes come back through the listener callbacks, which store the
 * value and then send its block. The other way, the state calls the binder, which shows the new
 * value, and the coordinator, which applies the rules and may ask for a new layout. The panel owns
 * the controls, while rows, bindings and rules keep bare pointers to them.
 */
#include "CastelSettingsPanel.h"
#include "CastelColourBox.h"
#include "CastelEditDialog.h"
#include "devices/core/AppEnvironment.h"

namespace Lumenstation::Castel
{

namespace
{
    constexpr int captionWidth = 140, controlWidth = 128, pairHeight = 26, captionGap = 10;
    constexpr int pairMarginTop = 4, pairMarginRight = 12, pairMarginBottom = 4;
    constexpr int rowLabelWidth = 150, rowLabelMargin = 12;

    const juce::Colour titleColour (0xFFE8E6E6), captionColour (0xFF9A9898), accent (0xFFFFB608);
    const juce::Colour cardColour (0xFF2A2828), cardOutline (0xFF3D3B3C);

    int pairWidth (bool withCaption) { return withCaption ? captionWidth + captionGap + controlWidth : controlWidth; }
    int outerWidth (bool withCaption) { return pairWidth (withCaption) + pairMarginRight; }
    int outerHeight (int height)     { return juce::jmax (pairHeight, height) + pairMarginTop + pairMarginBottom; }
}

//==============================================================================
void ParameterUiBinder::bind (int first, int count, Kind kind, juce::Component* control)
{
    // Added before the refresh below, which works by walking the bindings, so that the new control
    // shows the current value at once.
    bindings.push_back ({ first, count, kind, control });
    parameterChanged (first, state.getValue (first));
}

void ParameterUiBinder::parameterChanged (int index, int value)
{
    for (const auto& b : bindings)
    {
        if (index < b.first || index >= b.first + b.count)
            continue;

        if (b.kind == comboBox)
        {
            const auto& row = parameterTable()[index];
            // Without a value list the value is the item index itself; with one, a value it does
            // not hold falls back to the same reading.
            int item = row.itemValues.empty() ? value : row.itemIndexOf (value);
            if (item < 0)
                item = value;
            if (auto* box = dynamic_cast<juce::ComboBox*> (b.control))
            {
                // An index past the end clears the selection, as id 0 stands for no item: 5 in a
                // box of four items shows nothing. Notifications stay off because comboBoxChanged
                // would store and send the value again.
                if (juce::isPositiveAndBelow (item, box->getNumItems()))
                    box->setSelectedItemIndex (item, juce::dontSendNotification);
                else
                    box->setSelectedId (0, juce::dontSendNotification);
            }
        }
        else if (b.kind == slider)
        {
            if (auto* s = dynamic_cast<juce::Slider*> (b.control))
                s->setValue (value, juce::dontSendNotification);
        }
        else if (b.kind == nameButton)
        {
            if (auto* button = dynamic_cast<juce::Button*> (b.control))
                button->setButtonText (nameText (state, b.first));
        }
    }
}

//==============================================================================
void ParameterUiCoordinator::addRule (int index, int lowest, int highest, Action action, juce::Component* control, int currentValue)
{
    if (control == nullptr)
        return;
    rules.push_back ({ index, lowest, highest, action, control });
    apply (rules.back(), currentValue);
}

// Both ends of the range count: with 1 to 3, a value of 3 enables or shows the control and 4 does
// not. Visibility is compared first so that relayout runs on a real change and not on each new
// value.
void ParameterUiCoordinator::apply (const Rule& rule, int value)
{
    const bool inside = rule.lowest <= value && value <= rule.highest;
    if (rule.action == enable)
    {
        rule.control->setEnabled (inside);
    }
    else if (rule.control->isVisible() != inside)
    {
        rule.control->setVisible (inside);
        if (relayout)
            relayout();
    }
}

void ParameterUiCoordinator::parameterChanged (int index, int value)
{
    for (const auto& rule : rules)
        if (rule.index == index)
            apply (rule, value);
}

//==============================================================================
CastelSettingsPanel::CastelSettingsPanel (AppEnvironment& s, Device& d, ParameterState& st, const juce::String& title)
    : sender (s), device (d), state (st)
{
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (juce::Font (18.0f, juce::Font::bold));
    titleLabel.setColour (juce::Label::textColourId, titleColour);
    addAndMakeVisible (titleLabel);

    coordinator.relayout = [this]
    {
        // A hidden panel is left alone here. resized also brings captions in line with their
        // controls and moves the cards, which the panel paints itself, hence the repaint.
        if (isVisible())
        {
            resized();
            repaint();
        }
    };

    // The state must outlive the panel, whose destructor takes both listeners off again before
    // they are destroyed with it.
    state.addListener (&binder);
    state.addListener (&coordinator);
}

CastelSettingsPanel::~CastelSettingsPanel()
{
    state.removeListener (&binder);
    state.removeListener (&coordinator);
}

//==============================================================================
CastelSettingsPanel::Row& CastelSettingsPanel::addRow (const juce::String& title)
{
    auto row = std::make_unique<Row>();
    row->label = std::make_unique<juce::Label> (title, title);
    row->label->setColour (juce::Label::textColourId, titleColour);
    addAndMakeVisible (*row->label);
    rows.push_back (std::move (row));
    // The row lives on the heap, so this reference stays valid when rows grows and its pointers
    // move.
    return *rows.back();
}

void CastelSettingsPanel::addPair (Row& row, const juce::String& caption, juce::Component* control)
{
    juce::Label* label = nullptr;
    if (caption.isNotEmpty())
    {
        label = own (std::make_unique<juce::Label> (caption, caption));
        label->setJustificationType (juce::Justification::centredRight);
        label->setColour (juce::Label::textColourId, captionColour);
        addAndMakeVisible (*label);
    }
    addAndMakeVisible (*control);
    row.pairs.push_back ({ label, control });
}

juce::ComboBox* CastelSettingsPanel::addComboBox (Row& row, int index, const juce::String& caption, const juce::String& items)
{
    auto* box = own (std::make_unique<juce::ComboBox> (caption + "Combo"));
    box->addItemList (juce::StringArray::fromTokens (items, ",", {}), 1);
    bindCombo (row, index, caption, box);
    return box;
}

juce::ComboBox* CastelSettingsPanel::addColourBox (Row& row, int index, const juce::String& caption)
{
    auto* box = own (std::make_unique<CastelColourBox> (caption + "Colour"));
    box->addItemList (castelColourNames(), 1);
    bindCombo (row, index, caption, box);
    return box;
}

// The items must be in the box before this runs: binding selects the item of the current value and
// clears the selection if the box has too few. The component id is how comboBoxChanged finds the
// parameter again.
void CastelSettingsPanel::bindCombo (Row& row, int index, const juce::String& caption, juce::ComboBox* box)
{
    box->setComponentID (juce::String (index));
    box->addListener (this);
    addPair (row, caption, box);
    binder.bind (index, 1, ParameterUiBinder::comboBox, box);
}

juce::Slider* CastelSettingsPanel::addSlider (Row& row, int index, const juce::String& caption, double step)
{
    auto* slider = own (std::make_unique<juce::Slider> (caption + "Slider"));
    slider->setComponentID (juce::String (index));
    slider->setColour (juce::Slider::textBoxTextColourId, accent);
    slider->setColour (juce::Slider::textBoxHighlightColourId, accent.withAlpha (0.4f));
    slider->setSliderStyle (juce::Slider::IncDecButtons);
    slider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 72, 24);
    slider->setIncDecButtonsMode (juce::Slider::incDecButtonsDraggable_Vertical);
    const auto& row_ = parameterTable()[index];
    // Set before binding, since the slider limits the value it is given to the range it has at
    // that moment.
    slider->setRange (row_.minimum, row_.maximum, step);
    slider->addListener (this);
    addPair (row, caption, slider);
    binder.bind (index, 1, ParameterUiBinder::slider, slider);
    return slider;
}

juce::TextButton* CastelSettingsPanel::addNameButton (Row& row, int first, const juce::String& caption)
{
    auto* button = own (std::make_unique<juce::TextButton>());
    button->setComponentID (juce::String (first));
    button->addListener (this);
    addPair (row, caption, button);
    // The button covers eight indices, so a change of one character rewrites its whole text: with
    // first 20, changes at 20 to 27 refresh it and 28 does not.
    binder.bind (first, 8, ParameterUiBinder::nameButton, button);
    return button;
}

// Gets no component id, so comboBoxChanged passes over it and a choice stores and sends nothing
// there. The starting item is set before the listener is added.
juce::ComboBox* CastelSettingsPanel::addChoiceBox (Row& row, const juce::String& caption, const juce::String& items, int selected)
{
    auto* box = own (std::make_unique<juce::ComboBox> (caption + "Combo"));
    box->addItemList (juce::StringArray::fromTokens (items, ",", {}), 1);
    box->setSelectedItemIndex (selected, juce::dontSendNotification);
    box->addListener (this);
    addPair (row, caption, box);
    return box;
}

juce::TextButton* CastelSettingsPanel::addTextButton (Row& row, const juce::String& caption, const juce::String& text)
{
    auto* button = own (std::make_unique<juce::TextButton> (text));
    button->addListener (this);
    addPair (row, caption, button);
    return button;
}

void CastelSettingsPanel::addRule (int index, int lowest, int highest, ParameterUiCoordinator::Action action, juce::Component* control)
{
    coordinator.addRule (index, lowest, highest, action, control, state.getValue (index));
}

juce::Component* CastelSettingsPanel::findControl (int index) const
{
    // Caption labels are in this list as well but have no id, so they never match. If two controls
    // share an index, the one added first is returned.
    for (auto& c : controls)
        if (c->getComponentID() == juce::String (index))
            return c.get();
    return nullptr;
}

//==============================================================================
void CastelSettingsPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box->getComponentID().isNotEmpty())
        applyControlValue (box->getComponentID().getIntValue(), box->getSelectedItemIndex());
}

void CastelSettingsPanel::sliderValueChanged (juce::Slider* slider)
{
    if (slider->getComponentID().isNotEmpty())
        applyControlValue (slider->getComponentID().getIntValue(), juce::roundToInt (slider->getValue()));
}

void CastelSettingsPanel::buttonClicked (juce::Button* button)
{
    if (button->getComponentID().isEmpty())
        return;

    const int first = button->getComponentID().getIntValue();
    // The callback is made here, at the click, which fixes the device the name is meant for. The
    // dialog is kept in a safe pointer that turns null when the dialog is deleted.
    nameDialog = CastelEditDialog::show (nameDialogTitle, nameText (state, first), makeNameAccepter (first));
}

CastelEditDialog* CastelSettingsPanel::getNameDialog() const
{
    return dynamic_cast<CastelEditDialog*> (nameDialog.getComponent());
}

std::function<void (const juce::String&)> CastelSettingsPanel::makeNameAccepter (int first)
{
    // The name goes to the keyboard the dialog was opened for: one unplugged while the dialog is
    // open, with another device current since, gets nothing, and neither does the other one.
    return [self = juce::Component::SafePointer<CastelSettingsPanel> (this), first,
            openedFor = sender.noteCurrentDevice()] (const juce::String& name)
    {
        // The panel may be gone by the time the name is accepted, and the sender is reached
        // through it, so this test has to come first.
        if (self != nullptr
            && self->sender.isStillCurrent (openedFor, "CastelSettingsPanel::buttonClicked",
                                            "the name \"" + name + "\" is not sent"))
            self->applyName (first, name);
    };
}

void CastelSettingsPanel::applyControlValue (int index, int controlValue)
{
    // An item outside the value list names no value: nothing is stored or sent.
    const int value = valueOfItem (index, controlValue);
    if (value < 0)
        return;

    // Stored first because the message is built from the state. The mask keeps the low eight bits,
    // so 300 would be stored as 44.
    state.setValue (index, value & 0xff);
    sender.sendToMidiOutputs (castelParameterBlockMessage (index, state, false), {});
}

void CastelSettingsPanel::applyName (int first, const juce::String& name)
{
    if (Castel::setName (state, first, name))
        sender.sendToMidiOutputs (castelParameterBlockMessage (first, state, false), {});
}

//==============================================================================
bool CastelSettingsPanel::isRowShown (const Row& row) const
{
    // Hiding the label takes the row out of the layout, and so does having no pairs. A hidden
    // control still counts and keeps its place.
    return row.label->isVisible() && ! row.pairs.empty();
}

// Adds up the lines the pairs need, wrapping as resized does. At width 600 two captioned pairs of
// 290 each fill 580 pixels of one line, 34 high; a third would need 870, so it wraps and the row
// becomes 68 high.
int CastelSettingsPanel::getRowHeight (const Row& row, int width)
{
    int line = 0, total = 0;
    for (const auto& [caption, control] : row.pairs)
    {
        const int w = outerWidth (caption != nullptr), h = outerHeight (pairHeight);
        if (width < line + w)
        {
            total += h;
            line = w;
        }
        else
        {
            total = juce::jmax (total, h);
            line += w;
        }
    }
    return total;
}

int CastelSettingsPanel::getPreferredHeight (int width)
{
    // Mirrors resized: 40 above the first row and 10 below the last. Each shown row adds 4 for its
    // gaps, and 182 is the 20 of side margins plus the 162 of the row label.
    int height = 50;
    for (const auto& row : rows)
        if (isRowShown (*row))
            height += getRowHeight (*row, width - 182) + 4;
    return height;
}

void CastelSettingsPanel::resized()
{
    const auto bounds = getLocalBounds();
    const int w = bounds.getWidth(), h = bounds.getHeight();

    // Captions follow their controls.
    for (auto& row : rows)
        for (auto& [caption, control] : row->pairs)
            if (caption != nullptr)
                caption->setVisible (control->isVisible());

    titleLabel.setBounds (10, 10, juce::jmax (0, w - 20), juce::jmin (24, juce::jmax (0, h - 20)));

    const int rowWidth = juce::jmax (0, w - 20);
    const int controlsWidth = rowWidth - 162;
    cards.clear();
    int y = 40;
    for (auto& row : rows)
    {
        if (! isRowShown (*row))
            continue;

        const int rowHeight = getRowHeight (*row, controlsWidth);
        y += 2;
        const juce::Rectangle<int> card (10, y, rowWidth, rowHeight);
        cards.push_back (card);
        row->label->setBounds (card.getX() + rowLabelMargin, card.getCentreY() - pairHeight / 2, rowLabelWidth, pairHeight);

        // Pairs wrap as the row's line fills.
        const int left = card.getX() + rowLabelMargin + rowLabelWidth;
        int x = 0, lineTop = card.getY();
        for (auto& [caption, control] : row->pairs)
        {
            const int pw = outerWidth (caption != nullptr), ph = outerHeight (pairHeight);
            // The first pair stays on the first line even if it is too wide, which getRowHeight
            // counts the same way; an empty line before it would push the pair out of its card.
            if (x > 0 && controlsWidth < x + pw)
            {
                x = 0;
                lineTop += ph;
            }
            const int top = lineTop + pairMarginTop;
            if (caption != nullptr)
            {
                caption->setBounds (left + x, top, captionWidth, pairHeight);
                control->setBounds (left + x + captionWidth + captionGap, top, controlWidth, pairHeight);
            }
            else
            {
                control->setBounds (left + x, top, controlWidth, pairHeight);
            }
            x += pw;
        }
        y += rowHeight + 2;
    }

    if (growToFit)
    {
        const int preferred = getPreferredHeight (w);
        // setSize calls resized again from inside this one. The width is unchanged, so with the
        // height from getPreferredHeight above, the second pass finds h equal to preferred and
        // stops.
        if (h < preferred)
            setSize (w, preferred);
    }
}

void CastelSettingsPanel::paint (juce::Graphics& g)
{
    // Uses the bounds left by the last resized; the half-pixel inset keeps the one-pixel outline
    // inside the card.
    for (const auto& card : cards)
    {
        g.setColour (cardColour);
        g.fillRoundedRectangle (card.toFloat(), 8.0f);
        g.setColour (cardOutline);
        g.drawRoundedRectangle (card.toFloat().reduced (0.5f), 8.0f, 1.0f);
    }
}

} // namespace Lumenstation::Castel
