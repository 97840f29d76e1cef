/*
 * Sets up the controls of the settings page, keeps them in step with the parameter state and lays
 * them out. A user's change comes through the binder to applyControlValue, which stores it and
 * sends the command; the coordinator listens to the state and enables or shows dependent controls.
 * For the layout, defineGroup, beginBlock and endBlock record specs per section, and layoutSection
 * replays them in that order, leaving out what is hidden. Controls must have been added to their
 * section by then, because addGroup drops those with another parent.
 */
#include "YstrelSettingsPanel.h"
#include "devices/core/WrappedFlexHeight.h"
#include "YstrelParameters.h"
#include "devices/core/AppEnvironment.h"

namespace Lumenstation
{

namespace
{
    const juce::Colour captionColour (0xFFE8E6E6);
    const juce::Colour rowLabelColour (0xFF9A9898);
    const juce::Colour accentColour (0xFFFFB608);
}

YstrelSettingsPanel::YstrelSettingsPanel (AppEnvironment& s, Device& d, ParameterState& st)
    : sender (s), device (d), state (st), binder (st)
{
    // The binder listens first, the coordinator second: a change reaches the rules before the
    // controls show it.
    state.addListener (&coordinator);
    binder.onControlChange = [this] (int index, int value, juce::Component&) { applyControlValue (index, value); };
}

YstrelSettingsPanel::~YstrelSettingsPanel()
{
    // The coordinator is a member while the state is only referenced, so it must leave the
    // listener list before it is destroyed.
    state.removeListener (&coordinator);
}

//==============================================================================
void YstrelSettingsPanel::addCaption (YstrelSettingsSection& section, juce::Label& label)
{
    label.setColour (juce::Label::textColourId, captionColour);
    section.addAndMakeVisible (label);
}

void YstrelSettingsPanel::addRowLabel (YstrelSettingsSection& section, juce::Label& label)
{
    label.setJustificationType (juce::Justification::centredRight);
    label.setColour (juce::Label::textColourId, rowLabelColour);
    section.addAndMakeVisible (label);
}

void YstrelSettingsPanel::addHeader (YstrelSettingsSection& section, juce::Label& label)
{
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, rowLabelColour);
    section.addAndMakeVisible (label);
}

void YstrelSettingsPanel::addCombo (YstrelSettingsSection& section, juce::ComboBox& combo, int parameter,
                                    juce::Label* label, const juce::String& items)
{
    // For an index outside the table the control is neither added nor bound. It then has no parent
    // section, and addGroup leaves its row out.
    if (! juce::isPositiveAndBelow (parameter, state.size()))
        return;

    if (label != nullptr)
        addRowLabel (section, *label);

    combo.setComponentID (juce::String (parameter));
    // Item ids start at 1 because a ComboBox uses 0 for no selection. A comma inside double quotes
    // does not split an item.
    combo.addItemList (juce::StringArray::fromTokens (items, ",", "\""), 1);
    section.addAndMakeVisible (combo);
    binder.bind (combo, parameter);
}

void YstrelSettingsPanel::addSlider (YstrelSettingsSection& section, juce::Slider& slider, int parameter,
                                     juce::Label* label, double interval)
{
    if (! juce::isPositiveAndBelow (parameter, state.size()))
        return;

    if (label != nullptr)
        addRowLabel (section, *label);

    const auto& row = state.getTable()[parameter];
    slider.setColour (juce::Slider::textBoxTextColourId, accentColour);
    slider.setColour (juce::Slider::textBoxHighlightColourId, accentColour.withAlpha (0.4f));
    slider.setComponentID (juce::String (parameter));
    // The range comes from the parameter table and is set before binding, because a slider limits
    // values to its current range.
    slider.setRange (row.minimum, row.maximum, interval);
    slider.setSliderStyle (juce::Slider::IncDecButtons);
    slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, (int) metrics.sliderTextWidth, (int) metrics.controlHeight - 2);
    slider.setIncDecButtonsMode (juce::Slider::incDecButtonsDraggable_Vertical);
    section.addAndMakeVisible (slider);
    binder.bind (slider, parameter);
}

void YstrelSettingsPanel::addButton (juce::Component& parent, juce::Button& button, std::function<void()> action)
{
    button.onClick = std::move (action);
    parent.addAndMakeVisible (button);
}

void YstrelSettingsPanel::addEnableRule (int parameter, int value, juce::Component& component)
{
    // The current value is passed along because no notification arrives until the parameter next
    // changes.
    coordinator.addRule (parameter, value, Ystrel::ParameterUiCoordinator::Kind::enable, component, state.getValue (parameter));
}

void YstrelSettingsPanel::addShowRule (int parameter, int value, juce::Component& component)
{
    coordinator.addRule (parameter, value, Ystrel::ParameterUiCoordinator::Kind::show, component, state.getValue (parameter));
}

void YstrelSettingsPanel::applyControlValue (int parameter, int controlValue)
{
    // The state must be updated first, since makeParameterMessage reads the values from it; sent
    // earlier, the message would carry the old value.
    state.setValue (parameter, controlValue);

    // A parameter without a command, such as FavouriteIndex, is only stored.
    if (! Ystrel::sysExMappingFor (parameter).isEmpty())
        sender.sendToMidiOutputs (Ystrel::makeParameterMessage (parameter, state, false), {});
}

