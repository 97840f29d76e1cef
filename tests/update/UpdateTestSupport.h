#pragma once

#include "LoopbackUpdateService.h"
#include "platform/ScriptedDialogLayer.h"
#include "platform/ProgramHandOver.h"
#include "update/UpdateEnvironment.h"
#include "update/UpdateServiceClient.h"
#include "support/HangBound.h"

#include <gtest/gtest.h>

namespace Lumenstation::test
{

struct RecordingHandOver : ProgramHandOver
{
    std::vector<juce::File> launched;
    bool launchAfterExit (const juce::File& program) override { launched.push_back (program); return true; }
};

inline std::vector<juce::String> chooserTitles (const ScriptedDialogLayer& dialogs)
{
    std::vector<juce::String> titles;
    for (auto& r : dialogs.getChooserRequests())
        titles.push_back (r.title);
    return titles;
}

using LumenTest::pumpUntil;

inline void pumpFor (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

/** The loopback service, the client pointed at it, recording dialogs, hand-over and quit, and
    windows kept off the desktop. */
class UpdateFlowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Exempts the loopback addresses from a proxy set in the environment; the 1 overwrites an
        // existing value.
        setenv ("no_proxy", "127.0.0.1,localhost", 1);
        UpdateServiceClient::configure (service.settings());
        UpdateEnvironment::setWindowsOnDesktop (false);
        UpdateEnvironment::setHandsOverPrograms (true);
        UpdateEnvironment::setQuitRequest ([this] { ++quitRequests; });
        ProgramHandOver::set (&handOver);
    }

    void TearDown() override
    {
        // Lets work queued on the message thread run while the recorders are still installed.
        pumpFor (50);
        ProgramHandOver::set (nullptr);
        UpdateEnvironment::setQuitRequest (nullptr);
        UpdateEnvironment::setHandsOverPrograms (UpdateEnvironment::systemHandsOverPrograms);
        UpdateServiceClient::configure ({});
    }

    LoopbackUpdateService service;
    ScriptedDialogLayer dialogs;   // installed as the program's layer while it lives
    RecordingHandOver handOver;
    int quitRequests = 0;
};

inline juce::MemoryBlock testBytes (int size, int seed = 3)
{
    juce::MemoryBlock b ((size_t) size);
    // With seed 3 the bytes run 3, 10, 17; the cast wraps, so the pattern repeats after 256 bytes.
    for (int i = 0; i < size; ++i)
        b[i] = (char) (i * 7 + seed);
    return b;
}

} // namespace Lumenstation::test
