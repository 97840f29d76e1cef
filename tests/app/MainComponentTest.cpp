/*
 * Builds the application's main component against a test home folder and checks its effects from
 * outside: the global look and feel and logger, the log file, the stored settings, the child
 * layout, and the choice of MIDI ports. Each test creates the home first, then opens settings,
 * then passes a raw settings pointer to the component, so destruction runs in the opposite order.
 * Several tests end the component's life in an inner scope, because what they check is what it
 * leaves behind in globals, settings or the log.
 */
#include <gtest/gtest.h>
#include "app/MainComponent.h"
#include "emulation/EmulatedMidiHub.h"
#include "AppTestHome.h"
#include "support/HangBound.h"

using namespace Lumenstation;

TEST (MainComponent, InstallsTheLookAndFeelAndLoggerAndRemovesThemInOrder)
{
    AppTestHome home;
    auto settings = openSettings();

    {
        MainComponent main (settings.get());

        // This reference is to the component's own look and feel, so it is used only inside this
        // scope.
        auto& defaultLnf = juce::LookAndFeel::getDefaultLookAndFeel();
        EXPECT_EQ (&defaultLnf, main.getLumenstationLookAndFeel());
        EXPECT_EQ (defaultLnf.findColour (juce::TextButton::buttonColourId).getARGB(), 0xFF333333u);
        EXPECT_EQ (defaultLnf.findColour (noteColourId).getARGB(), 0xFFFFB608u);

        EXPECT_NE (main.getFileLogger(), nullptr);
        EXPECT_EQ (juce::Logger::getCurrentLogger(), main.getFileLogger());
        // Writing through the static call rather than the component's logger shows that the global
        // route reaches the log file, where the line is looked up below.
        juce::Logger::writeToLog ("MainComponentTest::run : a line");
        EXPECT_EQ (main.getWidth(), 800);
        EXPECT_EQ (main.getHeight(), 600);
    }

    // Both globals would dangle if they still pointed at the component's objects after its
    // destruction.
    EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr);
    EXPECT_EQ (dynamic_cast<LumenstationLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    // The banner holds the welcome text, then the lines of the run follow.
    juce::StringArray lines;
    home.getLogFile().readLines (lines);
    // Dropping blank lines lets the banner and the first logged line be checked at fixed indices 0
    // to 3.
    lines.removeEmptyStrings();
    ASSERT_GE (lines.size(), 4);
    EXPECT_TRUE (lines[0].containsOnly ("*"));
    EXPECT_EQ (lines[1], "Lumen Station");
    EXPECT_TRUE (lines[2].startsWith ("Log started: "));
    EXPECT_EQ (lines[3], "MainComponentTest::run : a line");
}

TEST (MainComponent, LongLogIsTrimmedToItsLast128KB)
{
    AppTestHome home;
    auto settings = openSettings();

    // Each line takes 16 bytes with its newline, so 10000 lines give 160000 bytes, above the limit
    // of 131072.
    juce::MemoryOutputStream old;
    for (int i = 0; i < 10000; ++i)
        old << "old line " << juce::String (i).paddedLeft ('0', 6) << "\n";
    ASSERT_TRUE (home.getLogFile().create().wasOk());
    ASSERT_TRUE (home.getLogFile().replaceWithData (old.getData(), old.getDataSize()));
    ASSERT_GT (home.getLogFile().getSize(), 128 * 1024);

    { MainComponent main (settings.get()); }

    const auto text = home.getLogFile().loadFileAsString();
    // The extra 200 characters leave room for the new banner, which is appended after the old
    // text.
    EXPECT_LE (text.length(), 128 * 1024 + 200);
    EXPECT_FALSE (text.contains ("old line 000000"));
    EXPECT_TRUE (text.contains ("old line 009999\n"));
    EXPECT_TRUE (text.fromLastOccurrenceOf ("old line 009999", false, false).contains ("Lumen Station"));
}

