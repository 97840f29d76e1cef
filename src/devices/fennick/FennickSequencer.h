#pragma once

#include "FennickDrumEditor.h"
#include "FennickInspector.h"
#include "FennickPatternEditors.h"
#include "FennickPatternMatrix.h"
#include "FennickSeqSync.h"
#include "FennickSongArranger.h"

namespace Lumenstation
{

class FennickDeviceImpl;

/** The pop-out window of the pattern editor; its close button calls onClose. */
class FennickEditorWindow : public juce::DocumentWindow
{
public:
    explicit FennickEditorWindow (const juce::String& name);
    std::function<void()> onClose;
    void closeButtonPressed() override { if (onClose) onClose(); }
};

/** The Fennick's sequencer page: project number, tempo and swing, the pattern/song switch, whole
    project transfers and the project file; in pattern mode the pattern matrix, the editor of the
    chosen pattern and the inspector of its track, in song mode the song arranger. Every edit
    changes only the project in memory (the implementation's); transfers go through the
    implementation's sequencer sync. */
class FennickSequencer : public juce::Component,
                         private juce::ComboBox::Listener,
                         private juce::Slider::Listener,
                         private juce::Button::Listener,
                         private juce::Timer
{
public:
    explicit FennickSequencer (FennickDeviceImpl& implementation);
    ~FennickSequencer() override;

    void showEditorFor (int track);
    void setPoppedOut (bool out);
    void toggleSongMode();
    void transferProject (bool load);
    void transferTrack (int track, bool load);
    void transferPattern (int track, int pattern, bool load);
    void refreshFromProject();
    /** Runs then() at once when the project is unchanged, or after the user agreed to discard
        the edits. */
    void confirmDiscardChanges (const juce::String& action, std::function<void()> then);
    juce::String getEditorTitle() const;
    juce::uint64 computeFingerprint() const;
    bool hasUnsavedChanges() const                       { return computeFingerprint() != savedFingerprint; }
    juce::uint64 markSaved()                             { return savedFingerprint = computeFingerprint(); }
    void exportProject();
    void importProject();

    Fennick::ProjectData& getProject() noexcept          { return project; }
    FennickPatternMatrix& getMatrix() noexcept           { return matrix; }
    FennickSongArranger& getArranger() noexcept          { return arranger; }
    FennickInspector& getInspector() noexcept            { return inspector; }
    FennickTrackEditor& getTrackEditor() noexcept        { return trackEditor; }
    FennickDrumEditor& getDrumEditor() noexcept          { return drumEditor; }
    juce::Component* getCurrentEditor() const noexcept   { return currentEditor; }
    juce::ComboBox& getProjectBox() noexcept             { return projectBox; }
    juce::Slider& getBpmSlider() noexcept                { return bpmSlider; }
    juce::Slider& getSwingSlider() noexcept              { return swingSlider; }
    juce::Button& getButton (const juce::String& name);
    juce::Viewport& getInspectorViewport() noexcept      { return inspectorViewport; }
    bool isSongMode() const noexcept                     { return songMode; }
    bool isPoppedOut() const noexcept                    { return poppedOut; }
    int getCurrentTrack() const noexcept                 { return currentTrack; }
    int getCurrentPattern() const noexcept               { return currentPattern; }
    juce::Rectangle<int> getEditorSection() const noexcept   { return editorSection; }
    juce::Rectangle<int> getInspectorSection() const noexcept { return inspectorSection; }
    juce::Rectangle<int> getMatrixArea() const noexcept  { return matrixArea; }
    juce::Rectangle<int> getEditorArea() const noexcept  { return editorArea; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void timerCallback() override                        { matrix.repaintSelectedCell(); }
    void parentHierarchyChanged() override               { updateCellRefresh(); }
    void visibilityChanged() override                    { updateCellRefresh(); }
    /** The selected cell's preview follows the editor 15 times a second while the page is on
        screen; a page that is not shown wakes nothing (it is repainted whole when shown). */
    void updateCellRefresh();
    void layoutInspector();
    void startTransfer (std::unique_ptr<FennickSeqSync>, const juce::String& title, bool load, bool whole);

    FennickDeviceImpl& impl;
    Fennick::ProjectData& project;
    juce::Label projectLabel { {}, "Project" }, bpmLabel { {}, "BPM" }, swingLabel { {}, "Swing" };
    juce::ComboBox projectBox { "Project_ComboBox" };
    juce::Slider bpmSlider { "BPM_Slider" }, swingSlider { "Swing_Slider" };
    juce::TextButton songModeButton { "SongMode" };
    juce::TextButton loadButton { "Load" }, saveButton { "Save" }, importButton { "Import" }, exportButton { "Export" };
    FennickPatternMatrix matrix;
    FennickSongArranger arranger;
    bool songMode = false;
    juce::Rectangle<int> topBarArea, matrixArea, editorSection, editorTitleArea, editorArea, inspectorSection;
    int currentTrack = 0, currentPattern = 0;
    FennickInspector inspector;
    juce::Viewport inspectorViewport;
    FennickTrackEditor trackEditor;
    FennickDrumEditor drumEditor;
    juce::Component* currentEditor = nullptr;
    bool poppedOut = false;
    juce::TextButton popOutButton { "PopOut" };
    std::unique_ptr<FennickEditorWindow> editorWindow;
    juce::uint64 savedFingerprint = 0;
};

} // namespace Lumenstation
