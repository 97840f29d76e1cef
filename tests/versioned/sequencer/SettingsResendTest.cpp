#include <gtest/gtest.h>
#include "../support/FamilyOnTheDeviceManager.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/versioned/core/HalvoDevice.h"
#include "devices/versioned/core/MerrowDevice.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"
#include "devices/versioned/pages/SequencerSettingsModel.h"
#include "emulation/versioned/EmulatedSequencer.h"

using namespace Lumenstation;

namespace
{
    /** An emulated sequencer on the real device manager whose settings read is polled by hand:
        after each poll the device's answer (if any) is handed over, and the device manager ticks
        once every pollsPerTick polls (its 500 ms against the read's 100 ms or 20 ms polls).

        The MIDI monitor's rows of the read are kept as "Out|description" and "In"; a resend row
        also names how many polls after its request it went out ("Out|Resend Request +5"). */
    template <typename Facade, typename Imp, typename Emulated>
    struct SequencerReadByHand
    {
        SequencerReadByHand (const juce::String& modelName, int pollsPerTickToUse)
            : setup (modelName, 400), pollsPerTick (pollsPerTickToUse),
              imp (dynamic_cast<VersionedSequencerImp&> (*dynamic_cast<VersionedDevice&> (*setup.device).getImplementation()))
        {
            imp.setTaskRunner (runner);
            // Versions the implementation speaks, so it is kept (with its runner) on connecting.
            setup.emulated.setVersions (1, imp.getImplementationVersion());
        }

        /** Connects; the device manager starts the read, which then runs to its end. */
        bool connectAndRead()
        {
            if (! setup.tickUntil ([this] { return imp.getSyncThread() != nullptr; }))
                return false;
            handOver();
            setup.owner.monitorRows.clear();

            auto& rows = setup.owner.monitorRows;
            int tagged = 0, requestPoll = 0;
            for (int poll = 1; runner.pollAll(); ++poll)
            {
                if (poll > 20000)
                    return false;

                for (; tagged < rows.size(); ++tagged)
                    tag (rows.getReference (tagged), poll, requestPoll);

                if (afterPoll)
                    afterPoll();
                handOver();
                if (poll % pollsPerTick == 0)
                {
                    setup.manager->timerCallback();
                    setup.manager->stopTimer();
                }
            }
            return true;
        }

        const juce::StringArray& rows() const { return setup.owner.monitorRows; }

        /** Whether the settings page shows the device's value of this setting. */
        bool showsDeviceValue (int id) { return (int) imp.getParameterValue (0, id) == setup.emulated.getSetting ((uint8_t) id); }

        /** The read ended as a complete one does: the device ready and marked as read. */
        void expectCompleteEnd()
        {
            EXPECT_EQ (setup.device->getStatus(), DeviceStatus::DEVICE_READY);
            EXPECT_TRUE (setup.device->isSyncedFromDevice());
        }

        void tag (juce::String& row, int poll, int& requestPoll)
        {
            if (row == "Out|Resend Request")
                row << " +" << (poll - requestPoll);
            else if (row.startsWith ("Out|"))
                requestPoll = poll;
        }

        void handOver()
        {
            EXPECT_TRUE (LumenTest::settle (setup.hub));
        }

        ManualTaskRunner runner;   // outlives the implementation that runs its tasks on it
        std::function<void()> afterPoll;   // what happens on the device after each poll
        LumenTest::FamilyOnTheDeviceManager<Facade, Imp, Emulated> setup;
        const int pollsPerTick;
        VersionedSequencerImp& imp;
    };

    /** The rows a request gives: sent, then (when lost) sent again that many polls later, then
        the one answer. */
    struct ExpectedRows
    {
        void request (const juce::String& description, int resentAfterPolls = 0)
        {
            rows.add ("Out|" + description);
            if (resentAfterPolls > 0)
                rows.add ("Out|Resend Request +" + juce::String (resentAfterPolls));
            rows.add ("In");
        }

