#pragma once

#include <gtest/gtest.h>
#include "../../support/VersionedTestSupport.h"
#include "devices/versioned/core/HalvoDevice.h"
#include "devices/versioned/core/MerrowDevice.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"
#include "devices/versioned/sequencer/ui/HalvoDeviceSeqV010400.h"
#include "devices/versioned/sequencer/ui/MerrowDeviceSeqV010800.h"

namespace SeqUiTest
{
using Bytes = std::vector<std::vector<int>>;

/** A sender that also counts the settings-changed reports. */
struct CountingSender : LumenTest::RecordingAppEnvironment
{
    void setSettingsChanged (bool changed) override { changes += changed ? 1 : 0; }
    int changes = 0;
};

struct Halvo
{
    using Facade = Lumenstation::HalvoDevice;
    using Imp = Lumenstation::HalvoDeviceImpV010400;
    using Page = Lumenstation::HalvoDeviceSeqV010400;
};

struct Merrow
{
    using Facade = Lumenstation::MerrowDevice;
    using Imp = Lumenstation::MerrowDeviceImpV010800;
    using Page = Lumenstation::MerrowDeviceSeqV010800;
};

/** One family's device on a recording sender with its sequencer page open, and helpers that act
    as the user does. */
template <typename Family>
struct OpenPage
{
    using Page = typename Family::Page;

    Lumenstation::SequencerState& state() { return imp.getSequencerState(); }

    Lumenstation::SeqGrid& grid (int seq)                { return *page.getSeqGrid (seq); }
    finchwork::widgets::PianoGrid& piano (int seq)       { return grid (seq).getPianoGrid(); }
    Lumenstation::SeqTabBarComponent& bar (int seq)      { return grid (seq).getTabBar(); }

    /** Sets a sequence's length as the user does, then forgets what was sent. */
    void setLength (int seq, int steps)
    {
        bar (seq).getLengthSlider().setValue (steps, juce::sendNotificationSync);
        forget();
    }

    /** Draws a note as the user does: the grid asks its listener first. */
    finchwork::widgets::PianoGridNote* insert (int seq, int row, int step)
    {
        auto& grid = piano (seq);
        auto* note = new finchwork::widgets::PianoGridNote (&grid);
        note->setNote (row, (float) step, grid.getDefaultNoteLength(), 1.0f);
        if (grid.addNoteItem (note))
            return note;
        delete note;
        return nullptr;
    }

    /** The bytes after the family header (command and data) of each message sent, then forgets
        them; also checks the family header. */
    Bytes takeSent()
    {
        Bytes out;
        for (auto& s : sender.sent)
        {
            const auto data = LumenTest::dataOf (s.message);
            const std::vector<int> header { 0x00, 0x20, 0x32, 0x00, 0x01, Page::family().merrow ? 0x41 : 0x40, 0x7f };
            EXPECT_EQ (std::vector<int> (data.begin(), data.begin() + 7), header);
            out.push_back (std::vector<int> (data.begin() + 7, data.end()));
        }
        forget();
        return out;
    }

    std::vector<juce::String> descriptions() const
    {
        std::vector<juce::String> out;
        for (auto& s : sender.sent)
            out.push_back (s.description);
        return out;
    }

    void forget() { sender.sent.clear(); sender.changes = 0; }

    CountingSender sender;
    typename Family::Imp& imp = *new typename Family::Imp (&sender);
    typename Family::Facade device { std::unique_ptr<typename Family::Imp> (&imp) };
    Page& page = *dynamic_cast<Page*> (device.getPage (1));
};

} // namespace SeqUiTest
