#include "AppTestHome.h"
#include "DamagedSettingsFiles.h"
#include "platform/ScriptedDialogLayer.h"
#include "pluginhost/InternalPluginFormat.h"
#include "pluginhost/MidiLoggerPluginDemoProcessor.h"
#include "pluginhost/PluginGraph.h"
#include "support/HangBound.h"
#include "tools/FirmwareUpgradeBuilder.h"

#include <gtest/gtest.h>

using namespace Lumenstation;

namespace
{
using Bytes = std::string;

/** The UTF-8 byte-order mark, which editors on some systems write at the start of a text file. */
const Bytes mark = "\xef\xbb\xbf";

/** A reader of XML text from outside the program, run through its own entry point in a home of
    the test's own. */
struct XmlReader
{
    const char* name;
    /** A whole text of the reader's kind, as the program writes it. */
    Bytes (*written) (const juce::File& folder);
    /** What the program took from the bytes: what it read, or "refused". */
    juce::String (*read) (const juce::File& folder, const Bytes& bytes);

    friend void PrintTo (const XmlReader& r, std::ostream* os) { *os << r.name; }
};

juce::File writtenFile (const juce::File& file, const Bytes& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

/** The settings file, checked at start and then read by the framework. */
juce::String readSettings (const juce::File&, const Bytes& bytes)
{
    const auto file = writtenFile (AppSettings::makeOptions().getDefaultFile(), bytes);
    if (AppSettings::setAsideUnsafeFile (file).failed())
        return "refused";
    return openSettings()->getAllProperties().getDescription();
}

/** A plug-in graph document with the host's own plug-in types, as the plug-in host page has it:
    it starts with its input and output nodes. A graph file is loaded into it as File > Open does. */
struct GraphDocument
{
    GraphDocument() { LumenTest::handOverPostedMessages(); }

    struct Formats : juce::AudioPluginFormatManager
    {
        Formats() { addFormat (new PluginHost::InternalPluginFormat()); }
    } formats;
    PluginHost::PluginGraph document { formats };
};

Bytes writtenGraph (const juce::File& folder)
{
    GraphDocument graph;
    const auto file = folder.getChildFile ("written.filtergraph");
    graph.document.saveDocument (file);
    return file.loadFileAsString().toStdString();
}

juce::String readGraph (const juce::File& folder, const Bytes& bytes)
{
    GraphDocument graph;
    const auto result = graph.document.loadFrom (writtenFile (folder.getChildFile ("read.filtergraph"), bytes), false);
    LumenTest::handOverPostedMessages();
    return result.failed() ? juce::String ("refused")
                           : graph.document.createGraphXml()->toString (juce::XmlElement::TextFormat().singleLine());
}

/** A plug-in's saved state, handed to the plug-in (here the MIDI logger) by its host: the
    framework's binary form around the XML text. */
Bytes stateText (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const char*> (block.getData());
    return { data + 8, data + block.getSize() - 1 };   // past the magic and the length, without the zero
}

Bytes writtenState (const juce::File&)
{
    PluginHost::MidiLoggerPluginDemoProcessor logger;
    logger.getState().getChildWithName ("uiState").setProperty ("width", 640, nullptr);
    juce::MemoryBlock block;
    logger.getStateInformation (block);
    return stateText (block);
}

juce::String readState (const juce::File&, const Bytes& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    out.flush();

    PluginHost::MidiLoggerPluginDemoProcessor logger, untouched;
    logger.setStateInformation (block.getData(), (int) block.getSize());
    return logger.getState().isEquivalentTo (untouched.getState()) ? juce::String ("refused")
                                                                     : logger.getState().toXmlString();
}

/** The firmware-file builder's properties file, loaded as its Load Properties button does. */
Bytes writtenProperties (const juce::File& folder)
{
    ScriptedDialogLayer dialogs;
    FirmwareUpgradeBuilder builder;
    builder.getFirmwareField().setText ("/fw/image.bin");
    builder.getDestinationField().setText ("/fw/out.bin");
    builder.getSpeckToggle().setToggleState (true, juce::dontSendNotification);
    const auto file = folder.getChildFile ("written.xml");
    builder.saveProperties (file);
    return file.loadFileAsString().toStdString();
}

juce::String readProperties (const juce::File& folder, const Bytes& bytes)
{
    ScriptedDialogLayer dialogs;
    FirmwareUpgradeBuilder builder;
    if (builder.loadProperties (writtenFile (folder.getChildFile ("read.xml"), bytes)).failed())
        return "refused";
    return builder.getFirmwareField().getText() + " | " + builder.getDestinationField().getText() + " | "
         + (builder.getSpeckToggle().getToggleState() ? "speck" : "plain");
}

const XmlReader readers[] {
    { "SettingsFile", [] (const juce::File&) { return DamagedSettingsFiles::whole; }, readSettings },
    { "PluginGraphFile", writtenGraph, readGraph },
    { "PluginStateBlock", writtenState, readState },
    { "FirmwareBuilderProperties", writtenProperties, readProperties },
};

/** The text with the mark as the first character of its first attribute value after the
    declaration; or, with `asReference`, the same character as a character reference. */
Bytes markInside (const Bytes& text, bool asReference)
{
    auto marked = text;
    const auto at = text.find ("=\"", text.find ("?>") + 2) + 2;
    return marked.insert (at, asReference ? Bytes ("&#xFEFF;") : mark);
}

struct MarkedXml : ::testing::TestWithParam<XmlReader> {};
}

TEST_P (MarkedXml, OneMarkAtTheStartIsReadAsTheTextWithoutItAnyOtherAsBefore)
{
    const auto& reader = GetParam();
    AppTestHome home;
    const auto folder = home.getFolder();
    const auto text = reader.written (folder);
    ASSERT_EQ (text.rfind ("<?xml", 0), 0u) << "the text starts with its declaration";

    const auto plain = reader.read (folder, text);
    ASSERT_NE (plain, "refused");

    EXPECT_EQ (reader.read (folder, mark + text), plain) << "one mark at the very start";

    // Anywhere else the mark is what it was: a character before the declaration, which is then
    // no longer at the start (a second mark, a mark after a line break), or a character of the
    // text, the same as its character reference.
    EXPECT_EQ (reader.read (folder, mark + mark + text), "refused") << "two marks at the start";
    EXPECT_EQ (reader.read (folder, "\n" + mark + text), "refused") << "a mark after a line break";
    EXPECT_EQ (reader.read (folder, markInside (text, false)), reader.read (folder, markInside (text, true)))
        << "a mark inside the text";
}

INSTANTIATE_TEST_SUITE_P (EveryXmlReader, MarkedXml, ::testing::ValuesIn (readers),
                          [] (const auto& info) { return std::string (info.param.name); });
