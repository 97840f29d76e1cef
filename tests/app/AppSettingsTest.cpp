#include <gtest/gtest.h>
#include "app/AppSettings.h"
#include "app/StartupOptions.h"
#include "AppTestHome.h"
#include "DamagedSettingsFiles.h"

using namespace Lumenstation;

TEST (AppSettings, FileIsLumenstationSettingsInXml)
{
    AppTestHome home;
    auto settings = openSettings();
    EXPECT_EQ (settings->getFile(), home.getSettingsFile());

    AppSettings::storeMainWindowSize (*settings, 1024, 700);
    ASSERT_TRUE (settings->save());

    auto xml = juce::parseXML (home.getSettingsFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PROPERTIES"));

    juce::StringPairArray values;
    for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
        values.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));

    EXPECT_EQ (values["AppWidth"], "1024");
    EXPECT_EQ (values["AppHeigth"], "700");
    EXPECT_FALSE (values.containsKey ("AppHeight"));
}

TEST (AppSettings, WindowSizeDefaultsAndUnusableValues)
{
    AppTestHome home;

    struct Case { const char* width; const char* height; int expectedW, expectedH; };
    const Case cases[] = {
        { nullptr, nullptr, 800, 600 },          // missing keys
        { "1000", "650", 1000, 650 },
        { "abc", "", 800, 600 },                 // not numbers
        { "0", "-20", 800, 600 },                // no size
        { "99999", "4000000000", 800, 600 },     // beyond any screen, or beyond an int
        { "900abc", " 700 ", 800, 700 },
    };

    for (const auto& c : cases)
    {
        auto settings = openSettings();
        settings->clear();
        if (c.width != nullptr)  settings->setValue ("AppWidth", c.width);
        if (c.height != nullptr) settings->setValue ("AppHeigth", c.height);

        const auto size = AppSettings::readMainWindowSize (*settings);
        EXPECT_EQ (size.x, c.expectedW) << (c.width ? c.width : "none");
        EXPECT_EQ (size.y, c.expectedH) << (c.height ? c.height : "none");
    }
}

TEST (AppSettings, ARestoredMainWindowStaysInsideTheUsableArea)
{
    // Content bounds for a restored size; the frame (title bar and borders) lies around them.
    const juce::BorderSize<int> frame (24, 2, 2, 2), noFrame;
    struct Case { int width, height; juce::Rectangle<int> area; juce::BorderSize<int> frame; juce::Rectangle<int> expected; };
    const Case cases[] = {
        { 1500, 950, { 0, 0, 1600, 1000 }, frame, { 50, 36, 1500, 950 } },      // fits with its frame
        { 1500, 950, { 0, 0, 1280, 1000 }, frame, { 2, 36, 1276, 950 } },       // too wide
        { 1700, 1200, { 0, 0, 1600, 1000 }, frame, { 2, 24, 1596, 974 } },      // larger than the screen
        { 1500, 950, { 0, 30, 1280, 770 }, frame, { 2, 54, 1276, 744 } },       // a panel above
        { 800, 600, { 0, 0, 1280, 800 }, noFrame, { 240, 100, 800, 600 } },    // small: centred as it is
        { 1500, 950, { 1600, 0, 1280, 1000 }, noFrame, { 1600, 25, 1280, 950 } },   // a second display
    };

    for (const auto& c : cases)
    {
        const auto placed = AppSettings::placeMainWindow ({ c.width, c.height }, c.area, c.frame);
        EXPECT_EQ (placed, c.expected) << c.width << " x " << c.height << " in " << c.area.toString();
        EXPECT_TRUE (c.area.contains (c.frame.addedTo (placed))) << c.area.toString();
    }

    // No display known: the size as it is.
    EXPECT_EQ (AppSettings::placeMainWindow ({ 1500, 950 }, {}, frame), juce::Rectangle<int> (0, 0, 1500, 950));
}

