/*
 * Lays out the sequencer page and keeps its controls, matrix, editors and inspector bound to one
 * project that the device implementation holds. A selection in the matrix sets currentTrack and
 * currentPattern, and showEditorFor then binds the matching editor and the inspector, docked in
 * the page or in the pop-out window. Transfers and file imports change the project behind the
 * controls, so a finished load has to rebind them, through refreshFromProject or a smaller refresh
 * for one track or pattern. Unsaved edits are detected by comparing the project's fingerprint with
 * the one markSaved stored.
 */
#include "FennickSequencer.h"
#include "FennickDeviceImpl.h"
#include "FennickProjectFile.h"
#include "FennickSequencerStyle.h"
#include "platform/DesktopWindows.h"
#include "platform/DialogLayer.h"
#include "platform/SaveUnderExtension.h"

namespace Lumenstation
{

using namespace Fennick;

// The last argument keeps the window off the desktop at construction; setPoppedOut gives it a
// size, limits and content before opening it.
FennickEditorWindow::FennickEditorWindow (const juce::String& name)
    : juce::DocumentWindow (name, juce::Colour (0xff323232), juce::DocumentWindow::allButtons, false)
{
    setUsingNativeTitleBar (true);
    setResizable (true, false);
}

//==============================================================================
FennickSequencer::FennickSequencer (FennickDeviceImpl& implementation)
    : impl (implementation), project (implementation.getSequencerProject())
{
    for (auto [label, control] : { std::pair<juce::Label*, juce::Component*> { &projectLabel, &projectBox },
                                   { &bpmLabel, &bpmSlider }, { &swingLabel, &swingSlider } })
    {
        SequencerStyle::attachLabel (*label, *control);
        addAndMakeVisible (*label);
        addAndMakeVisible (*control);
    }

    // Item IDs start at 1 because a ComboBox reserves 0 for "nothing selected". The project stores
    // the zero-based item index instead, so the entry "1" is index 0.
    projectBox.addItemList (juce::StringArray::fromTokens ("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", ",", ""), 1);
    projectBox.setSelectedItemIndex (0, juce::dontSendNotification);
    projectBox.addListener (this);

    // The range has to come before the value: a slider clamps to its current range, and the
    // default one ends at 10, so a tempo of 120 set first would be lost.
    bpmSlider.setRange (30, 240, 1);
    bpmSlider.setValue (project.bpm, juce::dontSendNotification);
    swingSlider.setRange (50, 75, 1);
    swingSlider.setValue (project.swing, juce::dontSendNotification);
    swingSlider.setTextValueSuffix ("%");
    for (auto* s : { &bpmSlider, &swingSlider })
    {
        SequencerStyle::stepSlider (*s, 24);
        s->addListener (this);
    }

    // Clicking flips the toggle state before buttonClicked runs, which is why toggleSongMode can
    // read the new mode from the button.
    songModeButton.setButtonText ("Pattern");
    songModeButton.setClickingTogglesState (true);
    popOutButton.setButtonText ("Pop Out");
    for (auto* b : { &songModeButton, &loadButton, &saveButton, &importButton, &exportButton, &popOutButton })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    for (auto* b : { &loadButton, &saveButton, &importButton, &exportButton })
        b->setButtonText (b->getName());

    inspector.onPresetChanged = [this] { matrix.refreshHeaders(); };
    // The false keeps ownership here: the inspector is a member, so the viewport must not delete
    // it.
    inspectorViewport.setViewedComponent (&inspector, false);
    inspectorViewport.setScrollBarsShown (true, false);
    addAndMakeVisible (inspectorViewport);

    matrix.setProject (&project);
    // The matrix reports a selection and the page follows it. showEditorFor binds the pattern
    // named by the track's curPattern, while currentPattern feeds the title of a melodic track.
    matrix.onSelect = [this] (int t, int p)
    {
        currentTrack = t;
        currentPattern = p;
        showEditorFor (t);
    };
    // Selecting first makes currentEditor the editor of the clicked cell, so setPoppedOut moves
    // the right one into the window.
    matrix.onOpenInWindow = [this] (int t, int p)
    {
        matrix.onSelect (t, p);
        setPoppedOut (true);
    };
    matrix.onSendPattern = [this] (int t, int p) { transferPattern (t, p, false); };
    matrix.onLoadPattern = [this] (int t, int p) { transferPattern (t, p, true); };
    matrix.onSendTrack = [this] (int t) { transferTrack (t, false); };
    matrix.onLoadTrack = [this] (int t) { transferTrack (t, true); };
    addAndMakeVisible (matrix);
    arranger.setProject (&project);
    // Added without being made visible, since the page starts in pattern mode; toggleSongMode
    // shows it.
    addChildComponent (arranger);

    currentTrack = matrix.getSelectedTrack();
    currentPattern = matrix.getSelectedPattern();
    showEditorFor (currentTrack);

    updateCellRefresh();
    // The project as it stands now becomes the baseline, so hasUnsavedChanges reports only what
    // changes after the page was built.
    savedFingerprint = computeFingerprint();
    // Comes last because it triggers resized, which places the children and the current editor
    // chosen above. Until then editorArea is empty and layoutInspector returns early.
    setSize (1100, 760);
}

FennickSequencer::~FennickSequencer()
{
    // The window displays a member editor that it does not own, so it lets go of it and is
    // destroyed while both editors still exist.
    stopTimer();
    if (editorWindow != nullptr)
        editorWindow->clearContentComponent();
    editorWindow.reset();
}

void FennickSequencer::updateCellRefresh()
{
    // Runs from the constructor and whenever the page's parent or visibility changes. A timer that
    // is already running is left alone, so repeated calls do not restart its interval of about 66
    // ms.
    if (! isShowing())
        stopTimer();
    else if (! isTimerRunning())
        startTimerHz (15);
}

juce::Button& FennickSequencer::getButton (const juce::String& name)
{
    // Matches the component name, not the caption: the pop-out button is found as "PopOut" even
    // while it reads "Dock".
    for (auto* b : { &songModeButton, &loadButton, &saveButton, &importButton, &exportButton, &popOutButton })
        if (b->getName() == name)
            return *b;
    // A reference has to be returned, so an unknown name asserts in debug builds and falls back to
    // the pop-out button.
    jassertfalse;
    return popOutButton;
}

juce::uint64 FennickSequencer::computeFingerprint() const
{
    return Fennick::computeFingerprint (project);
}

juce::String FennickSequencer::getEditorTitle() const
{
    // The drum title takes its number from the drum track itself, clamped to 0..15 and shown
    // one-based: curPattern 3 gives "Pattern 4". Melodic tracks use the page's currentPattern.
    if (currentTrack == drumTrackNumber)
        return "Drum  -  Pattern " + juce::String (juce::jlimit (0, 15, (int) project.drumTrack.curPattern) + 1);
    return "Track " + juce::String (currentTrack + 1) + "  -  Pattern " + juce::String (currentPattern + 1);
}

// Binds the editor and the inspector to a track and puts the editor where it belongs. It must run
// again whenever the track's curPattern changes, because the editor is given a pointer to one
// particular pattern. A number that is neither the drum track nor a melodic one leaves no current
// editor and hides both.
void FennickSequencer::showEditorFor (int track)
{
    juce::Component* chosen = nullptr;
    if (track == drumTrackNumber)
    {
        // curPattern is a plain byte that may come from a loaded image, so it is clamped before it
        // indexes the sixteen patterns.
        drumEditor.setPattern (&project.drumTrack.patterns[juce::jlimit (0, 15, (int) project.drumTrack.curPattern)]);
        chosen = &drumEditor;
    }
    else if (auto* t = trackOf (project, track))
    {
        trackEditor.setPattern (&t->patterns[juce::jlimit (0, 15, (int) t->curPattern)]);
        chosen = &trackEditor;
    }
    // Set before the loop, which hides whichever editor is not the current one.
    currentEditor = chosen;
    for (juce::Component* e : { (juce::Component*) &trackEditor, (juce::Component*) &drumEditor })
        if (e != currentEditor)
            e->setVisible (false);

    const auto colour = trackColour (track);
    inspector.setTrackColour (colour);
    trackEditor.setTrackColour (colour);
    if (track == drumTrackNumber)
        inspector.setDrumTrack (&project.drumTrack);
    else if (auto* t = trackOf (project, track))
        inspector.setTrack (t);
    // Comes after the inspector got its track, so that the preferred height is asked for the new
    // contents.
    layoutInspector();

    if (currentEditor != nullptr)
    {
        if (! poppedOut || editorWindow == nullptr)
        {
            // Adding the editor here also takes it back from another parent. It is added hidden,
            // then shown only in pattern mode, because the arranger covers this area in song mode.
            addChildComponent (currentEditor);
            currentEditor->setBounds (editorArea);
            currentEditor->setVisible (! songMode);
        }
        else
        {
            // The false stops the window from resizing itself to the new content, so it keeps the
            // size the user gave it when another track is selected.
            editorWindow->setContentNonOwned (currentEditor, false);
            editorWindow->setName (getEditorTitle());
            currentEditor->setVisible (true);
        }
    }
    repaint();
}

void FennickSequencer::setPoppedOut (bool out)
{
    // Leaves before poppedOut changes, so the flag and the button caption stay in step with what
    // is on screen.
    if (currentEditor == nullptr)
        return;

    poppedOut = out;
    popOutButton.setButtonText (out ? "Dock" : "Pop Out");
    if (out)
    {
        // Created at the first pop-out and then kept; docking only hides it, so its size survives
        // until the next pop-out.
        if (editorWindow == nullptr)
        {
            editorWindow = std::make_unique<FennickEditorWindow> ("Sequencer Editor");
            editorWindow->setResizeLimits (500, 300, 4000, 3000);
            // The close button docks the editor. This call arrives from inside the window's own
            // closeButtonPressed, so the docking branch must not destroy the window.
            editorWindow->onClose = [this] { setPoppedOut (false); };
            editorWindow->setSize (900, 600);
        }
        editorWindow->setContentNonOwned (currentEditor, false);
        editorWindow->setName (getEditorTitle());
        // Centred on the main window the first time; later where it was when it was docked.
        openWindow (*editorWindow);
    }
    else
    {
        if (editorWindow != nullptr)
        {
            editorWindow->clearContentComponent();
            editorWindow->setVisible (false);
        }
        addAndMakeVisible (currentEditor);
        currentEditor->setBounds (editorArea);
        matrix.repaintCells();
    }
    repaint();
}

void FennickSequencer::toggleSongMode()
{
    // Takes the mode from the button instead of flipping songMode, so a caller other than a click
    // has to set the button's toggle state first.
    songMode = songModeButton.getToggleState();
    songModeButton.setButtonText (songMode ? "Song" : "Pattern");
    // Docking makes the editor visible in the page, so it has to happen before the visibility
    // changes below, which hide it again. Returning to pattern mode leaves the editor docked.
    if (songMode && poppedOut)
        setPoppedOut (false);

    arranger.setVisible (songMode);
    matrix.setVisible (! songMode);
    popOutButton.setVisible (! songMode);
    inspectorViewport.setVisible (! songMode);
    if (currentEditor != nullptr && ! poppedOut)
        currentEditor->setVisible (! songMode);
    resized();
    repaint();
}

// Starts a sync unless there is none to start or another is still running, in which case the
// request is dropped. The callback is attached before ownership passes to the implementation.
// "whole" marks a project transfer, as opposed to a single track or pattern.
void FennickSequencer::startTransfer (std::unique_ptr<FennickSeqSync> transfer, const juce::String& title, bool load, bool whole)
{
    if (transfer == nullptr || impl.getRunningSeqSync() != nullptr)
        return;

    juce::Component::SafePointer<FennickSequencer> safe (this);
    transfer->onFinished = [safe, load, whole] (bool success)
    {
        // The page is updated later on the message thread, and it may have been deleted by then,
        // hence the SafePointer test inside the posted call.
        juce::MessageManager::callAsync ([safe, load, whole, success]
        {
            if (safe == nullptr)
                return;
            // A whole load refreshes the page even after a failure, so that it shows whatever the
            // project now holds. Only success, in either direction, moves the saved baseline.
            if (whole)
            {
                if (load)
                    safe->refreshFromProject();
                if (success)
                    safe->markSaved();
            }
            else if (load)
            {
                // A partial load rebinds the matrix and the editor but leaves the baseline alone,
                // since the rest of the project may still hold unsaved edits. A partial send
                // changes nothing on the page.
                safe->matrix.refresh();
                safe->currentTrack = safe->matrix.getSelectedTrack();
                safe->currentPattern = safe->matrix.getSelectedPattern();
                safe->showEditorFor (safe->currentTrack);
            }
        });
    };
    impl.startSequencerTransfer (std::move (transfer), title);
}

void FennickSequencer::transferProject (bool load)
{
    // getSelectedItemIndex gives -1 when nothing is selected, which would become 255 as a Byte;
    // jmax turns it into 0. The index is stored before the sync is built from the project.
    project.index = (Byte) juce::jmax (0, projectBox.getSelectedItemIndex());
    const auto direction = load ? FennickSeqSync::read : FennickSeqSync::write;
    // Without a sender nothing is started and no message appears.
    if (auto* sender = impl.getSender())
        startTransfer (std::make_unique<FennickSeqSync> (*sender, project, direction), FennickSeqSync::projectTitle (direction), load, true);
}

void FennickSequencer::transferTrack (int track, bool load)
{
    const auto direction = load ? FennickSeqSync::read : FennickSeqSync::write;
    if (auto* sender = impl.getSender())
        startTransfer (FennickSeqSync::forTrack (*sender, project, track, direction), FennickSeqSync::trackTitle (track, direction), load, false);
}

void FennickSequencer::transferPattern (int track, int pattern, bool load)
{
    const auto direction = load ? FennickSeqSync::read : FennickSeqSync::write;
    if (auto* sender = impl.getSender())
        startTransfer (FennickSeqSync::forPattern (*sender, project, track, pattern, direction),
                       FennickSeqSync::patternTitle (track, pattern, direction), load, false);
}

// Brings the page in line with a project whose contents were replaced. Values are clamped for
// display only: a bpm of 300 shows as 240 while the project keeps 300. Notifications are off
// because sliderValueChanged would otherwise write the clamped value back and alter the
// fingerprint.
void FennickSequencer::refreshFromProject()
{
    bpmSlider.setValue (juce::jlimit (30, 240, (int) project.bpm), juce::dontSendNotification);
    swingSlider.setValue (juce::jlimit (50, 75, (int) project.swing), juce::dontSendNotification);
    projectBox.setSelectedItemIndex (juce::jlimit (0, 15, (int) project.index), juce::dontSendNotification);
    matrix.setProject (&project);
    arranger.setProject (&project);
    // The matrix may hold a different selection after setProject, so it is read again before the
    // editor is bound.
    currentTrack = matrix.getSelectedTrack();
    currentPattern = matrix.getSelectedPattern();
    showEditorFor (currentTrack);
    matrix.repaintCells();
    repaint();
}

void FennickSequencer::confirmDiscardChanges (const juce::String& action, std::function<void()> then)
{
    if (! hasUnsavedChanges())
    {
        then();
        return;
    }
    // The answer arrives after this method has returned, so the callback holds its own copy of
    // then and runs it only if the page still exists.
    juce::Component::SafePointer<FennickSequencer> safe (this);
    DialogLayer::get().showOkCancelBoxAsync (DialogLayer::Icon::warning, TRANS ("Unsaved changes"),
                                             TRANS ("This project has been edited since it was last loaded, saved or exported. ")
                                                 + TRANS (action) + TRANS (" will discard those changes."),
                                             TRANS ("Discard and continue"), TRANS ("Cancel"), this,
                                             [safe, then] (bool ok)
                                             {
                                                 if (ok && safe != nullptr)
                                                     then();
                                             });
}

void FennickSequencer::exportProject()
{
    // The stored index is zero-based and the suggested file name one-based: index 2 suggests
    // "Fennick_Project3" plus the extension.
    project.index = (Byte) juce::jmax (0, projectBox.getSelectedItemIndex());
    const auto start = ChooserStart::atFile (juce::File::getCurrentWorkingDirectory().getChildFile ("Fennick_Project" + juce::String (project.index + 1) + projectFileExtension));
    // No file once this page went while the chooser was open (another firmware rebuilds it).
    const auto chosen = DialogLayer::get().chooseFileToSaveFor (*this, TRANS ("Choose where to export the sequencer project ..."),
                                                                start, "*.fenseq");
    if (! chosen)
        return;

    // Answered only while this page exists; the page's project as it is then is written.
    saveUnderExtension (*chosen, projectFileExtension, TRANS ("Export project"), this, [this] (std::optional<juce::File> file)
    {
        if (! file)
            return;
        // The baseline moves only after a successful write, so a failed export still counts as
        // unsaved.
        if (writeProjectFile (project, *file))
            markSaved();
        else
            DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, TRANS ("Export failed"),
                                                    TRANS ("Could not write ") + file->getFullPathName(), "OK", nullptr);
    });
}

