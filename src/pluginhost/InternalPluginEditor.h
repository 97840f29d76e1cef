#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Lumenstation::PluginHost
{

/** The wrapper's editor around the wrapped processor's own editor. Each processor then tracks
    the editor that belongs to it: the wrapped one its own editor, the wrapper this frame, and
    closing the frame clears both, so neither keeps a pointer to a deleted editor. The frame
    takes the inner editor's size and follows it both ways. */
class InternalPluginEditor : public juce::AudioProcessorEditor, private juce::ComponentListener
{
public:
    /** Takes over the wrapped processor's active editor. */
    InternalPluginEditor (juce::AudioProcessor& wrapper, juce::AudioProcessorEditor* wrappedEditor);
    ~InternalPluginEditor() override;

    void resized() override;
    juce::AudioProcessorEditor* getContent() const noexcept { return content.get(); }

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    std::unique_ptr<juce::AudioProcessorEditor> content;
};

} // namespace Lumenstation::PluginHost
