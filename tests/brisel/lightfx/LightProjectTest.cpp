/*
 * Checks a whole project: pad input goes in, passes through the chain of each enabled track, and
 * ends at the hardware output and its sender. Tagger devices write to a shared log, so the tests
 * can see which tracks were reached and in what order, while a Probe keeps the lists themselves.
 * Screen colours are checked after the clock has moved on, because the scheduler renders later;
 * clearing everything acts at once. The last test destroys a project that still has work planned.
 */
#include "LightTestSupport.h"

using namespace LightTest;

namespace
{
    /** Notes which track's chain saw each list, in order. */
    struct Tagger : Device
    {
        // The log is a reference shared by all taggers and their clones, which puts the entries of
        // different tracks into one order.
        Tagger (std::vector<std::string>& l, std::string t) : Device ("tag", "Tag"), log (l), tag (std::move (t)) {}
        // Writes its tag before passing the list on, so the log shows the order of arrival.
        void process (SignalList l) override { log.push_back (tag); invokeOutput (std::move (l)); }
        void reset() override { log.push_back (tag + " reset"); }
        std::unique_ptr<Device> clone() const override { return std::make_unique<Tagger> (log, tag); }
        std::vector<std::string>& log;
        std::string tag;
    };

    /** Tracks "a", "b" and "c", each chain one Tagger; the given one disabled. */
    void addTaggedTracks (Project& p, std::vector<std::string>& log, int disabled)
    {
        for (auto* name : { "a", "b", "c" })
            p.addTrack (name)->chain->add (std::make_unique<Tagger> (log, name));
        p.tracks[(size_t) disabled]->enabled = false;
    }
}

TEST (LightProject, NewProjectDefaultsAndOutputs)
{
    ProjectFixture f;
    auto& p = f.project;
    EXPECT_EQ (p.params.bpm, 120);
    EXPECT_EQ (p.params.macros, (std::array<int, 4> { 1, 1, 1, 1 }));
    EXPECT_TRUE (p.tracks.empty());
    EXPECT_EQ (p.params.scheduler, &p.scheduler);
    EXPECT_EQ (p.scheduler.getScreens(), (std::vector<Screen*> { &p.output.screen }));
    // There is one output, and any of these numbers leads to it, the negative one included.
    for (int n : { 0, 5, -1 })
        EXPECT_EQ (p.params.outputAt (n), &p.output);

    auto* t = p.addTrack ("Track 1");
    EXPECT_EQ (t->name, "Track 1");
    EXPECT_EQ (t->chain->owner, t);
    EXPECT_EQ (t->chain->params, &p.params);
}

TEST (LightProject, PadInputReachesEnabledTracksInOrder)
{
    ProjectFixture f;
    auto& p = f.project;
    std::vector<std::string> log;
    addTaggedTracks (p, log, 1);

    int activity = 0;
    p.tracks[2]->chain->devices[0]->onActivity = [&] { ++activity; };
    p.params.macros = { 4, 3, 2, 1 };
    p.handlePadInput (44, true, 100);
    EXPECT_EQ (log, (std::vector<std::string> { "a", "c" }));
    EXPECT_EQ (activity, 1);

    // Both lists reach the hardware screen in track order; the later one's layer-0 signal wins.
    f.clock().advanceTo (30);
    EXPECT_EQ (p.output.screen.lastColours[44], Color (50, 50, 50));
    // The lists of both tracks are drawn in one render, so only one message goes out.
    ASSERT_EQ (f.sender.sent.size(), 1u);
    EXPECT_EQ (f.sender.sent[0].bytes[10], 38);    // pad 44, row 4 column 4: LED 9 * 4 + 4 - 2
    EXPECT_EQ (f.sender.sent[0].bytes[11], 101);   // channel 50 as (50 << 1) | (50 >> 5)

    // A track's own signal without destination is sent to the hardware output.
    Signal loose (nullptr, 12, Color (1, 1, 1));
    p.tracks[0]->receiveSignal (loose);
    f.clock().advanceTo (60);
    EXPECT_EQ (p.output.screen.lastColours[12], Color (1, 1, 1));
}

