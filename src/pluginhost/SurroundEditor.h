#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Lumenstation::PluginHost
{

/** One button per channel of the processor's output layout, coloured by signal activity;
    pressing one plays the test tone on that channel. */
class SurroundEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit SurroundEditor (juce::AudioProcessor&);
    ~SurroundEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    /** Rebuilds the buttons when the output layout differs from the one shown, then colours them. */
    void rebuildChannels();

    int getNumChannelTiles() const noexcept { return channelTiles.size(); }
    juce::TextButton* getChannelTile (int index) const noexcept { return channelTiles[index]; }
    juce::Label& getTitleLabel() noexcept { return layoutTitle; }
    juce::Label& getNoChannelsLabel() noexcept { return noChannelsLabel; }

private:
    void colourTile (int index, bool active);

    juce::AudioChannelSet shownLayout;
    juce::Label noChannelsLabel { "noChannelsLabel", "Input disabled" };
    juce::Label layoutTitle { "LayoutTitleLabel" };
    juce::OwnedArray<juce::TextButton> channelTiles;
    juce::Array<bool> shownActivity;
    bool wasSuspended = false;
};

} // namespace Lumenstation::PluginHost
