#pragma once

#include "FileChooserWindow.h"

namespace Lumenstation
{

/** The system's own file chooser: on Linux the chooser program of the desktop found on the PATH,
    as the framework chooses it (kdialog in a KDE session or where zenity is missing, zenity
    otherwise), run modally: while it is open the program's windows take no click, key or menu
    command, and a quit (which ends every modal state) ends it and its process. Its window is tied
    to the program's window it is for, so that a window manager keeps it in front of that window.
    It starts in the folder the program gives, with the proposed name where the program starts it
    at a file (and no name where it starts in a folder); saving, it asks before an existing file is
    replaced. The program's working folder and environment are left as they are. */
class SystemFileChooser
{
public:
    /** True where the system has a chooser of its own; otherwise the program uses its own window. */
    static bool isAvailable();

    /** Runs the chooser until the user chose or cancelled: the chosen file or folder, or nothing
        when the user cancelled or the chooser was ended (a quit). patterns: the framework's
        wildcard filter; start: the folder to start in, or a file in it to name (where that folder
        does not exist, the nearest one above it that does). */
    static std::optional<juce::File> run (FileChooserWindow::Kind kind, const juce::String& title,
                                          const ChooserStart& start, const juce::String& patterns);

    /** The chooser program's command line for that chooser: `program` is "zenity" or "kdialog";
        ownerWindowId the system window it is for (0: none). */
    static juce::StringArray commandLine (const juce::String& program, FileChooserWindow::Kind kind,
                                          const juce::String& title, const ChooserStart& start,
                                          const juce::String& patterns, juce::uint64 ownerWindowId);
};

} // namespace Lumenstation
