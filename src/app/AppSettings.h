#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

namespace Lumenstation::AppSettings
{

// Keys of the user settings file ("AppHeigth" is spelt as existing files have it).
inline constexpr const char* appWidthKey = "AppWidth";
inline constexpr const char* appHeightKey = "AppHeigth";
inline constexpr const char* monitorXKey = "MidiMonitor_X";
inline constexpr const char* monitorYKey = "MidiMonitor_Y";
inline constexpr const char* monitorWidthKey = "MidiMonitor_WIDTH";
inline constexpr const char* monitorHeightKey = "MidiMonitor_HEIGHT";
inline constexpr const char* showMonitorKey = "ShowMidiMonitor";

inline constexpr int defaultAppWidth = 800, defaultAppHeight = 600;
inline constexpr int defaultMonitorX = 50, defaultMonitorY = 50;
inline constexpr int defaultMonitorWidth = 800, defaultMonitorHeight = 600;

/** Options of the per-user settings file "Lumenstation.settings" (XML, saved
    3 s after a change). */
juce::PropertiesFile::Options makeOptions();

/** The root element of the settings file, as the framework writes it. */
inline constexpr const char* settingsRootTag = "PROPERTIES";

/** Whether the settings file reads back whole and is safe for the framework's XML reader: a
    regular file of at most maxFileBytes, SafeText::checkXml's checks (UTF-8, no DOCTYPE or entity
    declarations, nesting), XML that parses to its end without an error, with the root element
    settingsRootTag. Otherwise why not. */
juce::Result checkSettingsFile (const juce::File& settingsFile);

/** Runs checkSettingsFile before the framework reads the settings file. A file that fails is
    moved aside, its bytes unchanged, to a sibling with ".refused" added to its name (numbered
    when one is there already), so the settings start empty as if there were no file and the next
    save writes a new one. Ok when the file is used, or there is none; otherwise the failure's
    message is the line that tells the user what was done ("AppSettings::setAsideUnsafeFile : ...").
    The caller writes the line: it comes before the log is made. */
juce::Result setAsideUnsafeFile (const juce::File& settingsFile);

/** The largest settings file that is read. */
inline constexpr size_t maxFileBytes = 1 << 20;

/** Main window size from "AppWidth" and "AppHeigth"; missing or unusable values
    (not a size from 1 to 16384) give 800 by 600. */
juce::Point<int> readMainWindowSize (const juce::PropertiesFile&);
void storeMainWindowSize (juce::PropertiesFile&, int width, int height);

/** Where a main window of the restored size goes on a screen: its content bounds, centred in the
    usable area (the display without its panels) with the window frame around the content. A size
    that does not fit with the frame is reduced to what does; with no usable area known the size is
    kept at the origin. */
juce::Rectangle<int> placeMainWindow (juce::Point<int> size, juce::Rectangle<int> usableArea,
                                      juce::BorderSize<int> frame);

/** Where the MIDI monitor window goes (the bounds it is given before it goes onto the desktop,
    as MonitorWindow::getBoundsToRestore tells them) and whether it shows. */
struct MonitorPlacement
{
    juce::Rectangle<int> bounds { defaultMonitorX, defaultMonitorY, defaultMonitorWidth, defaultMonitorHeight };
    bool visible = false;
};

/** The monitor keys with their defaults; positions are taken as stored (placeMonitorWindow
    brings a window back whose title bar they would put off every display), unusable numbers
    give the default. */
MonitorPlacement readMonitorPlacement (const juce::PropertiesFile&);
void storeMonitorPlacement (juce::PropertiesFile&, const MonitorPlacement&);

/** The height of the strip along a window's top where its title bar is, and how much of its
    width must lie on a display for the user to take hold of it. */
inline constexpr int titleBarHeight = 24, titleBarGrip = 40;

/** Where stored MIDI monitor bounds are restored on these displays: as stored while the strip
    along their top where the title bar comes lies, from its top to its bottom and for at least
    titleBarGrip of its width, in the usable area of one of the displays; otherwise moved into the
    main display's usable area, as little as it takes (its top-left corner first, when the window
    is larger than the area). With no main area known they are kept. */
juce::Rectangle<int> placeMonitorWindow (juce::Rectangle<int> stored, const juce::Array<juce::Rectangle<int>>& usableAreas,
                                         juce::Rectangle<int> mainArea);

} // namespace Lumenstation::AppSettings
