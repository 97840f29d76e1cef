/*
 * Shows a processor's output channels as a row of buttons and polls their activity every 500 ms.
 * The timer looks for a new layout only when the suspended state flips; otherwise it recolours
 * just the tiles whose state differs from shownActivity. Clicks and activity go through
 * ChannelClickListener, so a processor without that interface gets tiles that do nothing when
 * pressed.
 */
#include "SurroundEditor.h"
#include "ChannelClickListener.h"

namespace Lumenstation::PluginHost
{

SurroundEditor::SurroundEditor (juce::AudioProcessor& processor) : juce::AudioProcessorEditor (processor)
{
    layoutTitle.setJustificationType (juce::Justification::centred);
    layoutTitle.setText (processor.getBus (false, 0) != nullptr
                             ? processor.getBus (false, 0)->getCurrentLayout().getDescription()
                             : juce::String ("Unknown"),
                         juce::dontSendNotification);
    addAndMakeVisible (noChannelsLabel);
    addAndMakeVisible (layoutTitle);
    setSize (600, 100);

    // Set to the opposite of the real state so that the first timerCallback sees a change and
    // builds the tiles at once.
    wasSuspended = ! processor.isSuspended();
    timerCallback();
    startTimer (500);
}

SurroundEditor::~SurroundEditor() = default;

void SurroundEditor::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void SurroundEditor::resized()
{
    auto r = getLocalBounds();
    layoutTitle.setBounds (r.removeFromBottom (16));
    noChannelsLabel.setBounds (r);

    // The constructor's setSize gets here before there are tiles, and the division below needs at
    // least one.
    if (channelTiles.isEmpty())
        return;

    // Integer division: 600 pixels over 7 tiles gives 85 each and leaves 5 unused at the right.
    const auto width = r.getWidth() / channelTiles.size();
    for (auto* tile : channelTiles)
        tile->setBounds (r.removeFromLeft (juce::jmin (r.getWidth(), width)));
}

void SurroundEditor::colourTile (int index, bool active)
{
    shownActivity.set (index, active);

    if (auto* tile = channelTiles[index])
    {
        tile->setColour (juce::TextButton::buttonColourId,
                         getLookAndFeel().findColour (active ? juce::Slider::thumbColourId : juce::Slider::trackColourId));
        tile->repaint();
    }
}

void SurroundEditor::rebuildChannels()
{
    auto* bus = processor.getBus (false, 0);
    const auto layout = bus != nullptr ? bus->getCurrentLayout() : juce::AudioChannelSet();

    // shownLayout starts out disabled, so a processor without output channels skips this block at
    // first and keeps the label the constructor made visible.
    if (layout != shownLayout)
    {
        shownLayout = layout;
        layoutTitle.setText (layout.getDescription(), juce::dontSendNotification);
        channelTiles.clear();
        shownActivity.clearQuick();
        shownActivity.insertMultiple (0, false, layout.size());

        if (layout.isDisabled())
        {
            noChannelsLabel.setVisible (true);
        }
        else
        {
            for (int i = 0; i < layout.size(); ++i)
            {
                const auto name = juce::AudioChannelSet::getAbbreviatedChannelTypeName (layout.getTypeOfChannel (i));
                auto* tile = channelTiles.add (new juce::TextButton (name, name));
                tile->onClick = [this, tile]
                {
                    // The index is looked up at the click; the tile pointer stays valid because
                    // the tile owns this callback.
                    if (auto* listener = dynamic_cast<ChannelClickListener*> (&processor))
                        listener->channelButtonPressed (channelTiles.indexOf (tile));
                };
                addAndMakeVisible (tile);
            }

            noChannelsLabel.setVisible (false);
            resized();
        }
    }

    // Colours every tile, because new buttons have no activity colour yet and the timer would pass
    // over the inactive ones.
    if (auto* listener = dynamic_cast<ChannelClickListener*> (&processor))
        for (int i = 0; i < channelTiles.size(); ++i)
            colourTile (i, listener->channelHasSignal (i));
}

void SurroundEditor::timerCallback()
{
    if (processor.isSuspended() != wasSuspended)
    {
        wasSuspended = processor.isSuspended();
        rebuildChannels();
    }

    if (wasSuspended)
        return;

    if (auto* listener = dynamic_cast<ChannelClickListener*> (&processor))
        for (int i = 0; i < channelTiles.size(); ++i)
            if (const auto active = listener->channelHasSignal (i); active != shownActivity[i])
                colourTile (i, active);
}

} // namespace Lumenstation::PluginHost