TEST (AppSettings, ARestoredMonitorKeepsItsTitleBarOnADisplay)
{
    // The main display with a panel along its top, and a second display to its right.
    const juce::Rectangle<int> main { 0, 30, 1280, 770 }, second { 1280, 0, 1920, 1080 };
    const juce::Array<juce::Rectangle<int>> both { main, second };
    struct Case { juce::Rectangle<int> stored; juce::Rectangle<int> expected; };
    const Case cases[] = {
        { { 300, 150, 500, 300 }, { 300, 150, 500, 300 } },         // on the main display
        { { 1500, 20, 500, 300 }, { 1500, 20, 500, 300 } },         // on the second display, where the main one has its panel
        { { -460, 150, 500, 300 }, { -460, 150, 500, 300 } },       // 40 px of the title bar to hold
        { { 300, -200, 500, 300 }, { 300, 30, 500, 300 } },         // above the top
        { { 291, 20, 500, 300 }, { 291, 30, 500, 300 } },           // under the panel
        { { -470, 150, 500, 300 }, { 0, 150, 500, 300 } },          // 30 px left to hold
        { { 300, 790, 500, 300 }, { 300, 500, 500, 300 } },         // the title bar below the bottom
        { { 3300, 150, 500, 300 }, { 780, 150, 500, 300 } },        // on a display that has gone
        { { -900, -900, 2000, 1000 }, { 0, 30, 2000, 1000 } },      // larger than the main display
    };

    for (const auto& c : cases)
        EXPECT_EQ (AppSettings::placeMonitorWindow (c.stored, both, main), c.expected) << c.stored.toString();

    // No display known: as stored.
    EXPECT_EQ (AppSettings::placeMonitorWindow ({ 300, -200, 500, 300 }, {}, {}), juce::Rectangle<int> (300, -200, 500, 300));
}

TEST (AppSettings, MonitorPlacementKeys)
{
    AppTestHome home;
    auto settings = openSettings();

    const auto defaults = AppSettings::readMonitorPlacement (*settings);
    EXPECT_EQ (defaults.bounds, juce::Rectangle<int> (50, 50, 800, 600));
    EXPECT_FALSE (defaults.visible);

    // Off-screen places are kept as they are; sizes must be usable.
    AppSettings::MonitorPlacement moved;
    moved.bounds = { -3000, 5000, 320, 240 };
    moved.visible = true;
    AppSettings::storeMonitorPlacement (*settings, moved);

    EXPECT_EQ (settings->getValue ("ShowMidiMonitor"), "1");
    EXPECT_EQ (settings->getValue ("MidiMonitor_X"), "-3000");
    EXPECT_EQ (settings->getValue ("MidiMonitor_HEIGHT"), "240");

    const auto back = AppSettings::readMonitorPlacement (*settings);
    EXPECT_EQ (back.bounds, moved.bounds);
    EXPECT_TRUE (back.visible);

    settings->setValue ("MidiMonitor_WIDTH", "-1");
    EXPECT_EQ (AppSettings::readMonitorPlacement (*settings).bounds.getWidth(), 800);
}

TEST (AppSettings, UnreadableSettingsFileStartsEmpty)
{
    AppTestHome home;
    const char* contents[] = { "this is not XML", "<OTHER><VALUE name=\"AppWidth\" val=\"1000\"/></OTHER>", "" };

    for (auto* text : contents)
    {
        ASSERT_TRUE (home.getSettingsFile().create().wasOk());
        ASSERT_TRUE (home.getSettingsFile().replaceWithText (text));

        auto settings = openSettings();
        EXPECT_TRUE (settings->getAllProperties().getAllKeys().isEmpty()) << text;
        EXPECT_EQ (AppSettings::readMainWindowSize (*settings), juce::Point<int> (800, 600));
    }
}

namespace
{
    std::string bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes))
            return "(unreadable)";
        return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
    }

    void writeBytes (const juce::File& file, const std::string& bytes)
    {
        // (the framework deletes a file it is to fill with no bytes)
        file.deleteFile();
        ASSERT_TRUE (file.create().wasOk());
        ASSERT_TRUE (bytes.empty() || file.replaceWithData (bytes.data(), bytes.size()));
    }
}

