#include "SystemFileChooser.h"
#include "DesktopWindows.h"
#include "ProcessWindowTie.h"
#include "SpawnedProgram.h"

namespace Lumenstation
{

namespace
{
    /** Modal, off the desktop, while the system's chooser runs in a process of its own: the
        program's windows, blocked by it, take no click or menu command, and every key goes to
        it and stops there. A click on a blocked window neither beeps nor raises anything of the
        program's (the chooser is the system's window); it brings the chooser back in front with
        the keyboard focus. While it is modal it watches the chooser's process and ends its modal
        state once the process has ended (the tie follows the chooser's windows by itself). */
    class InputBlocker : public juce::Component,
                         private juce::Timer
    {
    public:
        InputBlocker (SpawnedProgram& programToWatch, ProcessWindowTie& tieToMake)
            : program (programToWatch), tie (tieToMake) {}

        bool keyPressed (const juce::KeyPress&) override { return true; }
        /** A click on a blocked window brings the chooser back in front with the keys, as one
            brings back the program's own modal box. */
        void inputAttemptWhenModal() override { tie.bringToFront(); }

        void watch() { startTimer (50); }

    private:
        void timerCallback() override
        {
            if (! program.running())
            {
                stopTimer();
                exitModalState (1);
                return;
            }

            // A window of the program that has the keys while the chooser is open takes none of
            // them: whatever gave it the focus (a window manager focusing a window clicked, which
            // may come after the click brought the chooser back, or the user's switch of windows),
            // the chooser, in front, gets it back, asked again while a manager is yet to do it. The
            // tie brings it back as soon as it is told of such a change; this is what catches one
            // it is not told of, and reads only a flag of the framework's.
            const auto now = juce::Time::getMillisecondCounter();
            if (juce::Process::isForegroundProcess() && now - lastBroughtToFront >= 250)
            {
                lastBroughtToFront = now;
                tie.bringToFront();
            }
        }

        juce::uint32 lastBroughtToFront = 0;

        SpawnedProgram& program;
        ProcessWindowTie& tie;
    };

    /** True where `which` finds the program on the PATH, as the framework looks for the system's
        chooser programs. */
    bool isOnPath (const juce::String& program)
    {
        juce::ChildProcess which;
        return which.start (juce::StringArray { "which", program }, 0)
               && which.waitForProcessToFinish (60 * 1000)
               && which.getExitCode() == 0;
    }

    /** The framework's choice of chooser program: kdialog in a KDE session or where zenity is
        missing, zenity otherwise; empty where there is neither. */
    juce::String chooserProgram()
    {
        const auto kdeSession = juce::SystemStats::getEnvironmentVariable ("KDE_FULL_SESSION", {}).equalsIgnoreCase ("true");
        if (isOnPath ("kdialog") && (kdeSession || ! isOnPath ("zenity")))
            return "kdialog";
        return isOnPath ("zenity") ? "zenity" : juce::String();
    }

    /** Where a chooser starts: the folder to show, its path ending with a separator, and the name
        proposed (none for a folder): a chooser program takes the part before the last separator as
        the folder to show and the rest as the name to propose, so a folder's own name, whether
        the folder exists or not, is never proposed as a file's. */
    juce::String startingPath (const ChooserStart& start)
    {
        return start.folderToShow().getFullPathName().trimCharactersAtEnd ("/") + "/" + start.proposedName();
    }
}

bool SystemFileChooser::isAvailable()
{
    return chooserProgram().isNotEmpty();
}

juce::StringArray SystemFileChooser::commandLine (const juce::String& program, FileChooserWindow::Kind kind,
                                                  const juce::String& title, const ChooserStart& start,
                                                  const juce::String& patterns, juce::uint64 ownerWindowId)
{
    using Kind = FileChooserWindow::Kind;
    juce::StringArray args { program };

    if (program == "kdialog")
    {
        if (title.isNotEmpty())
            args.add ("--title=" + title);
        // kdialog ties its window to the one it is attached to.
        if (ownerWindowId != 0)
            args.addArray ({ "--attach", juce::String (ownerWindowId) });
        args.add (kind == Kind::save ? "--getsavefilename" : kind == Kind::folder ? "--getexistingdirectory" : "--getopenfilename");
        args.add (startingPath (start));
        if (kind != Kind::folder && patterns.isNotEmpty())
            args.add ("(" + patterns.replaceCharacter (';', ' ') + ")");
        return args;
    }

    args.add ("--file-selection");
    if (kind == Kind::save)
        args.add ("--confirm-overwrite");
    if (title.isNotEmpty())
        args.add ("--title=" + title);
    if (kind == Kind::save)
        args.add ("--save");
    if (kind == Kind::folder)
        args.add ("--directory");
    if (patterns.isNotEmpty() && patterns != "*" && patterns != "*.*")
    {
        juce::StringArray tokens;
        tokens.addTokens (patterns, ";,|", "\"");
        args.add ("--file-filter=" + tokens.joinIntoString (" "));
    }
    args.add ("--filename=" + startingPath (start));
    return args;
}

std::optional<juce::File> SystemFileChooser::run (FileChooserWindow::Kind kind, const juce::String& title,
                                                  const ChooserStart& start, const juce::String& patterns)
{
    const auto program = chooserProgram();
    if (program.isEmpty())
        return std::nullopt;

    // The window it is for, taken before the blocker becomes the modal component.
    const auto ownerId = ProcessWindowTie::windowIdOf (dialogOwner());
    SpawnedProgram chooser (commandLine (program, kind, title, start, patterns, ownerId));
    // A chooser that answered before this look has ended as any other, and is read as one.
    if (chooser.processId() == 0)
        return std::nullopt;

    ProcessWindowTie tie (chooser.processId(), ownerId);
    InputBlocker blocker (chooser, tie);
    // Visible before it becomes modal: a modal component that becomes hidden (it is not showing,
    // being off the desktop) ends its modal state.
    blocker.setVisible (true);
    blocker.enterModalState (false);
    blocker.watch();

    // A quit ends the modal state with 0; the chooser's process is ended as it goes out of scope.
    if (runModalLoop (blocker) == 0 || chooser.exitCode() != 0)
        return std::nullopt;

    const auto answer = juce::StringArray::fromLines (chooser.output().trim())[0].trim();
    if (answer.isEmpty())
        return std::nullopt;
    return juce::File::getCurrentWorkingDirectory().getChildFile (answer);
}

} // namespace Lumenstation