TEST (LightProject, PadMappingAndVelocityLevels)
{
    ProjectFixture f;
    std::vector<SignalList> seen;
    f.project.addTrack ("t")->chain->add (std::make_unique<Probe> (&seen));

    // The level is half the velocity, rounded down but at least 1, so that a very soft press
    // doesn't look like a release: 3 gives 1, 127 gives 63. When the pad is off the velocity is
    // ignored.
    struct Level { bool on; int velocity, level; };
    for (const auto& c : { Level { true, 1, 1 }, Level { true, 2, 1 }, Level { true, 3, 1 }, Level { true, 4, 2 },
                           Level { true, 127, 63 }, Level { false, 127, 0 }, Level { false, 0, 0 } })
        EXPECT_EQ (padInputLevel (c.on, c.velocity), c.level) << c.velocity;

    // Notes count their rows from the other end: the pad's row is 9 minus the note's, and the
    // column stays, so 89 becomes 19 and 45 becomes 55. Notes 80 (column 0) and 90 (row 9) are
    // refused. Controller 104 is pad 1, and 112 is past the last one. A note-on with velocity 0 is
    // a release, as MIDI defines it.
    struct Message { juce::MidiMessage m; bool used; int pad, level; };
    const Message messages[] {
        { juce::MidiMessage::noteOn (1, 89, (juce::uint8) 100), true, 19, 50 },
        { juce::MidiMessage::noteOn (1, 11, (juce::uint8) 127), true, 81, 63 },
        { juce::MidiMessage::noteOn (1, 80, (juce::uint8) 100), false, 0, 0 },
        { juce::MidiMessage::noteOn (1, 90, (juce::uint8) 100), false, 0, 0 },
        { juce::MidiMessage::noteOn (1, 45, (juce::uint8) 0),   true, 55, 0 },
        { juce::MidiMessage::noteOff (1, 45),                   true, 55, 0 },
        { juce::MidiMessage::controllerEvent (1, 104, 127),     true, 1, 63 },
        { juce::MidiMessage::controllerEvent (1, 112, 127),     false, 0, 0 },
        { juce::MidiMessage::programChange (1, 3),              false, 0, 0 },
    };
    for (const auto& c : messages)
    {
        SCOPED_TRACE (c.m.getDescription().toStdString());
        seen.clear();
        EXPECT_EQ (handleDevicePadMessage (f.project, c.m), c.used);
        // A refused message must not reach the chain at all, not even as an empty list.
        ASSERT_EQ (seen.size(), c.used ? 1u : 0u);
        if (c.used)
        {
            const auto& s = seen[0].signals.at (0);
            EXPECT_EQ (s.pad, c.pad);
            EXPECT_EQ (s.color, Color (c.level, c.level, c.level));
            EXPECT_EQ (s.output, &f.project.output);
        }
    }

    // Pads outside 0 to 100 aren't dropped but arrive as pad 11.
    for (int pad : { 101, -1 })
    {
        seen.clear();
        f.project.handlePadInput (pad, true, 127);
        EXPECT_EQ (seen.at (0).signals.at (0).pad, 11);
    }
}

TEST (LightProject, ClearAllResetsEveryTrackAndDarkensLitPads)
{
    ProjectFixture f;
    auto& p = f.project;
    std::vector<std::string> log;
    addTaggedTracks (p, log, 2);

    p.handlePadInput (33, true, 127);
    f.clock().advanceTo (30);
    ASSERT_EQ (f.sender.sent.size(), 1u);
    // The press itself has logged "a" and "b"; without this they would stand before the resets.
    log.clear();

    p.params.clearAll();
    // Track "c" is disabled and gets no input, but is still reset.
    EXPECT_EQ (log, (std::vector<std::string> { "a reset", "b reset", "c reset" }));
    ASSERT_EQ (f.sender.sent.size(), 2u);   // at once, only the pad that was lit
    EXPECT_EQ (f.sender.sent[1].bytes, (std::vector<int> { 0xF0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x70,
                                                           3, 28, 0, 0, 0, 0xF7 }));   // pad 33: LED 9 * 3 + 3 - 2
}

TEST (LightProject, DeletingTheProjectRunsNoPendingWork)
{
    // Declared outside the block because both callbacks write to it and it has to outlive the
    // project. The clock never advances, so both are still waiting when the fixture is destroyed;
    // they must be dropped then, not run.
    bool ran = false;
    {
        ProjectFixture f;
        auto* t = f.project.addTrack ("t");
        t->chain->add (std::make_unique<Probe>());
        t->chain->devices[0]->scheduleRepeating (5, [&] { ran = true; return 10.0; });
        t->chain->devices[0]->schedule ([&] { ran = true; }, 1);
    }
    EXPECT_FALSE (ran);
}
