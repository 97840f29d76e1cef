#pragma once

#include "ChooserStart.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <optional>

namespace Lumenstation
{

class DialogLayer;

/** The program's window for choosing a file to open, a file to save or a folder: the framework's
    file browser, with the title above it and the action's button and Cancel below (and New Folder
    when saving), laid out as the framework's chooser box lays them out. It goes on the desktop
    through openWindow like every other window of the program, and so do the boxes it raises
    (through the dialog layer), and it runs modally (run).

    The name in the file field is the one that the action's button, Return and a double click
    take. The framework's browser, choosing a file or a folder to open, puts the highlighted row's
    name in the field whenever the field loses the focus (a click on Open does that), and when a
    highlight it was waiting to make comes late: here a name the user typed stays in the field
    until the user picks a row (a click, or the keys in the list). The name is resolved against
    the browser's folder, a path as it stands: a folder is entered; to open, an existing file (for
    a folder chooser, an existing folder; an empty name, the folder shown) is chosen and a name of
    nothing that exists opens nothing, the user being told over the chooser, which stays open with
    the name; to save, any other name is chosen, an existing file once the user agreed to
    overwrite it.

    Like the program's other windows it has the native title bar, with the title as its name:
    a window manager frames it and moves it by that bar, and its close request is a Cancel, as
    Escape is wherever the keyboard focus is (the file field keeps every other key).

    A name is typed at once: the file field takes the keyboard focus whenever the window is focused
    and the framework has no component of it to give the focus to, when it gives it to the window
    itself, where keys go nowhere: as the window opens, or under a window manager that frames it
    late only as the manager focuses it, and at a click on the window's background. The field
    takes it again as the window becomes active after a box over it has closed, where the
    framework gives the focus back to the component that had it, often the button that the user
    clicked (Open, Save). Its text is selected (so that what the user types replaces it) only the
    first time, where the window proposes the name, and after such a box; when the focus comes
    back otherwise (the user went to another window, or clicked the program's window under this
    modal one, which brings it back in front), the text and the caret stay as the user left them.
    A character typed while the list has the focus starts a new name in the field, which takes
    the focus for the keys that follow; the list keeps its own keys. */
class FileChooserWindow : public juce::DocumentWindow,
                          private juce::FileBrowserListener,
                          private juce::TextEditor::Listener,
                          private juce::KeyListener
{
public:
    enum class Kind { open, save, folder };

    /** patterns: the files listed (as the framework's wildcard filter takes them; a folder
        chooser lists folders only). start: a file is highlighted in its folder (named, when
        saving), a folder shown (the nearest existing one, for either, where it does not exist). Boxes go through dialogs. */
    FileChooserWindow (const juce::String& title, const ChooserStart& start, const juce::String& patterns,
                       Kind kind, DialogLayer& dialogs);
    ~FileChooserWindow() override;

    /** Opens the window, runs it until the user chose or cancelled, and hides it: the chosen
        file, or nothing when the user cancelled (also where no window can be shown). */
    std::optional<juce::File> run();

    /** The framework's browser flags of a chooser of that kind. */
    static int browserFlags (Kind kind);

private:
    class Content;
    class NewFolderBox;

    void takeNamed();
    void take (const juce::File& file);
    bool isChoosable (const juce::File& file) const;
    void choose (const juce::File& file);
    void tellMissing (const juce::File& file);
    void askForNewFolder();
    void updateButtons();
    juce::Component* fileList() const;
    bool listHasFocus() const;

    void selectionChanged() override;
    void fileClicked (const juce::File& file, const juce::MouseEvent&) override;
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File&) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;
    void closeButtonPressed() override;
    void focusGained (FocusChangeType) override;
    void activeWindowStatusChanged() override;
    void focusFileField();

    const Kind kind;
    DialogLayer& dialogs;
    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    juce::TextEditor* fileField = nullptr;
    Content* content = nullptr;
    std::optional<juce::String> typedName;   // what the user typed, until a row is picked
    juce::File highlighted;                  // the row highlighted when the browser last told
    std::optional<juce::File> chosen;
    bool boxWasOver = false;                 // the window was left for a box over it
    bool selectNameAtFocus = true;           // the field's text is selected as it next takes the focus

    JUCE_DECLARE_NON_COPYABLE (FileChooserWindow)
};

} // namespace Lumenstation