        void requests (int count, const juce::String& description)
        {
            for (int i = 0; i < count; ++i)
                request (description);
        }

        juce::StringArray rows;
    };

    /** Sequences of a Halvo with three steps in all: two in the first, one in the third. */
    EmulatedSequenceModel threeSteps()
    {
        EmulatedSequenceModel sequences;
        for (int seq = 0; seq < 8; ++seq)
            sequences.setLength (seq, seq == 0 ? 2 : (seq == 2 ? 1 : 0));
        return sequences;
    }
}

//==============================================================================
// A request lost on its way is sent again while the sync waits for its answer, in every phase:
// a Halvo from the fifth poll spent waiting (100 ms polls), a Merrow from the seventeenth (20 ms).
// The waiting polls are counted for each request: an answer ends the count, so a later lost
// request waits its own polls before it goes again, and the answers of a device that is merely
// slow are never asked for twice.

TEST (SettingsResend, AHalvoReadSendsEachLostRequestAgainAndShowsTheDevicesValues)
{
    SequencerReadByHand<HalvoDevice, HalvoDeviceImpV010400, EmulatedHalvo> read ("HALVO", 5);
    auto& emulated = read.setup.emulated;
    auto sequences = threeSteps();
    sequences.addNote (0, 1, 64);
    emulated.setSequences (sequences);
    emulated.setKnob (0, 0, 0, 77);

    // The first request of each phase is lost, and the second settings request as well.
    emulated.loseNextMessageOf ({ 0x74, 0x16, 0x07, 0x59, 0x6f, 0x71 });

    auto* model = read.imp.getSequencerModel();
    ASSERT_NE (model, nullptr);
    ASSERT_FALSE (read.showsDeviceValue (0x16));
    ASSERT_FALSE (read.showsDeviceValue (0x07));
    ASSERT_NE (model->getKnobByte (0, 0, 0), 77);

    ASSERT_TRUE (read.connectAndRead());

    ExpectedRows expected;
    expected.request ("BootLoader Status", 5);
    expected.request ("", 5);
    expected.request ("", 5);
    expected.requests (39, "");
    expected.request ("Programmable Knobs", 5);
    expected.requests (31, "Programmable Knobs");
    expected.request ("SeqInfo Request idx 1", 5);
    for (int s = 2; s <= 8; ++s)
        expected.request ("SeqInfo Request idx " + juce::String (s));
    expected.request ("Get/Set By Id", 5);
    expected.requests (2, "Get/Set By Id");
    EXPECT_EQ (read.rows(), expected.rows);

    read.expectCompleteEnd();
    EXPECT_TRUE (read.showsDeviceValue (0x16));
    EXPECT_TRUE (read.showsDeviceValue (0x07));
    EXPECT_EQ (model->getKnobByte (0, 0, 0), 77);
    EXPECT_EQ (read.imp.getSequencerState().get (0)->notes.size(), 1u);
}

TEST (SettingsResend, AMerrowReadSendsEachLostRequestAgainAndShowsTheDevicesValues)
{
    SequencerReadByHand<MerrowDevice, MerrowDeviceImpV010800, EmulatedMerrow> read ("MERROW", 25);
    auto& emulated = read.setup.emulated;
    emulated.setKnob (0, 0, 0, 77);
    emulated.setPreset (0, 1, 42);
    emulated.loseNextMessageOf ({ 0x74, 0x51, 0x59, 0x5e });

    auto* model = read.imp.getSequencerModel();
    ASSERT_NE (model, nullptr);
    ASSERT_FALSE (read.showsDeviceValue (0x51));
    ASSERT_NE (model->getKnobByte (0, 0, 0), 77);
    ASSERT_NE (model->getPreset (0, 1), 42);

    ASSERT_TRUE (read.connectAndRead());

    ExpectedRows expected;
    expected.request ("BootLoader Status", 17);
    expected.request ("", 17);
    expected.requests (54, "");
    expected.request ("Programmable Knobs", 17);
    expected.requests (63, "Programmable Knobs");
    expected.request ("Channel Sound Presets", 17);
    expected.requests (143, "Channel Sound Presets");
    EXPECT_EQ (read.rows(), expected.rows);

    read.expectCompleteEnd();
    EXPECT_TRUE (read.showsDeviceValue (0x51));
    EXPECT_EQ (model->getKnobByte (0, 0, 0), 77);
    EXPECT_EQ (model->getPreset (0, 1), 42);
}

