#include "ProcessorTestSupport.h"
#include "pluginhost/JuceDemoPluginAudioProcessor.h"
#include "pluginhost/MidiLoggerPluginDemoProcessor.h"
#include "pluginhost/SurroundEditor.h"
#include "pluginhost/SurroundProcessor.h"

namespace Lumenstation::PluginHost
{
using namespace Testing;

namespace
{
    juce::Image paint (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }
}

// The three demo editors painted headless at their natural sizes: each fills its whole area and
// lays its children out inside it.
TEST (DemoEditors, PaintAndLayOutInsideTheirBounds)
{
    MidiLoggerPluginDemoProcessor logger;
    logger.stopTimer();
    logger.getLog().addMessages ({ juce::MidiMessage::noteOn (1, 60, 1.0f) });
    MidiLoggerPluginDemoProcessor::Editor loggerEditor (logger);

    JuceDemoPluginAudioProcessor demo;
    JuceDemoPluginAudioProcessor::JuceDemoPluginAudioProcessorEditor demoEditor (demo);

    SurroundProcessor surround;
    prepare (surround, 44100.0, 256);
    SurroundEditor surroundEditor (surround);

    for (juce::Component* editor : std::initializer_list<juce::Component*> { &loggerEditor, &demoEditor, &surroundEditor })
    {
        const auto image = paint (*editor);
        EXPECT_EQ (image.getBounds(), editor->getLocalBounds());
        const auto background = editor->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
        EXPECT_EQ (image.getPixelAt (2, image.getHeight() - 2).getARGB(), background.getARGB()) << editor->getName();

        for (auto* child : editor->getChildren())
            if (child->isVisible())
            {
                EXPECT_TRUE (editor->getLocalBounds().contains (child->getBounds())) << child->getName();
            }
    }

    // The logger's button sits centred in the bottom 30 pixels at 50 x 24.
    EXPECT_EQ (loggerEditor.getClearButton().getBounds(), juce::Rectangle<int> (225, 273, 50, 24));
    EXPECT_EQ (loggerEditor.getTable().getBounds(), juce::Rectangle<int> (0, 0, 500, 270));
    // The stereo surround editor shares its width between two buttons above the title.
    EXPECT_EQ (surroundEditor.getChannelTile (0)->getBounds(), juce::Rectangle<int> (0, 0, 300, 84));
    EXPECT_EQ (surroundEditor.getChannelTile (1)->getBounds(), juce::Rectangle<int> (300, 0, 300, 84));
}

} // namespace Lumenstation::PluginHost
