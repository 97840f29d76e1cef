#pragma once

#include <string>
#include <vector>

/** Settings files for the tests of the settings check: a whole one in the form the program writes
    (a main window size and a shown MIDI monitor, all away from the defaults), and damaged ones
    that a user finds after a crash, a full disk or an edit by hand. */
namespace DamagedSettingsFiles
{

inline const std::string whole = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                 "  <VALUE name=\"AppHeigth\" val=\"700\"/>\n"
                                 "  <VALUE name=\"AppWidth\" val=\"1000\"/>\n"
                                 "  <VALUE name=\"MidiMonitor_HEIGHT\" val=\"300\"/>\n"
                                 "  <VALUE name=\"MidiMonitor_WIDTH\" val=\"400\"/>\n"
                                 "  <VALUE name=\"MidiMonitor_X\" val=\"120\"/>\n"
                                 "  <VALUE name=\"MidiMonitor_Y\" val=\"90\"/>\n"
                                 "  <VALUE name=\"ShowMidiMonitor\" val=\"1\"/>\n"
                                 "</PROPERTIES>\n";

struct Damaged
{
    const char* what;
    std::string bytes;
};

inline std::string replaced (std::string text, const std::string& from, const std::string& to)
{
    return text.replace (text.find (from), from.size(), to);
}

/** One of each kind; largerThan is the size bound of the settings reader. */
inline std::vector<Damaged> ofEachKind (size_t largerThan)
{
    const auto afterWidth = whole.find ("val=\"1000\"/>\n") + 13;

    return {
        { "cut inside an element (its first half)", whole.substr (0, whole.size() / 2) },
        { "cut after a whole value", whole.substr (0, afterWidth) },
        { "a root of another name", replaced (replaced (whole, "<PROPERTIES>", "<SETTINGS>"), "</PROPERTIES>", "</SETTINGS>") },
        { "not UTF-8", replaced (whole, "val=\"1000\"", "val=\"1000\xff\"") },
        { "over the size bound", whole + std::string (largerThan + 1 - whole.size(), ' ') },
    };
}

} // namespace DamagedSettingsFiles