TEST (SettingsResend, AKnobTurnedWhileARequestWaitsDoesNotEndTheRead)
{
    // The knob's reply is no answer to a lost settings request: the wait goes on with its count,
    // the request goes again from its fifth waiting poll and the read goes on.
    SequencerReadByHand<HalvoDevice, HalvoDeviceImpV010400, EmulatedHalvo> read ("HALVO", 5);
    auto& emulated = read.setup.emulated;
    EmulatedSequenceModel sequences;
    for (int seq = 0; seq < 8; ++seq)
        sequences.setLength (seq, 0);
    emulated.setSequences (sequences);
    emulated.loseNextMessageOf ({ 0x16 });

    bool turned = false;
    read.afterPoll = [&]
    {
        if (! turned && read.rows().contains ("Out|"))
        {
            emulated.sendKnobReply (0x59, 0, 3);
            turned = true;
        }
    };
    ASSERT_TRUE (read.connectAndRead());

    ExpectedRows expected;
    expected.request ("BootLoader Status");
    expected.rows.addArray ({ "Out|", "In" });   // the lost request, the knob
    expected.rows.addArray ({ "Out|Resend Request +5", "In" });
    expected.requests (40, "");
    expected.requests (32, "Programmable Knobs");
    for (int s = 1; s <= 8; ++s)
        expected.request ("SeqInfo Request idx " + juce::String (s));
    EXPECT_EQ (read.rows(), expected.rows);
    read.expectCompleteEnd();
    EXPECT_TRUE (read.showsDeviceValue (0x16));
}

TEST (SettingsResend, ASecondLostSequenceRequestInTheSamePhaseWaitsItsOwnPollsBeforeItGoesAgain)
{
    // In the sequence phases of the settings read as well, a lost request is sent again from its
    // own fifth waiting poll, whatever the requests before it waited.
    SequencerReadByHand<HalvoDevice, HalvoDeviceImpV010400, EmulatedHalvo> read ("HALVO", 5);
    auto& emulated = read.setup.emulated;
    emulated.setSequences (threeSteps());

    // The first two information requests and the first two step requests are lost: the command
    // is armed again once the device took the first resend of its phase.
    emulated.loseNextMessageOf ({ 0x6f, 0x71 });
    int seen = 0, resends = 0;
    read.afterPoll = [&]
    {
        for (; seen < read.rows().size(); ++seen)
            if (read.rows()[seen].startsWith ("Out|Resend Request"))
            {
                EXPECT_TRUE (LumenTest::hubDone (read.setup.hub));
                if (++resends == 1)
                    emulated.loseNextMessageOf ({ 0x6f });
                else if (resends == 3)
                    emulated.loseNextMessageOf ({ 0x71 });
            }
    };

    ASSERT_TRUE (read.connectAndRead());

    ExpectedRows expected;
    expected.request ("BootLoader Status");
    expected.requests (41, "");
    expected.requests (32, "Programmable Knobs");
    expected.request ("SeqInfo Request idx 1", 5);
    expected.request ("SeqInfo Request idx 2", 5);
    for (int s = 3; s <= 8; ++s)
        expected.request ("SeqInfo Request idx " + juce::String (s));
    expected.request ("Get/Set By Id", 5);
    expected.request ("Get/Set By Id", 5);
    expected.request ("Get/Set By Id");
    EXPECT_EQ (read.rows().joinIntoString ("\n").toStdString(), expected.rows.joinIntoString ("\n").toStdString());
    read.expectCompleteEnd();
}