void FennickSequencer::importProject()
{
    juce::Component::SafePointer<FennickSequencer> safe (this);
    // The question about unsaved edits comes before the file chooser. The lambda may run at once
    // or after the dialog, so it uses the SafePointer and not this.
    confirmDiscardChanges ("Importing", [safe]
    {
        if (safe == nullptr)
            return;
        // No file once this page went while the chooser was open.
        const auto chosen = DialogLayer::get().chooseFileToOpenFor (*safe, TRANS ("Choose a sequencer project to import ..."),
                                                                    ChooserStart::inFolder (juce::File::getCurrentWorkingDirectory()), "*.fenseq");
        if (! chosen)
            return;
        if (readProjectFile (safe->project, *chosen))
        {
            // Controls are rebound first and the baseline taken afterwards, so the imported state
            // is what later edits are compared with.
            safe->refreshFromProject();
            safe->markSaved();
        }
        else
        {
            DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, TRANS ("Import failed"),
                                                    TRANS ("This file is not a valid Fennick sequencer project."), "OK", nullptr);
        }
    });
}

//==============================================================================
void FennickSequencer::comboBoxChanged (juce::ComboBox* box)
{
    // The project number is not part of the fingerprint, so choosing another one does not count as
    // an unsaved change.
    if (box == &projectBox)
        project.index = (Byte) juce::jmax (0, projectBox.getSelectedItemIndex());
}