//==============================================================================
void YstrelSettingsPanel::defineGroup (YstrelSettingsSection& section, juce::Label* caption, std::vector<Row> rows)
{
    // Specs are filed under the section's address and hold pointers to the controls, so the
    // sections and controls must stay in place for as long as layouts are run.
    groups[&section].push_back ({ caption, std::move (rows), GroupSpec::group });
}

void YstrelSettingsPanel::beginBlock (YstrelSettingsSection& section)
{
    // Only a marker is stored; the groups defined from here to the matching endBlock are laid out
    // between beginGroup and endGroup.
    groups[&section].push_back ({ nullptr, {}, GroupSpec::blockStart });
}

void YstrelSettingsPanel::endBlock (YstrelSettingsSection& section)
{
    groups[&section].push_back ({ nullptr, {}, GroupSpec::blockEnd });
}

void YstrelSettingsPanel::layoutSection (YstrelSettingsSection& section)
{
    const auto bounds = section.getLocalBounds();
    // The widths in metrics are shared by the sections, so they are computed anew here before
    // addGroup reads them. The 20 pixels are the margins of 10 on either side.
    metrics.contentWidth = (float) juce::jmax (0, bounds.getWidth() - 20);
    // In a narrow section the rows still get the width of one labelled control, even if they then
    // reach past the content width.
    metrics.rowsWidth = juce::jmax (metrics.labelledRowWidth(), metrics.contentWidth - metrics.captionWidth);

    // The boxes are rebuilt on each pass, because rules may have shown or hidden controls since
    // the last one.
    section.clearLayout();
    for (const auto& spec : groups[&section])
    {
        if (spec.kind == GroupSpec::blockStart)
            section.beginGroup();
        else if (spec.kind == GroupSpec::blockEnd)
            section.endGroup();
        else
            addGroup (section, spec.caption, spec.rows);
    }

    section.getMainBox().performLayout (juce::Rectangle<float> (10.0f, 10.0f, metrics.contentWidth,
                                                                (float) juce::jmax (0, bounds.getHeight() - 20)));
}

void YstrelSettingsPanel::addGroup (YstrelSettingsSection& section, juce::Label* caption, const std::vector<Row>& rows)
{
    std::vector<Row> kept;
    // A row counts only if its control exists, was really added to this section and is not hidden
    // by a rule.
    for (const auto& row : rows)
        if (row.control != nullptr && row.control->getParentComponent() == &section && row.control->isVisible())
            kept.push_back (row);

    // With no row left the group adds no item, so it takes no space, and its caption is hidden
    // with it.
    if (kept.empty())
    {
        if (caption != nullptr)
            caption->setVisible (false);
        return;
    }

    // An earlier pass may have hidden the caption while the rows were away.
    if (caption != nullptr)
        caption->setVisible (true);

    using FB = juce::FlexBox;
    // Three boxes are nested: the group box sets the caption beside the row box, the row box wraps
    // its pairs onto further lines, and a pair keeps a label next to its control. Flex items only
    // point to their boxes, so these must live until performLayout has run.
    auto& groupBox = section.makeBox (FB::Wrap::noWrap, FB::AlignContent::stretch, FB::AlignItems::flexStart);
    auto& rowBox = section.makeBox (FB::Wrap::wrap, FB::AlignContent::stretch, FB::AlignItems::center);

    for (const auto& row : kept)
    {
        auto& pair = section.makeBox (FB::Wrap::noWrap, FB::AlignContent::center, FB::AlignItems::center);
        if (row.label != nullptr)
            pair.items.add (juce::FlexItem (*row.label).withWidth (metrics.labelWidth).withHeight (metrics.labelHeight)
                                .withMargin ({ 0.0f, metrics.labelGap, 0.0f, 0.0f }));
        pair.items.add (juce::FlexItem (*row.control).withWidth (metrics.controlWidth).withHeight (metrics.controlHeight));

        // The pair's width repeats what was put in it: label, the gap on the label's right, and
        // control. Without a label only the control's width remains.
        const float width = (row.label != nullptr ? metrics.labelGap + metrics.labelWidth : 0.0f) + metrics.controlWidth;
        rowBox.items.add (juce::FlexItem (pair).withWidth (width).withHeight (metrics.controlHeight).withMargin (metrics.rowMargin));
    }

    // The height depends on how many lines the pairs wrap onto, so it is worked out beforehand. It
    // must use the same width the row box receives below, or the lines would break elsewhere and
    // the height would not fit.
    const float rowsHeight = wrappedFlexHeight (rowBox, metrics.rowsWidth);

    // Without a caption an empty item of the same size holds the column, so the rows line up with
    // those of captioned groups.
    if (caption != nullptr)
        groupBox.items.add (juce::FlexItem (*caption).withWidth (metrics.captionWidth).withHeight (metrics.captionHeight));
    else
        groupBox.items.add (juce::FlexItem().withWidth (metrics.captionWidth).withHeight (metrics.captionHeight));
    groupBox.items.add (juce::FlexItem (rowBox).withWidth (metrics.rowsWidth).withHeight (rowsHeight));

    auto& main = section.getMainBox();
    // Zero grow and shrink factors and the minimum height keep a group at its full height, even
    // when the section is too low for all groups.
    main.items.add (juce::FlexItem (groupBox).withFlex (0.0f, 0.0f).withMinHeight (rowsHeight).withHeight (rowsHeight)
                        .withWidth (metrics.contentWidth));

    // A group outside a block registers the item just added as a range of its own; inside a block
    // it does not.
    if (! section.isInBlock())
        section.addGroupRange (main.items.size() - 1);
}

} // namespace Lumenstation
