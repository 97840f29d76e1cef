#include "FileChooserWindow.h"
#include "DesktopWindows.h"
#include "DialogLayer.h"
#include <utility>

namespace Lumenstation
{

int FileChooserWindow::browserFlags (Kind kind)
{
    using Browser = juce::FileBrowserComponent;
    switch (kind)
    {
        case Kind::open:   return Browser::openMode | Browser::canSelectFiles;
        case Kind::save:   return Browser::saveMode | Browser::canSelectFiles;
        case Kind::folder: break;
    }
    return Browser::openMode | Browser::canSelectDirectories;
}

namespace
{
    /** The browser's file field, which the framework keeps to itself: its only text editor. */
    juce::TextEditor* findFileField (juce::FileBrowserComponent& browser)
    {
        for (auto* child : browser.getChildren())
            if (auto* field = dynamic_cast<juce::TextEditor*> (child))
                return field;
        return nullptr;
    }
}

/** The framework's box asking for a new folder's name. The name is typed at once: the box, as it
    becomes the active window (when a window manager has framed it, which can be late), gives the
    keyboard focus to its field, where the framework's box keeps the focus to itself. */
class FileChooserWindow::NewFolderBox : public juce::AlertWindow
{
public:
    explicit NewFolderBox (juce::Component& chooser)
        : juce::AlertWindow (TRANS ("New Folder"), TRANS ("Please enter the name for the folder"),
                             juce::MessageBoxIconType::NoIcon, &chooser)
    {
        addTextEditor ("Folder Name", {}, {}, false);
    }

    void activeWindowStatusChanged() override
    {
        juce::AlertWindow::activeWindowStatusChanged();
        auto* field = getTextEditor ("Folder Name");
        if (! fieldFocused && isActiveWindow() && field != nullptr && field->isShowing())
        {
            fieldFocused = true;
            field->grabKeyboardFocus();
        }
    }

private:
    bool fieldFocused = false;
};

/** The title above the browser; the action's button, Cancel and New Folder below it (Return and
    Escape where the keys go to no field or list), laid out as the framework's chooser box lays
    out its own. */
class FileChooserWindow::Content : public juce::Component
{
public:
    Content (const juce::String& title, juce::FileBrowserComponent& b)
        : juce::Component (title), browser (b), actionButton (b.getActionVerb()), cancelButton (TRANS ("Cancel")),
          newFolderButton (TRANS ("New Folder"))
    {
        addAndMakeVisible (browser);
        addAndMakeVisible (actionButton);
        addAndMakeVisible (cancelButton);
        addChildComponent (newFolderButton);
        actionButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
        cancelButton.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
        setInterceptsMouseClicks (false, true);
    }

    void paint (juce::Graphics& g) override
    {
        header.draw (g, getLocalBounds().reduced (6).removeFromTop ((int) header.getHeight()).toFloat());
    }

    void resized() override
    {
        constexpr int buttonHeight = 26;
        auto area = getLocalBounds();
        header.createLayout (getLookAndFeel().createFileChooserHeaderText (getName(), {}), (float) getWidth() - 12.0f);
        area.removeFromTop (juce::roundToInt (header.getHeight()) + 10);
        browser.setBounds (area.removeFromTop (area.getHeight() - buttonHeight - 20));

        auto buttons = area.reduced (16, 10);
        actionButton.changeWidthToFitText (buttonHeight);
        actionButton.setBounds (buttons.removeFromRight (actionButton.getWidth() + 16));
        buttons.removeFromRight (16);
        cancelButton.changeWidthToFitText (buttonHeight);
        cancelButton.setBounds (buttons.removeFromRight (cancelButton.getWidth()));
        newFolderButton.changeWidthToFitText (buttonHeight);
        newFolderButton.setBounds (buttons.removeFromLeft (newFolderButton.getWidth()));
    }

