/*
 * Tests the layers between the program and the system's MIDI ports, MIDI device restarts and
 * dialogs. The port tests pass with or without a sequencer, or skip; the USB ids are read from a
 * fake system tree, so no hardware is needed. The dialog tests put a scripted layer in the place
 * of the real one, call it through DialogLayer::get() as the program does, run the message loop to
 * get the answers, and then read what was recorded. Answers must be queued before the message loop
 * runs, and the scripted layer must live as long as the calls that should reach it.
 */
#include <gtest/gtest.h>

#include "platform/LinuxMidiDeviceRestarter.h"
#include "platform/MidiPortMatchesUsbId.h"
#include "platform/ScriptedDialogLayer.h"
#include "platform/SystemMidiPortLayer.h"
#include "platform/WindowsMidiDeviceRestarter.h"

using namespace Lumenstation;

namespace
{
    // Ignores what it receives. It gives openInput a callback that is not null, so that a refusal
    // can't be put down to a missing callback.
    struct NullCallback : juce::MidiInputCallback
    {
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override {}
    };

    // Collects log lines while it lives. The current logger is global to the process, so two of
    // these at once would take it from each other.
    struct CapturingLogger : juce::Logger
    {
        CapturingLogger()  { juce::Logger::setCurrentLogger (this); }
        // Has to let go of the global pointer before the object is gone, or later log calls would
        // go to a dead logger. It leaves no logger set, and doesn't bring back an earlier one.
        ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& m) override { lines.add (m); }
        juce::StringArray lines;
    };
}

TEST (SystemMidiPortLayer, WithoutSequencerListsAndOpensNothing)
{
    if (SystemMidiPortLayer::isMidiSystemAvailable())
    {
        GTEST_SKIP() << "this machine has an ALSA sequencer";
    }

    SystemMidiPortLayer layer;
    NullCallback callback;
    EXPECT_TRUE (layer.getInputs().isEmpty());
    EXPECT_TRUE (layer.getOutputs().isEmpty());
    EXPECT_EQ (layer.openInput ("any", &callback), nullptr);
    EXPECT_EQ (layer.openOutput ("any"), nullptr);
}

TEST (SystemMidiPortLayer, RefusesEmptyIdentifiersAndMissingCallback)
{
    SystemMidiPortLayer layer;
    NullCallback callback;
    // The callback is valid here and the identifier is not empty in the next check, so the two
    // refusals are asked for one at a time.
    EXPECT_EQ (layer.openInput ({}, &callback), nullptr);
    EXPECT_EQ (layer.openInput ("x", nullptr), nullptr);
    EXPECT_EQ (layer.openOutput ({}), nullptr);
}