TEST (MainComponent, MidiMonitorKeysAreReadAndWritten)
{
    AppTestHome home;

    {
        auto settings = openSettings();
        {
            MainComponent main (settings.get());
            EXPECT_EQ (main.getMidiMonitorPlacement().bounds, juce::Rectangle<int> (50, 50, 800, 600));
            EXPECT_FALSE (main.getMidiMonitorPlacement().visible);
        }
        // written by the component, saved by the application afterwards
        EXPECT_EQ (settings->getValue ("MidiMonitor_X"), "50");
        EXPECT_EQ (settings->getValue ("MidiMonitor_Y"), "50");
        EXPECT_EQ (settings->getValue ("MidiMonitor_WIDTH"), "800");
        EXPECT_EQ (settings->getValue ("MidiMonitor_HEIGHT"), "600");
        EXPECT_EQ (settings->getValue ("ShowMidiMonitor"), "0");
        // The component changes only the settings object in memory; the file appears once save()
        // is called.
        EXPECT_FALSE (home.getSettingsFile().existsAsFile());

        // Y and width stay as the first component wrote them, so the reloaded bounds mix both
        // sources: 120 and 333 from here, 50 and 800 from the defaults.
        settings->setValue ("MidiMonitor_X", 120);
        settings->setValue ("MidiMonitor_HEIGHT", 333);
        settings->setValue ("ShowMidiMonitor", true);
        ASSERT_TRUE (settings->save());
    }

    auto settings = openSettings();
    MainComponent main (settings.get());
    EXPECT_EQ (main.getMidiMonitorPlacement().bounds, juce::Rectangle<int> (120, 50, 800, 333));
    EXPECT_TRUE (main.getMidiMonitorPlacement().visible);
}

TEST (MainComponent, MenuBarOnTopDeviceManagerBelow)
{
    AppTestHome home;
    auto settings = openSettings();
    MainComponent main (settings.get());

    struct Case { int w, h; juce::Rectangle<int> menu, devices; };
    // The menu bar takes up to 30 pixels and the device manager gets the rest: height 31 leaves it
    // 1, while height 20 goes wholly to the menu and leaves it 0.
    const Case cases[] = {
        { 800, 600, { 0, 0, 800, 30 }, { 0, 30, 800, 570 } },
        { 640, 31,  { 0, 0, 640, 30 }, { 0, 30, 640, 1 } },
        { 640, 20,  { 0, 0, 640, 20 }, { 0, 20, 640, 0 } },
    };

    for (const auto& c : cases)
    {
        main.setSize (c.w, c.h);
        EXPECT_EQ (main.getMenuBar()->getBounds(), c.menu);
        EXPECT_EQ (main.getDeviceManager()->getBounds(), c.devices);
    }

    // the menu bar lies in front of the device manager
    EXPECT_GT (main.getIndexOfChildComponent (main.getMenuBar()),
               main.getIndexOfChildComponent (main.getDeviceManager()));

    // The last case left the component at 640 by 20, so it is resized to match the image before
    // painting.
    juce::Image image (juce::Image::ARGB, 800, 600, true);
    main.setSize (800, 600);
    main.paintEntireComponent (*std::make_unique<juce::Graphics> (image), false);
    EXPECT_EQ (image.getPixelAt (5, 5).getARGB(), 0xFF231F20u); // the transparent menu bar shows the main colour
}

TEST (MainComponent, EmulatedDevicesSwitchGivesTheDeviceManagerTheHub)
{
    AppTestHome home;
    auto settings = openSettings();

    {
        // Without startup options there is no emulated hub, which gives the baseline for the
        // second component.
        MainComponent system (settings.get());
        EXPECT_EQ (system.getMidiPortSetup().getEmulatedHub(), nullptr);
    }

    StartupOptions options;
    options.emulatedDevices = "HalvoProductInfo";
    MainComponent main (settings.get(), options);

    auto* hub = main.getMidiPortSetup().getEmulatedHub();
    ASSERT_NE (hub, nullptr);
    EXPECT_EQ (hub->getNumDevices(), 1);
    EXPECT_EQ (&main.getMidiPortSetup().getPorts(), static_cast<MidiPortLayer*> (hub));

    // The device manager's scan finds the emulated device on the hub's ports.
    auto* devices = main.getDeviceManager();
    ASSERT_NE (devices, nullptr);
    // The scan completes while the test waits, so the list may still be empty right after
    // construction.
    ASSERT_TRUE (LumenTest::pumpUntil ([devices] { return ! devices->getConnectedDevices().isEmpty(); }));
    ASSERT_EQ (devices->getConnectedDevices().size(), 1);
    EXPECT_EQ (devices->getConnectedDevices()[0]->device->getModelName(), "HALVO");
}
