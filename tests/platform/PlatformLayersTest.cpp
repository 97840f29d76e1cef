#include <gtest/gtest.h>

#include "platform/LinuxMidiDeviceRestarter.h"
#include "platform/ScriptedDialogLayer.h"
#include "platform/SystemMidiPortLayer.h"
#include "platform/WindowsMidiDeviceRestarter.h"

using namespace Lumenstation;

namespace
{
    struct NullCallback : juce::MidiInputCallback
    {
        void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) override {}
    };

    struct CapturingLogger : juce::Logger
    {
        CapturingLogger()  { juce::Logger::setCurrentLogger (this); }
        ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& m) override { lines.add (m); }
        juce::StringArray lines;
    };
}

TEST (SystemMidiPortLayer, WithoutSequencerListsAndOpensNothing)
{
    if (SystemMidiPortLayer::isMidiSystemAvailable())
        GTEST_SKIP() << "this machine has an ALSA sequencer";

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
    EXPECT_EQ (layer.openInput ({}, &callback), nullptr);
    EXPECT_EQ (layer.openInput ("x", nullptr), nullptr);
    EXPECT_EQ (layer.openOutput ({}), nullptr);
}

TEST (LinuxMidiDeviceRestarter, LogsThatThereIsNothingToRestartAndSucceeds)
{
    CapturingLogger log;
    LinuxMidiDeviceRestarter restarter;
    EXPECT_TRUE (restarter.restartMidiDevices());
    EXPECT_EQ (restarter.getNumCalls(), 1);
    ASSERT_EQ (log.lines.size(), 1);
    EXPECT_TRUE (log.lines[0].startsWith ("LinuxMidiDeviceRestarter::restartMidiDevices : "));

    auto system = createSystemMidiDeviceRestarter();
    EXPECT_NE (dynamic_cast<LinuxMidiDeviceRestarter*> (system.get()), nullptr);
    EXPECT_TRUE (system->restartMidiDevices());
}

TEST (ScriptedDialogLayer, InstallsItselfRecordsBoxesAndAnswersFromQueues)
{
    auto& real = DialogLayer::get();
    {
        ScriptedDialogLayer dialogs;
        ASSERT_EQ (&DialogLayer::get(), &dialogs);

        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "HALVO",
                                                "Midi device maybe has been occupied by other applications. \n "
                                                "Quit other applications and restart lumenStation.", "Got it");

        std::vector<bool> results;
        dialogs.addOkCancelAnswer (true);
        DialogLayer::get().showOkCancelBoxAsync (DialogLayer::Icon::question, "Q1", "first", "Yes", "No", nullptr,
                                                 [&] (bool ok) { results.push_back (ok); });
        DialogLayer::get().showOkCancelBoxAsync (DialogLayer::Icon::question, "Q2", "second", "Yes", "No", nullptr,
                                                 [&] (bool ok) { results.push_back (ok); });
        EXPECT_TRUE (results.empty()) << "answers come asynchronously, as from a real box";
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (results, (std::vector<bool> { true, false })) << "an unscripted box is cancelled";

        const juce::File picked ("/tmp/firmware.bin");
        dialogs.addChooserAnswer (picked);
        EXPECT_EQ (DialogLayer::get().chooseFileToOpen ("Select a firmware file to open...", {}, "*.bin"), picked);
        EXPECT_EQ (DialogLayer::get().chooseFileToSave ("Save", {}, "*.lsp"), std::nullopt);
        EXPECT_EQ (DialogLayer::get().chooseDirectory ("Folder", {}), std::nullopt);

        const auto boxes = dialogs.getMessageBoxes();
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