    juce::FileBrowserComponent& browser;
    juce::TextButton actionButton, cancelButton, newFolderButton;
    juce::TextLayout header;
};

FileChooserWindow::FileChooserWindow (const juce::String& title, const ChooserStart& start, const juce::String& patterns,
                                      Kind k, DialogLayer& d)
    : juce::DocumentWindow (title, juce::Colours::transparentBlack, juce::DocumentWindow::closeButton, false),
      kind (k),
      dialogs (d),
      filter (k != Kind::folder ? (patterns.containsNonWhitespaceChars() ? patterns : juce::String ("*")) : juce::String(),
              k == Kind::folder ? "*" : juce::String(), {}),
      browser (browserFlags (k), start.isFile() ? start.folderToShow().getChildFile (start.proposedName()) : start.folderToShow(),
               &filter, nullptr)
{
    setBackgroundColour (browser.findColour (juce::AlertWindow::backgroundColourId));
    setUsingNativeTitleBar (true);
    content = new Content (title, browser);
    setContentOwned (content, false);
    setResizable (true, true);
    setResizeLimits (300, 300, 1200, 1000);
    setSize (600, 500);

    content->actionButton.onClick = [this] { takeNamed(); };
    content->cancelButton.onClick = [this] { closeButtonPressed(); };
    content->newFolderButton.onClick = [this] { askForNewFolder(); };

    fileField = findFileField (browser);
    jassert (fileField != nullptr);
    if (fileField != nullptr)
    {
        fileField->setSelectAllWhenFocused (false);   // the window selects the name where it proposes one
        fileField->addListener (this);
        fileField->addKeyListener (this);
    }
    if (auto* list = fileList())
        list->addKeyListener (this);
    browser.addListener (this);
    highlighted = browser.getHighlightedFile();
    updateButtons();
}

FileChooserWindow::~FileChooserWindow()
{
    browser.removeListener (this);
    if (auto* list = fileList())
        list->removeKeyListener (this);
    if (fileField != nullptr)
    {
        fileField->removeKeyListener (this);
        fileField->removeListener (this);
    }
}

void FileChooserWindow::closeButtonPressed()
{
    exitModalState (0);
}

/** The field's text is selected where the window proposes it (selectNameAtFocus); otherwise the
    text and the caret stay as the user left them. */
void FileChooserWindow::focusFileField()
{
    if (fileField == nullptr || ! fileField->isShowing())
        return;
    fileField->grabKeyboardFocus();
    if (std::exchange (selectNameAtFocus, false))
        fileField->selectAll();
}

/** The window itself is given the focus only where none of its components is to have it
    (the class's comment). */
void FileChooserWindow::focusGained (FocusChangeType)
{
    focusFileField();
}

/** Left for a box over it (modal, raised by the chooser or by the program), the window is active
    again once the box has closed. Otherwise (the user went to another window and came back) the
    focus stays where the user left it. */
void FileChooserWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();
    if (! isActiveWindow())
    {
        boxWasOver = boxWasOver || isCurrentlyBlockedByAnotherModalComponent();
        return;
    }
    if (boxWasOver)
    {
        boxWasOver = false;
        selectNameAtFocus = true;
        focusFileField();
    }
}

/** Heard before the field and the list take a key. The file field takes Escape for itself (it
    ends an edit); here, as everywhere in the window, Escape cancels the chooser. A character typed
    in the list, which has no use for it, starts a new name in the field, which keeps the focus for
    the keys that follow; the list keeps its own keys (arrows, page keys, Return, Delete...). */
bool FileChooserWindow::keyPressed (const juce::KeyPress& key, juce::Component* heardBy)
{
    if (heardBy == fileField)
    {
        if (key != juce::KeyPress (juce::KeyPress::escapeKey))
            return false;
        closeButtonPressed();
        return true;
    }

    const auto character = key.getTextCharacter();
    const auto modifiers = key.getModifiers();
    if (fileField == nullptr || character < ' ' || character == 0x7f
        || modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown())
        return false;
    fileField->grabKeyboardFocus();
    fileField->selectAll();
    return fileField->keyPressed (key);
}

std::optional<juce::File> FileChooserWindow::run()
{
    if (runModalWindow (*this) == 0)
        return std::nullopt;
    return chosen;
}

/** The action's button: the name in the field, resolved against the folder shown. */
void FileChooserWindow::takeNamed()
{
    const auto name = fileField != nullptr ? fileField->getText() : juce::String();
    if (name.isEmpty())
    {
        if (kind == Kind::folder)
            choose (browser.getRoot());
        return;
    }

    const auto named = browser.getRoot().getChildFile (name);
    if (named.isDirectory() && kind != Kind::folder)
    {
        // Entered, as the framework's Return enters a folder; the name has been used.
        typedName.reset();
        browser.setRoot (named);
        fileField->setText ({}, false);
        updateButtons();
        return;
    }
    take (named);
}

/** A file named to be taken (never a folder to be entered). */
void FileChooserWindow::take (const juce::File& file)
{
    if (kind != Kind::save)
    {
        if (isChoosable (file))
            choose (file);
        else
            tellMissing (file);
        return;
    }

    if (! file.exists())
    {
        choose (file);
        return;
    }
    dialogs.showOkCancelBoxAsync (DialogLayer::Icon::warning, TRANS ("File already exists"),
                                  TRANS ("There's already a file called: FLNM").replace ("FLNM", file.getFullPathName())
                                      + "\n\n" + TRANS ("Are you sure you want to overwrite it?"),
                                  TRANS ("Overwrite"), TRANS ("Cancel"), this,
                                  [window = juce::Component::SafePointer<FileChooserWindow> (this), file] (bool overwrite)
                                  {
                                      if (overwrite && window != nullptr && window->isCurrentlyModal (false))
                                          window->choose (file);
                                  });
}