void FennickSequencer::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &bpmSlider)
        project.bpm = (juce::uint16) (int) bpmSlider.getValue();
    else if (slider == &swingSlider)
        project.swing = (Byte) (int) swingSlider.getValue();
}

void FennickSequencer::buttonClicked (juce::Button* b)
{
    if (b == &songModeButton)       toggleSongMode();
    else if (b == &popOutButton)    setPoppedOut (! poppedOut);
    else if (b == &loadButton)      transferProject (true);
    else if (b == &saveButton)      transferProject (false);
    else if (b == &importButton)    importProject();
    else if (b == &exportButton)    exportProject();
}

//==============================================================================
void FennickSequencer::layoutInspector()
{
    // The inspector's height depends on its width. If it is too tall, the scroll bar takes some
    // width, which may make it taller still, so it is measured again. With a viewport of 308 by
    // 226, a preferred height of 400 and a bar 8 wide, the second measurement uses 300. A short
    // inspector is stretched to fill the viewport.
    const int h = inspectorViewport.getHeight();
    int w = inspectorViewport.getWidth();
    if (w <= 0 || h <= 0)
        return;
    int preferred = inspector.getPreferredHeight (w);
    if (preferred > h)
    {
        w -= inspectorViewport.getScrollBarThickness();
        preferred = inspector.getPreferredHeight (w);
    }
    inspector.setSize (w, juce::jmax (h, preferred));
}