TEST (AppSettings, ASettingsFileIsSetAsideUnchangedWhenItDoesNotReadBackWhole)
{
    auto damaged = DamagedSettingsFiles::ofEachKind (AppSettings::maxFileBytes);
    damaged.insert (damaged.end(), {
        // files that made the framework's XML reader spin or read past its buffer
        { "an entity declaration", "<!DOCTYPE x [<!ENTITY a \"\xd1\xd1\xd1\xff\xff\">]><PROPERTIES>&a;" },
        { "cut inside a character", "<S>\xf2" },
        { "bytes lost in the middle", "<?xml version=\"1.0\"?>\n<PROPERTIES>\n  <VALUE name=\"AppWidth\" val=\"400\"/>\n\xe2\xe2\xe2" "diMonitor_X\" val=\"50\"/>\n" },
        { "an end tag that does not match", "<PROPERTIES><VALUE name=\"AppWidth\" val=\"1000\"></PROPERTIES>" },
        { "empty", "" },
        { "not XML", "AppWidth=1000\n" },
    });

    for (const auto& c : damaged)
    {
        SCOPED_TRACE (c.what);
        AppTestHome home;
        const auto file = home.getSettingsFile();
        writeBytes (file, c.bytes);

        const auto line = AppSettings::setAsideUnsafeFile (file).getErrorMessage();
        const auto aside = file.getSiblingFile ("Lumenstation.settings.refused");
        EXPECT_TRUE (line.startsWith ("AppSettings::setAsideUnsafeFile : " + file.getFullPathName() + " is not used (")) << line;
        EXPECT_TRUE (line.contains (aside.getFullPathName())) << line;
        EXPECT_FALSE (file.exists());
        EXPECT_TRUE (bytesOf (aside) == c.bytes) << "the damaged bytes are kept aside unchanged";

        auto settings = openSettings();
        EXPECT_TRUE (settings->getAllProperties().getAllKeys().isEmpty());
        EXPECT_EQ (AppSettings::readMainWindowSize (*settings), juce::Point<int> (800, 600));
    }

    // Every file that reads back whole is kept as it is.
    AppTestHome home;
    const auto file = home.getSettingsFile();

    // What the framework writes for settings with no keys, for the window keys, and for values
    // with characters it escapes and a value that is XML itself (the audio device state).
    juce::StringArray written;
    {
        auto settings = openSettings();
        settings->setNeedsToBeSaved (true);
        ASSERT_TRUE (settings->save());
        written.add (file.loadFileAsString());

        AppSettings::storeMainWindowSize (*settings, 1000, 700);
        AppSettings::storeMonitorPlacement (*settings, { { 120, 90, 400, 300 }, true });
        ASSERT_TRUE (settings->save());
        written.add (file.loadFileAsString());

        settings->setValue ("a key <&>\"'", juce::String::fromUTF8 ("line\none\ttab \xc3\xa9 <&>\"' \x01"));
        juce::XmlElement state ("DEVICESETUP");
        state.setAttribute ("deviceType", "ALSA & \"more\"");
        state.createNewChildElement ("CHANNELS")->setAttribute ("mask", "0b11");
        settings->setValue ("audioDeviceState", &state);
        ASSERT_TRUE (settings->save());
        written.add (file.loadFileAsString());
    }

    for (const auto& text : written)
    {
        ASSERT_TRUE (text.contains ("PROPERTIES")) << text;
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
        const auto bytes = bytesOf (file);

        EXPECT_TRUE (AppSettings::setAsideUnsafeFile (file).wasOk()) << text;
        EXPECT_TRUE (bytesOf (file) == bytes) << text;
    }

    // Whole files from elsewhere that the framework reads whole: a byte order mark at the start
    // (as some editors write), no declaration, a comment.
    const std::string others[] = {
        "\xef\xbb\xbf" + DamagedSettingsFiles::whole,
        "<PROPERTIES><VALUE name=\"AppWidth\" val=\"1000\"/></PROPERTIES>",
        "<!-- by hand -->\n<PROPERTIES>\n  <VALUE name=\"AppWidth\" val=\"1000\"/>\n</PROPERTIES>\n<!-- end -->\n",
    };

    for (const auto& bytes : others)
    {
        writeBytes (file, bytes);
        EXPECT_TRUE (AppSettings::setAsideUnsafeFile (file).wasOk()) << bytes;
        EXPECT_TRUE (bytesOf (file) == bytes);
        EXPECT_EQ (AppSettings::readMainWindowSize (*openSettings()).x, 1000);
    }

    // No file at all is a first start.
    EXPECT_TRUE (AppSettings::setAsideUnsafeFile (home.getFolder().getChildFile ("none.settings")).wasOk());
    EXPECT_FALSE (home.getFolder().getChildFile ("none.settings.refused").exists());
}