TEST (SystemMidiPortLayer, AlsaPortsCarryTheUsbIdOfTheirSoundCard)
{
    // A fake system tree: card 0 is built in (no usbid), cards 1 to 3 are on
    // USB, card 4's usbid is damaged, card 5's is too long, card 6's not text.
    juce::TemporaryFile folder;
    const auto root = folder.getFile();
    const auto asound = root.getChildFile ("proc/asound");
    // Makes the folder of a card, and its usbid file unless the text is empty. The ASSERT macros
    // return from this lambda, not from the test, so the test goes on after a failure in here.
    const auto usbid = [&] (int card, const juce::String& text)
    {
        auto dir = asound.getChildFile ("card" + juce::String (card));
        ASSERT_TRUE (dir.createDirectory());
        if (text.isNotEmpty())
        {
            ASSERT_TRUE (dir.getChildFile ("usbid").replaceWithText (text));
        }
    };
    usbid (0, {});
    usbid (1, "1397:128f\n");
    usbid (2, "0483:12cf\n");
    usbid (3, "1A2B:12DB");
    usbid (4, "13g7:12cf\n");
    usbid (5, "1397:12cf:0001\n");
    usbid (6, {});
    // Written as raw data because the bytes are not valid UTF-8. The literal is split before the
    // f, which would otherwise be read as part of the hex escape; the length is 5 + 3 + 2 = 10
    // bytes.
    ASSERT_TRUE (asound.getChildFile ("card6/usbid").replaceWithData ("1397:\xff\xfe\xfd" "f\n", 10));
    // The folder given stands for the root of the file system, so the layer finds proc/asound
    // inside it.
    SystemMidiPortLayer layer (root);

    struct Case { const char* alsa; const char* listed; };
    // The hardware cards have four client numbers each, from 16 on, so the card is (client - 16) /
    // 4: client 23 gives card 1, client 28 card 3 and client 44 card 7, which has no folder. The
    // ids are listed in upper case whatever the file holds, and the newline at the end of the file
    // may be missing.
    for (auto c : { Case { "20-0", "20-0#VID_1397&PID_128F" },    // card 1: clients 20 to 23
                    Case { "23-1", "23-1#VID_1397&PID_128F" },
                    Case { "24-0", "24-0#VID_0483&PID_12CF" },
                    Case { "28-0", "28-0#VID_1A2B&PID_12DB" },
                    Case { "16-0", "16-0" },                       // built-in card
                    Case { "32-0", "32-0" },                       // damaged usbid
                    Case { "36-0", "36-0" },                       // too long
                    Case { "40-0", "40-0" },                       // not text
                    Case { "44-0", "44-0" },                       // no such card
                    Case { "14-0", "14-0" },                       // the system's own client
                    Case { "129-0", "129-0" },                     // a program's client
                    Case { "20", "20" }, Case { "20-x", "20-x" }, Case { "-20-0", "-20-0" }, Case { "", "" } })
    {
        SCOPED_TRACE (c.alsa);
        EXPECT_EQ (layer.withUsbId (c.alsa), c.listed);
        // The way back must give the system's own identifier again, also for those that got no
        // suffix.
        EXPECT_EQ (SystemMidiPortLayer::systemIdentifierOf (c.listed), c.alsa);
    }

    // Identifiers of other systems keep their own '#'.
    const juce::String windowsPath = R"(\\?\usb#vid_1397&pid_12cf&mi_00#7&1a2b&0&0000#{6994ad04})";
    // Cutting at the first '#' would leave just the part up to "usb", so the suffix has to be
    // recognised by more than that character.
    EXPECT_EQ (SystemMidiPortLayer::systemIdentifierOf (windowsPath), windowsPath);

    // The registry's USB-id patterns find the ports of their devices, and only those.
    EXPECT_TRUE (midiPortMatchesUsbId (layer.withUsbId ("20-0"), "pid_128f"));
    EXPECT_TRUE (midiPortMatchesUsbId (layer.withUsbId ("24-0"), "pid_12cf"));
    EXPECT_TRUE (midiPortMatchesUsbId (layer.withUsbId ("28-0"), "pid_12DB"));
    EXPECT_FALSE (midiPortMatchesUsbId (layer.withUsbId ("20-0"), "pid_12cf"));
    // Card 4 has a damaged usbid that ends in 12cf. Its port gets no suffix, so the pattern must
    // not find it.
    EXPECT_FALSE (midiPortMatchesUsbId (layer.withUsbId ("32-0"), "pid_12cf"));

    folder.getFile().deleteRecursively();
}

TEST (LinuxMidiDeviceRestarter, LogsThatThereIsNothingToRestartAndSucceeds)
{
    CapturingLogger log;
    LinuxMidiDeviceRestarter restarter;
    EXPECT_TRUE (restarter.restartMidiDevices());
    EXPECT_EQ (restarter.getNumCalls(), 1);
    // Stops the test here if the count is wrong, as the next line reads the first entry.
    ASSERT_EQ (log.lines.size(), 1);
    EXPECT_TRUE (log.lines[0].startsWith ("LinuxMidiDeviceRestarter::restartMidiDevices : "));

    // The cast gives null if the factory made another kind of restarter.
    auto system = createSystemMidiDeviceRestarter();
    EXPECT_NE (dynamic_cast<LinuxMidiDeviceRestarter*> (system.get()), nullptr);
    EXPECT_TRUE (system->restartMidiDevices());
}

