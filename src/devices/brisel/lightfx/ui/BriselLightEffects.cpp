#include "BriselLightEffects.h"

#include "devices/brisel/BriselProtocol.h"
#include "devices/brisel/lightfx/engine/LightEffectFiles.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"

namespace Lumenstation
{

namespace
{
    void styleLabel (juce::Label& label)
    {
        label.setColour (juce::Label::textColourId, juce::Colour (BriselLightEffects::labelColour));
        label.setJustificationType (juce::Justification::centredRight);
    }

    void styleSlider (juce::Slider& slider, double lowest, double highest, int value, int textBoxWidth)
    {
        slider.setSliderStyle (juce::Slider::IncDecButtons);
        slider.setRange (lowest, highest, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, textBoxWidth, 22);
        slider.setTextBoxIsEditable (true);
    }
}

BriselLightEffects::BriselLightEffects (AppEnvironment* s, Device* d, std::unique_ptr<Brisel::LightClock> clock)
    : sender (s), device (d), project (std::make_unique<Brisel::Project> (s, std::move (clock)))
{
    project->addTrack ("Track 1");

    for (auto* button : { &importButton, &exportButton })
    {
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (accentColour));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (accentColour));
        addAndMakeVisible (*button);
    }
    importButton.onClick = [this]
    {
        if (Brisel::importLightEffect (*project))
        {
            selectedTrackIndex = 0;
            showProjectValues();
            refreshChainView();
        }
    };
    exportButton.onClick = [this] { Brisel::exportEffect (*project); };

    trackViewport.setScrollBarsShown (false, true);
    trackViewport.setScrollBarThickness (8);
    addAndMakeVisible (trackViewport);

    styleLabel (bpmLabel);
    addAndMakeVisible (bpmLabel);
    styleSlider (bpmSlider, 20.0, 999.0, project->params.bpm, 56);
    bpmSlider.onValueChange = [this] { project->params.bpm = juce::jlimit (20, 999, (int) bpmSlider.getValue()); };
    addAndMakeVisible (bpmSlider);

    for (size_t i = 0; i < 4; ++i)
    {
        macroLabels[i].setText ("Macro" + juce::String ((int) i + 1), juce::dontSendNotification);
        styleLabel (macroLabels[i]);
        addAndMakeVisible (macroLabels[i]);

        auto& slider = macroSliders[i];
        styleSlider (slider, 1.0, 100.0, project->params.macros[i], 44);
        slider.onValueChange = [this, i]
        {
            const int value = (int) macroSliders[i].getValue();
            if (value >= 1 && value <= 100)
                project->params.macros[i] = value;
        };
        addAndMakeVisible (slider);
    }

    addDeviceButton.thickness = 1.5f;
    addChildComponent (addDeviceButton);

    chainViewport.setScrollBarsShown (true, true);
    chainViewport.setScrollBarThickness (8);
    addChildComponent (chainViewport);

    selectedTrackIndex = 0;
    refreshChainView();
}

BriselLightEffects::~BriselLightEffects() = default;

Brisel::Track* BriselLightEffects::selectedTrack() const
{
    if (project == nullptr || ! juce::isPositiveAndBelow (selectedTrackIndex, (int) project->tracks.size()))
        return nullptr;
    return project->tracks[(size_t) selectedTrackIndex].get();
}

Brisel::Chain* BriselLightEffects::selectedChain() const
{
    auto* track = selectedTrack();
    return track != nullptr ? track->chain.get() : nullptr;
}

void BriselLightEffects::showProjectValues()
{
    bpmSlider.setValue (project->params.bpm, juce::dontSendNotification);
    for (size_t i = 0; i < 4; ++i)
        macroSliders[i].setValue (project->params.macros[i], juce::dontSendNotification);
}

void BriselLightEffects::refreshChainView()
{
    auto* chain = selectedChain();
    const bool empty = chain == nullptr || chain->devices.empty();
    addDeviceButton.setVisible (empty);
    chainViewport.setVisible (! empty);
}

bool BriselLightEffects::isOnEditor() const
{
    return getParentComponent() != nullptr && isVisible();
}

void BriselLightEffects::handleDeviceMidi (const juce::MidiMessage& message)
{
    if (isOnEditor() && project != nullptr)
        Brisel::handleDevicePadMessage (*project, message);
}

void BriselLightEffects::handlePadInput (int pad, bool on, int velocity)
{
    if (project != nullptr)
        project->handlePadInput (pad, on, velocity);
}

void BriselLightEffects::resetChains()
{
    if (project == nullptr)
        return;
    for (auto& track : project->tracks)
        track->chain->receive (Brisel::SignalList::makeReset());
}

void BriselLightEffects::parentHierarchyChanged()
{
    if (isOnEditor() && sender != nullptr && device != nullptr && device->getStatus() == DeviceStatus::DEVICE_READY)
    {
        sender->sendToMidiOutputs (makeBriselSysex (BriselCommand::programMode, 1, false), "Light FX: enter program mode");
        return;
    }
    resetChains();
}

void BriselLightEffects::resized()
{
    auto area = getLocalBounds().reduced (10);

    auto tools = area.removeFromTop (26);
    importButton.setBounds (tools.removeFromLeft (70));
    tools.removeFromLeft (6);
    exportButton.setBounds (tools.removeFromLeft (70));
    tools.removeFromLeft (16);
    bpmLabel.setBounds (tools.removeFromLeft (36));
    bpmSlider.setBounds (tools.removeFromLeft (96));
    tools.removeFromLeft (14);
    for (size_t i = 0; i < 4; ++i)
    {
        macroLabels[i].setBounds (tools.removeFromLeft (44));
        macroSliders[i].setBounds (tools.removeFromLeft (82));
        tools.removeFromLeft (8);
    }

    area.removeFromTop (8);
    trackViewport.setBounds (area.removeFromTop (34));
    chainArea = area;
    chainViewport.setBounds (chainArea.reduced (12));
    addDeviceButton.setBounds (chainArea.getX() + chainArea.getWidth() / 2 - 12,
                               chainArea.getY() + chainArea.getHeight() / 2 - 12, 24, 24);
}

void BriselLightEffects::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (backgroundColour));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    if (chainArea.getWidth() > 0 && chainArea.getHeight() > 0)
    {
        g.setColour (juce::Colour (chainAreaColour));
        g.fillRoundedRectangle (chainArea.toFloat(), 10.0f);
    }
}

} // namespace Lumenstation
