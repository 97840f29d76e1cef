#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation
{

/** What the Halvo and Merrow sequencer pages do differently, besides the builders their
    implementation's SequenceEditor sends with: the names in their log lines, the help text's
    column and the Merrow's extras (the Sync button, reading a tab when it is opened, note lengths
    that follow the gate). The page, its tabs, grids and tab bars are one design that reads this. */
struct SeqUiFamily
{
    juce::String name;      // "Halvo" / "Merrow": the stem of the class names in log lines
    juce::String version;   // "V010400" / "V010800"
    int helpColumn = 500;   // x of the first column of the mouse help
    bool merrow = false;

    /** "HalvoSeqGridV010400" for "SeqGrid" and so on. */
    juce::String className (const juce::String& part) const { return name + part + version; }
};

} // namespace Lumenstation
