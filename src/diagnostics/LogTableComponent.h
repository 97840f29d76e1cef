#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

/** A sortable table of text rows kept as XML: "DATA" holds one "ITEM" per row,
    "HEADERS" one "COLUMN" per column ("columnId", "name", "width"); a column
    shows the row attribute named like the column. Column 1 is always "ID", the
    row's number. The MIDI monitor's and the log monitor's tables are this
    table with their own columns, row limit and scrolling. */
class LogTableComponent : public juce::Component,
                          public juce::TableListBoxModel
{
public:
    struct Column { int id; const char* name; int width; };

    /** rowLimit: the table is emptied before a row is appended while it holds
        more rows than this; negative for no limit. scrollToNewRows: whether each
        appended row is scrolled into view. */
    LogTableComponent (std::initializer_list<Column> columns, int rowLimit, bool scrollToNewRows);
    ~LogTableComponent() override;

    /** Appends a row; the values fill the columns after "ID", in column order. */
    void addRow (const juce::StringArray& values);
    void clear();

    /** The "name" of the column with that id; empty when there is none. */
    juce::String columnAttributeName (int columnId) const;

    /** The text a cell shows; empty for a row or column the table doesn't hold. */
    juce::String getCellText (int row, int columnId) const;

    juce::TableListBox& getTable() noexcept { return table; }
    const juce::Font& getFont() const noexcept { return font; }

    //==============================================================================
    int getNumRows() override { return numRows; }
    void paintRowBackground (juce::Graphics&, int rowNumber, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics&, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;
    void sortOrderChanged (int newSortColumnId, bool isForwards) override;
    int getColumnAutoSizeWidth (int columnId) override;
    // refreshComponentForCell keeps the framework's answer: no cell has a component, every cell is painted.

    void resized() override;

private:
    juce::TableListBox table { {}, this };
    juce::Font font { 14.0f };
    std::unique_ptr<juce::XmlElement> data, headers;
    const int rowLimit;
    const bool scrollToNewRows;
    int numRows = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogTableComponent)
};

} // namespace Lumenstation
