#pragma once

#include "FileChooserWindow.h"

namespace Lumenstation
{

/** The system's own file chooser, as the framework finds it (on Linux a chooser program on the
    PATH, which the framework runs and reads the chosen path from), run modally: while it is open
    the program's windows take no click, key or menu command, and a quit (which ends every modal
    state) ends it. Saving, the chooser asks before an existing file is replaced. */
class SystemFileChooser
{
public:
    /** True where the system has a chooser of its own; otherwise the program uses its own window. */
    static bool isAvailable();

    /** Runs the chooser until the user chose or cancelled: the chosen file or folder, or nothing
        when the user cancelled or the chooser was ended (a quit). patterns: the framework's
        wildcard filter; start: the folder to start in, or a file in it to name. */
    static std::optional<juce::File> run (FileChooserWindow::Kind kind, const juce::String& title,
                                          const juce::File& start, const juce::String& patterns);
};

} // namespace Lumenstation
