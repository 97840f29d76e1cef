/*
 * Pins the JUCE library in use to its 7.0 series.
 */
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

TEST (Build, JuceVersionIsTheDebianOne)
{
    EXPECT_TRUE (juce::SystemStats::getJUCEVersion().startsWith ("JUCE v7.0"));
}