TEST (ScriptedDialogLayer, InstallsItselfRecordsBoxesAndAnswersFromQueues)
{
    // Taken before the scripted layer exists, to check at the end that its destructor put the same
    // layer back.
    auto& real = DialogLayer::get();
    {
        ScriptedDialogLayer dialogs;
        ASSERT_EQ (&DialogLayer::get(), &dialogs);

        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "HALVO",
                                                "Midi device maybe has been occupied by other applications. \n "
                                                "Quit other applications and restart lumenStation.", "Got it");

        std::vector<bool> results;
        // One answer for two boxes: the first takes it and reports true, the second finds the
        // queue empty and reports false.
        dialogs.addOkCancelAnswer (true);
        DialogLayer::get().showOkCancelBoxAsync (DialogLayer::Icon::question, "Q1", "first", "Yes", "No", nullptr,
                                                 [&] (bool ok) { results.push_back (ok); });
        DialogLayer::get().showOkCancelBoxAsync (DialogLayer::Icon::question, "Q2", "second", "Yes", "No", nullptr,
                                                 [&] (bool ok) { results.push_back (ok); });
        EXPECT_TRUE (results.empty()) << "answers come asynchronously, as from a real box";
        // The callbacks run in here, on the message loop. They write to results by reference, so
        // it must still exist at this point.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (results, (std::vector<bool> { true, false })) << "an unscripted box is cancelled";

        const juce::File picked ("/tmp/firmware.bin");
        dialogs.addChooserAnswer (picked);
        // Choosers answer at once, unlike the boxes. This one uses up the single queued file, so
        // the next two return nullopt, as if cancelled.
        EXPECT_EQ (DialogLayer::get().chooseFileToOpen ("Select a firmware file to open...", ChooserStart::inFolder ({}), "*.bin"), picked);
        EXPECT_EQ (DialogLayer::get().chooseFileToSave ("Save", ChooserStart::inFolder ({}), "*.lsp"), std::nullopt);
        EXPECT_EQ (DialogLayer::get().chooseDirectory ("Folder", {}), std::nullopt);

        const auto boxes = dialogs.getMessageBoxes();
        // Boxes and choosers are recorded in separate lists, in the order of the calls: the
        // message box is entry 0, Q1 and Q2 are entries 1 and 2.
        ASSERT_EQ (boxes.size(), 3u);
        EXPECT_EQ (boxes[0].icon, DialogLayer::Icon::warning);
        EXPECT_EQ (boxes[0].title, "HALVO");
        EXPECT_TRUE (boxes[0].text.contains (" \n Quit"));
        EXPECT_EQ (boxes[0].button, "Got it");
        EXPECT_TRUE (boxes[0].cancelButton.isEmpty());
        EXPECT_EQ (boxes[1].title, "Q1");
        EXPECT_EQ (boxes[1].cancelButton, "No");

        const auto choosers = dialogs.getChooserRequests();
        ASSERT_EQ (choosers.size(), 3u);
        EXPECT_EQ (choosers[0].kind, ScriptedDialogLayer::ChooserKind::open);
        EXPECT_EQ (choosers[0].title, "Select a firmware file to open...");
        EXPECT_EQ (choosers[0].patterns, "*.bin");
        EXPECT_EQ (choosers[2].kind, ScriptedDialogLayer::ChooserKind::directory);
    }
    EXPECT_EQ (&DialogLayer::get(), &real);
}

TEST (ScriptedDialogLayer, ThreeButtonBoxesTakeTheirOwnAnswersAndCancelWhenUnscripted)
{
    ScriptedDialogLayer dialogs;
    // The queues are separate: if the three-button boxes took from this one, the results would not
    // start with 2.
    dialogs.addOkCancelAnswer (true);   // not for a three-button box
    dialogs.addThreeButtonAnswer (2);
    dialogs.addThreeButtonAnswer (1);

    std::vector<int> results;
    // Three boxes are open before the loop runs, with two answers queued. They are answered first
    // in, first out, and the third gets 0 for cancel.
    for (int i = 0; i < 3; ++i)
        DialogLayer::get().showThreeButtonBoxAsync (DialogLayer::Icon::question, "Unsaved", "Save first?", "Save", "Don't Save",
                                                    "Cancel", nullptr, [&] (int answer) { results.push_back (answer); });
    EXPECT_TRUE (results.empty());
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (results, (std::vector<int> { 2, 1, 0 }));

    const auto boxes = dialogs.getMessageBoxes();
    ASSERT_EQ (boxes.size(), 3u);
    EXPECT_EQ (boxes[0].button + "|" + boxes[0].middleButton + "|" + boxes[0].cancelButton, "Save|Don't Save|Cancel");
}
