#pragma once

#include "EditorButtons.h"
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
    ~BriselLightEffects() override;

    /** A note or controller message of the device becomes pad input while the page is shown. */
    void handleDeviceMidi (const juce::MidiMessage& message);
    /** One press or release fed into every enabled track. */
    void handlePadInput (int pad, bool on, int velocity);

    Brisel::Project& getProject() noexcept { return *project; }
    Brisel::Track* selectedTrack() const;
    Brisel::Chain* selectedChain() const;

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

    juce::TextButton importButton { "Import" }, exportButton { "Export" };
    juce::Slider bpmSlider;
    juce::Label bpmLabel { {}, "BPM" };
    std::array<juce::Slider, 4> macroSliders;
    std::array<juce::Label, 4> macroLabels;
    juce::Viewport trackViewport;
    Brisel::PlusButton addDeviceButton;
    juce::Viewport chainViewport;

private:
    void showProjectValues();
    void refreshChainView();
    void resetChains();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselLightEffects)
};

} // namespace Lumenstation