/** What a chooser takes as it stands: an existing file, or for a folder chooser a folder. */
bool FileChooserWindow::isChoosable (const juce::File& file) const
{
    return kind == Kind::folder ? file.isDirectory() : file.existsAsFile();
}

void FileChooserWindow::choose (const juce::File& file)
{
    chosen = file;
    exitModalState (1);
}

void FileChooserWindow::tellMissing (const juce::File& file)
{
    const auto what = kind == Kind::folder ? juce::String ("folder") : juce::String ("file");
    const auto text = "The " + what + " \"" + file.getFullPathName() + "\" does not exist.";
    juce::Logger::writeToLog ("FileChooserWindow::take : " + text);
    dialogs.showMessageBoxAsync (DialogLayer::Icon::warning,
                                 kind == Kind::folder ? TRANS ("Folder Not Found") : TRANS ("File Not Found"),
                                 text, TRANS ("OK"), this);
}

/** The framework's own question for a new folder's name, in a box opened as the program opens
    its windows; the folder is made in the folder shown. */
void FileChooserWindow::askForNewFolder()
{
    const auto parent = browser.getRoot();
    if (! parent.isDirectory())
        return;

    auto* box = new NewFolderBox (*this);
    box->addButton (TRANS ("Create Folder"), 1, juce::KeyPress (juce::KeyPress::returnKey));
    box->addButton (TRANS ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
    takeOffDesktopUntilOpened (*box);

    const juce::Component::SafePointer<juce::AlertWindow> asked (box);
    openModalWindow (*box, juce::ModalCallbackFunction::create (
                         [window = juce::Component::SafePointer<FileChooserWindow> (this), asked, parent, layer = &dialogs] (int result)
                         {
                             if (result == 0 || asked == nullptr)
                                 return;
                             const auto name = juce::File::createLegalFileName (asked->getTextEditorContents ("Folder Name"));
                             if (name.isEmpty())
                                 return;
                             if (! parent.getChildFile (name).createDirectory())
                                 layer->showMessageBoxAsync (DialogLayer::Icon::warning, TRANS ("New Folder"),
                                                             TRANS ("Couldn't create the folder!"), TRANS ("OK"),
                                                             window.getComponent());
                             if (window != nullptr)
                                 window->browser.refresh();
                         }), true, this);
}

void FileChooserWindow::updateButtons()
{
    const auto named = fileField != nullptr && fileField->getText().isNotEmpty();
    content->actionButton.setEnabled (kind == Kind::folder || named);
    content->newFolderButton.setVisible (kind == Kind::save && browser.getRoot().isDirectory());
}

/** The browser's list of files (the framework's display component). */
juce::Component* FileChooserWindow::fileList() const
{
    return dynamic_cast<juce::Component*> (browser.getDisplayComponent());
}

bool FileChooserWindow::listHasFocus() const
{
    auto* list = fileList();
    return list != nullptr && list->hasKeyboardFocus (true);
}

/** The browser tells every change of its highlight and of its field. Choosing to open, it has
    just put the highlighted row's name in the field: when the user moved the highlight (in the
    list, which then has the focus) that name is the one named now; otherwise (the field lost the
    focus, or a highlight made late) the name that the user typed is put back. */
void FileChooserWindow::selectionChanged()
{
    const auto nowHighlighted = browser.getHighlightedFile();
    if (nowHighlighted != highlighted && listHasFocus())
        typedName.reset();
    highlighted = nowHighlighted;

    if (typedName.has_value() && fileField != nullptr && fileField->getText() != *typedName)
        fileField->setText (*typedName, false);
    updateButtons();
}

/** A click on a row picks it, also the row already highlighted (which changes no highlight). */
void FileChooserWindow::fileClicked (const juce::File& file, const juce::MouseEvent&)
{
    typedName.reset();
    if (isChoosable (file) && fileField != nullptr)
        fileField->setText (file.getRelativePathFrom (browser.getRoot()), false);
    updateButtons();
}

/** Return in the field (the framework has entered a folder that it names, or the folder of a
    path, itself), a double click on a file's row, or Return in the list: that file is taken. */
void FileChooserWindow::fileDoubleClicked (const juce::File& file)
{
    take (file);
}

void FileChooserWindow::browserRootChanged (const juce::File&)
{
    updateButtons();
}

void FileChooserWindow::textEditorTextChanged (juce::TextEditor& field)
{
    typedName = field.getText();
    updateButtons();
}

} // namespace Lumenstation