TEST (AppSettings, ASecondDamagedFileKeepsTheFirstAside)
{
    // The first may hold the settings the user lost.
    AppTestHome home;
    const auto file = home.getSettingsFile();
    writeBytes (file, "<PROPERTIES>\xf2");
    EXPECT_TRUE (AppSettings::setAsideUnsafeFile (file).failed());
    writeBytes (file, "<PROPERTIES/>\xff");
    const auto line = AppSettings::setAsideUnsafeFile (file).getErrorMessage();
    const auto first = file.getSiblingFile ("Lumenstation.settings.refused");
    EXPECT_EQ (bytesOf (first), "<PROPERTIES>\xf2");
    juce::Array<juce::File> asides;
    for (const auto& f : home.getSettingsFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, "*.refused"))
        if (f != first)
            asides.add (f);
    ASSERT_EQ (asides.size(), 1);
    EXPECT_EQ (bytesOf (asides[0]), "<PROPERTIES/>\xff");
    EXPECT_TRUE (line.contains (asides[0].getFullPathName())) << line;
}

TEST (StartupOptions, Switches)
{
    // A switch's value follows "=" or comes as the next argument; what is not taken is reported.
    const juce::String unknown ("StartupOptions::parse : unknown argument \"%\", ignored");
    const juce::String noValue ("StartupOptions::parse : % needs a value (%=<value> or % <value>), ignored");
    const juce::String notMs ("StartupOptions::parse : --quit-after-ms takes a positive number of milliseconds, not \"%\", ignored");
    const auto report = [] (const juce::String& form, const char* argument) { return form.replace ("%", argument); };

    struct Case { const char* line; const char* emulated; int quitAfter; juce::StringArray problems; };
    const Case cases[] = {
        { "", "", 0, {} },
        { "--emulate-devices=all", "all", 0, {} },
        { "--emulate-devices all", "all", 0, {} },
        { "--emulate-devices=Tarvik,HALVO --quit-after-ms=6000", "Tarvik,HALVO", 6000, {} },
        { "--emulate-devices Tarvik,HALVO --quit-after-ms 6000", "Tarvik,HALVO", 6000, {} },
        // One argument with a space, as the framework quotes it.
        { "--emulate-devices \"Tarvik, Quenta\"", "Tarvik, Quenta", 0, {} },
        // A value the switch cannot take is reported in either form, and the program does not quit.
        { "--quit-after-ms=-5 somefile.brisel", "", 0, { report (notMs, "-5"), report (unknown, "somefile.brisel") } },
        { "--quit-after-ms -5", "", 0, { report (notMs, "-5") } },
        { "--quit-after-ms=abc", "", 0, { report (notMs, "abc") } },
        { "--quit-after-ms abc --emulate-devices=all", "all", 0, { report (notMs, "abc") } },
        { "--quit-after-ms=0", "", 0, { report (notMs, "0") } },
        { "--quit-after-ms=2.5", "", 0, { report (notMs, "2.5") } },
        { "--quit-after-ms=500ms", "", 0, { report (notMs, "500ms") } },
        // Longer than a day: a day.
        { "--quit-after-ms=99999999999", "", 86400000, {} },
        { "--emulate-device=all --Emulate-Devices all", "", 0,
          { report (unknown, "--emulate-device=all"), report (unknown, "--Emulate-Devices"), report (unknown, "all") } },
        { "-x --emulate-devices=all", "all", 0, { report (unknown, "-x") } },
        // A switch without its value: at the end, before another switch, or with nothing after "=".
        { "--emulate-devices", "", 0, { report (noValue, "--emulate-devices") } },
        { "--emulate-devices --quit-after-ms 500", "", 500, { report (noValue, "--emulate-devices") } },
        { "--emulate-devices= --quit-after-ms", "", 0, { report (noValue, "--emulate-devices"), report (noValue, "--quit-after-ms") } },
        { "--repair-quenta-driver", "", 0, {} },
    };

    for (const auto& c : cases)
    {
        const auto options = StartupOptions::parse (c.line);
        EXPECT_EQ (options.emulatedDevices, c.emulated) << c.line;
        EXPECT_EQ (options.quitAfterMs, c.quitAfter) << c.line;
        EXPECT_EQ (options.problems.joinIntoString ("\n"), c.problems.joinIntoString ("\n")) << c.line;
    }
}
