#pragma once

#include "BriselControllerLayout.h"
#include "BriselCustomSync.h"
#include "BriselDataAdapter.h"
#include "BriselDeviceSideView.h"
#include "BriselPlaceHolderView.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <functional>
#include <memory>

namespace Lumenstation
{

class AppEnvironment;
class Device;

/** The custom-mode page of the pad controller: a drawing of the controller (8 mode buttons above
    an 8 x 8 pad grid, 8 function buttons to its right) on which the user builds a pad layout, a
    toolbar with the preset choice, Reset, Import, Export and the all-pads on colour, a side panel
    with the selected element's settings, and the global settings box that uploads the layout into
    one of the device's user slots. The page owns the layout (an adapter) and keeps a drawing copy
    of it in its entries. Message thread only. */
class BriselCustomMode : public juce::Component,
                         public juce::DragAndDropContainer,
                         public juce::DragAndDropTarget
{
public:
    /** The page's drawing record of one pad or button. */
    struct PadEntry
    {
        juce::Rectangle<int> bounds;
        juce::uint32 colour = 0xFF333333;
        bool enabled = false;
        int type = 0;
    };

    static constexpr int firstModeButtonIndex = 64, firstFunctionButtonIndex = 72;
    static constexpr float aspectRatio = BriselControllerLayout::aspectRatio;

    //==============================================================================
    class Toolbar : public juce::Component
    {
    public:
        class PadToolButton : public juce::Component, public juce::SettableTooltipClient
        {
        public:
            PadToolButton (const juce::String& text, const juce::String& typeId);
            void mouseDrag (const juce::MouseEvent&) override;
            void paint (juce::Graphics&) override;

            const juce::String toolTipText, typeId;
        };

        class ColorButton : public juce::Button
        {
        public:
            ColorButton() : juce::Button ("") {}
            void paintButton (juce::Graphics&, bool highlighted, bool down) override;

            juce::uint32 buttonColour = 0xFF00FF00;
        };

        Toolbar();

        std::function<void (int)> onPresetSelected;
        std::function<void()> onReset, onImport, onExport, onColourClicked;

        /** Selects a preset index (0-8) without calling onPresetSelected. */
        void setPresetIndex (int index);

        void paint (juce::Graphics&) override;
        void resized() override;

        juce::ComboBox presetSelector { "PresetSelector" };
        juce::TextButton resetButton { "Reset" }, importButton { "Import" }, exportButton { "Export" };
        juce::OwnedArray<PadToolButton> toolButtons;
        juce::Label onColourLabel { "OnColour", "On Colour" };
        ColorButton colourButton;
        std::array<juce::Rectangle<int>, 4> separators;
    };

    //==============================================================================
    class PadSettingsPanel : public juce::Component
    {
    public:
        PadSettingsPanel();

        std::function<void (int)> onBrightnessChanged;

        /** Shows a view, taking ownership of it; the previous view is deleted. */
        void showView (BriselDeviceSideView* view);
        /** Shows the placeholder again; the previous view is deleted. */
        void showPlaceHolder();

        BriselDeviceSideView* getCurrentView() const noexcept { return currentView; }
        BriselPlaceHolderView& getPlaceHolder() noexcept { return placeholder; }
        juce::Viewport& getViewport() noexcept { return viewport; }

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        juce::Viewport viewport;
        BriselPlaceHolderView placeholder;
        BriselDeviceSideView* currentView = nullptr;
    };

    //==============================================================================
    class GlobalSettings : public juce::Component
    {
    public:
        GlobalSettings();

        void paint (juce::Graphics&) override;
        void resized() override;

        juce::Label userModeLabel { "User Mode", "User Mode" };
        juce::ComboBox userModeSelector { "UserModeSelector" };
        juce::Label channelLabel { "Channel", "Channel" };
        juce::ComboBox channelSelector { "ChannelSelector" };
        juce::TextButton saveButton { "Save" };
    };

    //==============================================================================
    BriselCustomMode (AppEnvironment* sender, Device* device);
    ~BriselCustomMode() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    /** Enabled mode button (64-71), function button (72-79) or enabled non-empty pad under the
        point; -1 for nothing. */
    int getButtonIndexAt (juce::Point<int> point) const;
    /** The first pad whose bounds hold the point, whatever its type; -1 for none. */
    int getPadIndexAt (juce::Point<int> point) const;

    void refreshFromAdapter();
    void updateHoverPad (juce::Point<int> point);
    void showPadSettings (int pad);
    /** Loads preset 0-8 with its default layout; other indexes do nothing. */
    void switchPreset (int index);
    /** What the preset selector does: asks first when there are unsaved changes. */
    void presetSelected (int index);
    /** Rewrites the preset's default layout into the adapter without asking. */
    void resetPreset();
    /** Asks for a file and writes the preset to it, under the preset extension. then, when
        given, gets whether the preset was written (false after a cancel or a failure), and only
        while this page exists: an existing file that the extension named is asked about first,
        so the outcome may come later, from the message loop. */
    void exportPreset (std::function<void (bool written)> then = nullptr);
    bool importPreset();
    bool exportPresetFile (const juce::File& file);
    bool importPresetFile (const juce::File& file);
    /** The on colour of every pad from a 7-bit colour code (3 bits red, 2 green, 2 blue). */
    void setAllPadsColourCode (int code);
    static juce::uint32 colourFromCode (int code);
    /** Opens the modal colour selector whose code becomes the all-pads on colour. */
    void openColourSelector();
    /** Uploads the layout to the slot and channel of the global settings. */
    void saveToDevice();
    void sendBrightness (int value);

    //==============================================================================
    /** Semitone offsets of the 16 scales of a scale keyboard; a 0 after the first position marks
        a pad the scale leaves out. */
    static const std::array<std::array<int, 8>, 16> scaleIntervals;

    /** Clears the element on a pad once per drop (see beginClearing). */
    void clearElementAt (int pad);
    /** Starts a fresh clearing state: every element is cleared at most once until the next call. */
    void beginClearing();

    /** Element callbacks of the settings views: spread an edited record over the element. */
    void applySinglePad (int pad, Brisel::PadData* record);
    void applyRowElement (int pad, Brisel::PadData* record);
    void applyColumnElement (int pad, Brisel::PadData* record);
    void applyGridElement (int anchor, Brisel::PadData* record);
    void fillScaleKeyboardPads (int anchor, const Brisel::PadData& primary, const Brisel::PadData& settings, const Brisel::PadData* record);
    void fillChromaticKeyboardPads (int anchor, const Brisel::PadData& primary, const Brisel::PadData& settings, const Brisel::PadData* record);

    /** The anchor an element on the pad belongs to, kept inside the grid whatever a file held:
        chromatic keyboards start on rows 0-6, drum grids on rows and columns 0-4, scale
        keyboards on the row's first pad; other pads are their own anchor. */
    int elementAnchor (int pad) const;

    //==============================================================================
    BriselDataAdapter* getAdapter() const noexcept { return adapter.get(); }
    BriselCustomSync& getCustomSync() noexcept { return customSync; }
    /** The device whose status decides whether leaving program mode is sent. */
    void setDevice (Device* newDevice) noexcept { device = newDevice; }
    const PadEntry& getPadEntry (int pad) const { return padEntries[(size_t) juce::jlimit (0, 63, pad)]; }
    const PadEntry& getButtonEntry (int button) const { return buttonEntries[(size_t) juce::jlimit (0, 15, button)]; }
    juce::Rectangle<int> getDeviceArea() const noexcept { return deviceArea; }
    int getCurrentPreset() const noexcept { return currentPreset; }
    bool hasUnsavedChanges() const noexcept { return unsavedChanges; }
    void setUnsavedChanges (bool changed) noexcept { unsavedChanges = changed; }
    int getSelectedPad() const noexcept { return selectedPad; }
    int getHoverIndex() const noexcept { return hoverIndex; }
    Toolbar& getToolbar() noexcept { return toolbar; }
    PadSettingsPanel& getPadSettingsPanel() noexcept { return padSettingsPanel; }
    GlobalSettings& getGlobalSettings() noexcept { return globalSettings; }

private:
    void layoutController();
    void paintEntry (juce::Graphics&, const PadEntry&, int index);
    bool padHasGroupOutline (int pad) const;
    void outlineUnion (juce::Graphics&, const std::vector<int>& pads, juce::uint32 colour);
    void outlineElements (juce::Graphics&);
    void deselect();
    void clearPad (int pad);
    void syncEntry (int pad);
    void finishEdit();
    void applyLineElement (int pad, Brisel::PadData* record, bool column);
    bool dropNewElement (const juce::String& typeId, int target, int& selected);
    bool moveElement (int source, int target, int& selected);
    void resetFeedback();
    void setFeedback (std::array<int, 8> values);
    std::array<int, 8> feedbackFor (const juce::String& description, int target) const;

    std::array<bool, 8> clearedColumns {}, clearedRows {};
    std::array<bool, 64> clearedAnchors {};
    juce::Point<int> dragStart;

    AppEnvironment* sender;
    Device* device;
    std::unique_ptr<BriselDataAdapter> adapter;
    BriselCustomSync customSync;
    std::array<PadEntry, 16> buttonEntries {};
    std::array<PadEntry, 64> padEntries {};

public:
    int hoverIndex = -1, selectedPad = -1;
    int dropTargetPad = -1, highlightColumn = -1, conflictColumn = -1, highlightRow = -1,
        conflictRow = -1, gridHighlight = -1, chromaticHighlight = -1, scaleHighlight = -1;

private:
    juce::Rectangle<int> deviceArea;
    bool unsavedChanges = false;
    int currentPreset = 0;
    Toolbar toolbar;
    PadSettingsPanel padSettingsPanel;
    GlobalSettings globalSettings;
    /** The tooltip window polls the mouse about eight times a second, so it exists only
        while the page is on screen. */
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    void updateTooltipWindow();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselCustomMode)
};

} // namespace Lumenstation
