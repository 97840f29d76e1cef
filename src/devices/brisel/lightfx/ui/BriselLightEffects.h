#pragma once

#include "ChainEditor.h"
#include "EditorButtons.h"
#include "TrackList.h"
#include "devices/brisel/lightfx/engine/LightProject.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace Lumenstation
{

class AppEnvironment;
class Device;

/** The Brisel's light-effect page. It owns one light-effect project for as long as it exists:
    a tool row with Import, Export, the tempo and the four macros above the area of the selected
    track's chain. The device's pad presses and releases enter the project here while the page is
    on the editor; the project's scheduler streams the result to the device's LEDs.

    Message thread only. */
class BriselLightEffects : public juce::Component
{
public:
    /** sender and device may be null; without a clock the project runs on the message thread's
        timer. */
    BriselLightEffects (AppEnvironment* sender, Device* device, std::unique_ptr<Brisel::LightClock> clock = nullptr);
    /** A page that takes over a light effect that outlived its earlier page (see releaseProject);
        a null effect gives a fresh one. */
    BriselLightEffects (AppEnvironment* sender, Device* device, std::unique_ptr<Brisel::Project> effect);
    ~BriselLightEffects() override;

    /** Hands the light effect, its timed work stopped, to whoever outlives this page (a device
        implementation replaced on a reconnect); the page drops every view of it and is left
        with an empty effect. */
    std::unique_ptr<Brisel::Project> releaseProject();

    /** A note or controller message of the device becomes pad input while the page is shown. */
    void handleDeviceMidi (const juce::MidiMessage& message);
    /** One press or release fed into every enabled track. */
    void handlePadInput (int pad, bool on, int velocity);

    Brisel::Project& getProject() noexcept { return *project; }
    Brisel::Track* selectedTrack() const;
    Brisel::Chain* selectedChain() const;

    /** Track edits; each rebuilds the track strip and the chain row. */
    void addNewTrack();
    void deleteTrack (int index);
    void insertTrack (int index, const juce::var& value);
    /** A track menu result by item text; unknown texts and indexes outside the tracks do
        nothing. */
    void handleTrackMenu (int index, const juce::String& item);

    /** Operation edits on the selected chain. */
    void addDevice (int index, const juce::String& displayName);
    void removeDevice (int index);
    /** An operation-menu result of control index on the selected chain: Copy, Mute, Unmute and
        Export at once, the structural items posted, because they rebuild the row whose control
        reported the item. Indexes outside the chain and unknown texts do nothing. */
    void handleDeviceMenu (int index, const juce::String& item);

    /** Rebuilds the row of the selected chain after any change of its structure. */
    void refreshChainView();
    void layoutChainArea();
    void layoutTrackList();

    /** On the device editor: added to a parent and visible. */
    bool isOnEditor() const;

    void parentHierarchyChanged() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    static constexpr juce::uint32 accentColour = Brisel::editorAccent;
    static constexpr juce::uint32 labelColour = 0xFFBDBDBD;
    static constexpr juce::uint32 backgroundColour = 0xFF605E5F;
    static constexpr juce::uint32 chainAreaColour = 0xFF505050;

    AppEnvironment* const sender;
    Device* const device;
    // Declared before the controls, so it is deleted after every control that could show one
    // of its operations.
    std::unique_ptr<Brisel::Project> project;
    int selectedTrackIndex = 0;
    juce::Rectangle<int> chainArea;
    /** The JSON form of the copied track, so every paste builds a fresh track. */
    juce::var trackClipboard;

    juce::TextButton importButton { "Import" }, exportButton { "Export" };
    juce::Slider bpmSlider;
    juce::Label bpmLabel { {}, "BPM" };
    std::array<juce::Slider, 4> macroSliders;
    std::array<juce::Label, 4> macroLabels;
    BriselTrackListContent trackList;
    juce::Viewport trackViewport;
    Brisel::PlusButton addDeviceButton;
    Brisel::ChainContent chainContent;
    juce::Viewport chainViewport;

private:
    struct TakeOver {};
    BriselLightEffects (AppEnvironment* sender, Device* device, std::unique_ptr<Brisel::Project> effect, TakeOver);

    void showProjectValues();
    void resetChains();
    void rebuildDeviceRow();
    void trackListChanged();
    void showAddDeviceMenu (juce::Component& target, int index);
    void handleDeviceMenuEdit (int index, const juce::String& item);
    /** Runs a structural edit after the current callback has returned, and only while the page
        exists: the edit rebuilds the component whose callback asked for it. */
    void post (std::function<void (BriselLightEffects&)> edit);

    JUCE_DECLARE_WEAK_REFERENCEABLE (BriselLightEffects)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselLightEffects)
};

} // namespace Lumenstation
