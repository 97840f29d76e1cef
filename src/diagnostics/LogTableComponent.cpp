/*
 * Shows rows of text held in an XML tree through a TableListBox whose model is this component. The
 * list asks for rows by position, and a position is the index of a child of data, so sorting
 * reorders the children themselves. numRows caches their count for getNumRows and must be brought
 * up to date before updateContent is called. Cell text is found by turning a column id into a name
 * through headers and reading that attribute of the row.
 */
#include "LogTableComponent.h"
#include "MidiLogRowSorter.h"

namespace Lumenstation
{

LogTableComponent::LogTableComponent (std::initializer_list<Column> columns, int limit, bool scroll)
    : rowLimit (limit), scrollToNewRows (scroll)
{
    data = std::make_unique<juce::XmlElement> ("DATA");
    headers = std::make_unique<juce::XmlElement> ("HEADERS");

    for (auto& c : columns)
    {
        auto* column = headers->createNewChildElement ("COLUMN");
        column->setAttribute ("columnId", c.id);
        column->setAttribute ("name", c.name);
        column->setAttribute ("width", c.width);
        table.getHeader().addColumn (c.name, c.id, c.width, 30, -1, juce::TableHeaderComponent::defaultFlags);
    }

    addAndMakeVisible (table);
    table.setColour (juce::ListBox::outlineColourId, juce::Colour (0xff808080));
    table.setOutlineThickness (1);

    numRows = data->getNumChildElements();
    table.getHeader().setSortColumnId (1, true);
    table.setMultipleSelectionEnabled (true);
}

LogTableComponent::~LogTableComponent()
{
    // data and headers are declared after table and so destroyed before it; detaching the model
    // first keeps the table from calling back into them.
    table.setModel (nullptr);
}

void LogTableComponent::addRow (const juce::StringArray& values)
{
    // The test runs before the append, so a limit of 1000 lets the table reach 1001 rows; the next
    // call empties it and its row gets ID 1.
    if (rowLimit >= 0 && numRows > rowLimit)
        data->deleteAllChildElements();

    auto* item = new juce::XmlElement ("ITEM");
    item->setAttribute ("ID", data->getNumChildElements() + 1);

    // Values are matched to the stored column order, so dragging columns in the header doesn't
    // change where they go. Too few values leave the remaining cells empty.
    int valueIndex = 0;
    for (auto* column : headers->getChildIterator())
        if (column->getIntAttribute ("columnId") != 1)
            item->setAttribute (column->getStringAttribute ("name"), values[valueIndex++]);

    // The tree takes ownership of the item. It goes to the end whatever the current sort order,
    // and stays there until the next sort.
    data->addChildElement (item);
    numRows = data->getNumChildElements();

    table.updateContent();
    if (scrollToNewRows)
        table.scrollToEnsureRowIsOnscreen (numRows - 1);
}

void LogTableComponent::clear()
{
    data->deleteAllChildElements();
    numRows = 0;
    table.updateContent();
}

juce::String LogTableComponent::columnAttributeName (int columnId) const
{
    for (auto* column : headers->getChildIterator())
        if (column->getIntAttribute ("columnId") == columnId)
            return column->getStringAttribute ("name");

    return {};
}

juce::String LogTableComponent::getCellText (int row, int columnId) const
{
    const auto name = columnAttributeName (columnId);
    // A row past the end gives null here, which becomes an empty cell.
    auto* item = data->getChildElement (row);
    return (item != nullptr && name.isNotEmpty()) ? item->getStringAttribute (name) : juce::String();
}

void LogTableComponent::paintRowBackground (juce::Graphics& g, int rowNumber, int, int, bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll (juce::Colour (0xffadd8e6));
    else if (rowNumber % 2 != 0)
        g.fillAll (getLookAndFeel().findColour (juce::ListBox::backgroundColourId)
                       .interpolatedWith (getLookAndFeel().findColour (juce::ListBox::textColourId), 0.03f));
}

void LogTableComponent::paintCell (juce::Graphics& g, int rowNumber, int columnId, int width, int height, bool rowIsSelected)
{
    g.setColour (rowIsSelected ? juce::Colour (0xff00008b) : getLookAndFeel().findColour (juce::ListBox::textColourId));
    g.setFont (font);

    if (data->getChildElement (rowNumber) != nullptr)
        g.drawText (getCellText (rowNumber, columnId), 2, 0, width - 4, height, juce::Justification::centredLeft, true);

    // Drawn last, over the text and row tint, as a one-pixel divider at the right edge.
    g.setColour (getLookAndFeel().findColour (juce::ListBox::backgroundColourId));
    g.fillRect (width - 1, 0, 1, height);
}

void LogTableComponent::sortOrderChanged (int newSortColumnId, bool isForwards)
{
    // Id 0 means that no column is sorted; the rows then keep their present order.
    if (newSortColumnId == 0)
        return;

    MidiLogRowSorter sorter (columnAttributeName (newSortColumnId), isForwards);

    if (data->getNumChildElements() >= 2)
        data->sortChildElements (sorter, false);

    table.updateContent();
}

int LogTableComponent::getColumnAutoSizeWidth (int columnId)
{
    // Starting at 32 makes the result at least 40, even for an empty table; a widest text of 100
    // gives 108.
    int widest = 32;

    for (int row = getNumRows(); --row >= 0;)
        widest = juce::jmax (widest, font.getStringWidth (getCellText (row, columnId)));

    return widest + 8;
}

void LogTableComponent::resized()
{
    table.setBoundsInset (juce::BorderSize<int> (8));
}

} // namespace Lumenstation