// Cuts the page into areas that paint reuses for its panels. At 1100 by 760 the content is 1084 by
// 744; below the bar and its gap 696 remain, giving a matrix 428 high and an editor section of 756
// by 260, whose editorArea is 744 by 218.
void FennickSequencer::resized()
{
    auto content = getLocalBounds().reduced (8);
    topBarArea = content.removeFromTop (40);
    content.removeFromTop (8);
    // The arranger gets the whole space before it is divided, because it replaces the matrix,
    // editor and inspector in song mode.
    arranger.setBounds (content);

    auto lower = content.removeFromBottom (260);
    matrixArea = content.withTrimmedBottom (8);
    inspectorSection = lower.removeFromRight (320);
    editorSection = lower.withTrimmedRight (8);

    auto editorInner = editorSection.reduced (6);
    editorTitleArea = editorInner.removeFromTop (26);
    editorInner.removeFromTop (4);
    editorArea = editorInner;
    // removeFromRight also shortens editorTitleArea, so the title painted there ends before the
    // button.
    popOutButton.setBounds (editorTitleArea.removeFromRight (80).withSizeKeepingCentre (80, 22));

    if (currentEditor != nullptr && ! poppedOut)
        currentEditor->setBounds (editorArea);

    inspectorViewport.setBounds (inspectorSection.reduced (6).withTrimmedTop (22));
    // Needs the viewport bounds set just above, as it reads the viewport's width and height.
    layoutInspector();
    matrix.setBounds (matrixArea);

    auto inner = topBarArea.reduced (8, 7);
    // Each slot consumes width from the left of the bar. Slots without a control leave gaps and
    // room for the labels, such as the 40 before the tempo slider. The left group takes 542 in
    // total and the right one 280, so an inner bar narrower than 822 squeezes the last buttons.
    const auto slot = [&inner] (int width, juce::Component* control, int w, int h)
    {
        auto s = inner.removeFromLeft (width);
        if (control != nullptr)
            control->setBounds (s.withSizeKeepingCentre (w, h));
    };
    slot (56, nullptr, 0, 0);
    slot (70, &projectBox, 70, 24);
    slot (16, nullptr, 0, 0);
    slot (40, nullptr, 0, 0);
    slot (96, &bpmSlider, 96, 24);
    slot (16, nullptr, 0, 0);
    slot (48, nullptr, 0, 0);
    slot (96, &swingSlider, 96, 24);
    slot (20, nullptr, 0, 0);
    slot (84, &songModeButton, 84, 26);
    // Filled from the right edge inwards, so the buttons read Load, Save, Import, Export from left
    // to right.
    for (auto* b : { &exportButton, &importButton, &saveButton, &loadButton })
    {
        b->setBounds (inner.removeFromRight (64).withSizeKeepingCentre (64, 26));
        inner.removeFromRight (6);
    }
}

void FennickSequencer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff222020));
    g.setColour (juce::Colour (0xff2a2828));
    g.fillRect (topBarArea);
    g.setColour (juce::Colour (0xff3d3b3c));
    g.fillRect (topBarArea.getX(), topBarArea.getBottom() - 1, topBarArea.getWidth(), 1);
    // The panels below belong to pattern mode; in song mode the arranger occupies their space.
    if (songMode)
        return;

    // Leaves its border colour set on the graphics context, so text drawn after a panel has to
    // choose its own colour.
    const auto panel = [&g] (juce::Rectangle<int> area)
    {
        g.setColour (juce::Colour (0xff2a2828));
        g.fillRoundedRectangle (area.toFloat(), 6.0f);
        g.setColour (juce::Colour (0xff3d3b3c));
        g.drawRoundedRectangle (area.toFloat(), 6.0f, 1.0f);
    };
    if (! editorSection.isEmpty())
        panel (editorSection);
    if (! editorTitleArea.isEmpty())
    {
        g.setFont (juce::Font (13.0f, juce::Font::bold));
        g.setColour (juce::Colour (0xffe8e6e6));
        g.drawText ("EDITOR   " + getEditorTitle(), editorTitleArea.withTrimmedLeft (10).withTrimmedRight (100),
                    juce::Justification::centredLeft, true);
    }
    // While the editor is in its window, its empty place in the page carries this hint.
    if (poppedOut && ! editorArea.isEmpty())
    {
        g.setColour (juce::Colour (0xff9a9898));
        g.setFont (juce::Font (12.0f));
        g.drawText ("Editing in pop-out window - click Dock to bring it back", editorArea, juce::Justification::centred);
    }
    if (! inspectorSection.isEmpty())
    {
        panel (inspectorSection);
        g.setFont (juce::Font (13.0f, juce::Font::bold));
        g.setColour (juce::Colour (0xffe8e6e6));
        g.drawText ("INSPECTOR   " + (currentTrack == drumTrackNumber ? juce::String ("Drum") : "Track " + juce::String (currentTrack + 1)),
                    inspectorSection.withTrimmedLeft (10).withTrimmedTop (10).withWidth (juce::jmax (0, inspectorSection.getWidth() - 20)).withHeight (18),
                    juce::Justification::topLeft, true);
    }
}

} // namespace Lumenstation
