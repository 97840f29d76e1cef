/*
 * Tests the light-effects page as a whole, from its layout and controls to the bytes a device
 * receives. Most tests use a fixture whose sender records messages and whose clock moves by hand,
 * with probes in the tracks' chains storing the signals that reach them. A second fixture connects
 * the page to an emulated device through a MIDI hub, so LED state can be read back. Putting the
 * page on an editor component, or taking it off, is what starts and ends its contact with the
 * device. Edits that come from clicks and menus are posted, so those tests run the message loop
 * before checking the result.
 */
#include "UiTestSupport.h"
#include "../LightTestSupport.h"
#include "devices/brisel/lightfx/engine/ColourOperations.h"
#include "devices/brisel/lightfx/engine/OperationCatalogue.h"
#include "devices/brisel/lightfx/ui/BriselLightEffects.h"
#include "devices/brisel/BriselDeviceImpl.h"
#include "devices/brisel/BriselProtocol.h"

using namespace Lumenstation;
using BriselTest::Bytes;

namespace
{
    // A page on a manual clock with a recording sender and a device whose status the test sets.
    // Each track's chain holds a probe that records what reaches it.
    struct Page
    {
        explicit Page (int width = 800, int height = 500)
        {
            // The clock is handed over to the page, so tests that must move time fetch it back
            // through the project's scheduler, as EmulatedPage does.
            page = std::make_unique<BriselLightEffects> (&sender, &device, std::make_unique<Brisel::ManualLightClock>());
            page->setSize (width, height);
        }

        LightTest::Probe& probeOn (Brisel::Track& track)
        {
            // The chain owns the probe and appends it at the end, which is why devices.back() is
            // the object just added. The returned reference holds only as long as the probe stays
            // in the chain.
            track.chain->add (std::make_unique<LightTest::Probe> (&seen));
            return static_cast<LightTest::Probe&> (*track.chain->devices.back());
        }

        std::vector<Bytes> sentBytes()
        {
            std::vector<Bytes> out;
            for (auto& s : sender.getSent())
                out.push_back (BriselTest::rawOf (s.message));
            return out;
        }

        // The page is given raw pointers to sender and device. Declaring both ahead of it means
        // they are destroyed after it, so the pointers stay valid while the page shuts down.
        BriselTest::Sender sender;
        Device device;
        // Held by pointer so that a test can destroy the page early, while posted work is still
        // waiting in the message queue.
        std::unique_ptr<BriselLightEffects> page;
        std::vector<Brisel::SignalList> seen;
    };
}

TEST (BriselLightEffects, NewPageHasOneTrackDefaultValuesAndTheAddButtonInTheMiddle)
{
    Page p;
    auto& project = p.page->getProject();
    ASSERT_EQ (project.tracks.size(), 1u);
    EXPECT_EQ (project.tracks[0]->name, "Track 1");
    EXPECT_EQ (p.page->selectedTrack(), project.tracks[0].get());
    EXPECT_EQ (p.page->bpmSlider.getValue(), 120.0);
    for (auto& slider : p.page->macroSliders)
        EXPECT_EQ (slider.getValue(), 1.0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (p.page->macroLabels[(size_t) i].getText(), "Macro" + juce::String (i + 1));

    // At 800 x 500 the area keeps a margin of 10 at the left, right and bottom: 10 + 780 = 790 and
    // 78 + 412 = 490. The 24-pixel button is centred in it, at 10 + (780 - 24) / 2 = 388 and 78 +
    // (412 - 24) / 2 = 272.
    EXPECT_EQ (p.page->chainArea, juce::Rectangle<int> (10, 78, 780, 412));
    EXPECT_TRUE (p.page->addDeviceButton.isVisible());
    EXPECT_FLOAT_EQ (p.page->addDeviceButton.thickness, 1.5f);
    EXPECT_EQ (p.page->addDeviceButton.getBounds(), juce::Rectangle<int> (388, 272, 24, 24));
    EXPECT_FALSE (p.page->chainViewport.isVisible());
    // The viewport is the chain area inset by 12 on each side, hence 780 - 24 = 756 by 412 - 24 =
    // 388. It has its bounds even while hidden.
    EXPECT_EQ (p.page->chainViewport.getBounds(), juce::Rectangle<int> (22, 90, 756, 388));
}

TEST (BriselLightEffects, NarrowPageSqueezesTheLastToolsToNothing)
{
    Page p (300, 400);
    EXPECT_EQ (p.page->importButton.getBounds(), juce::Rectangle<int> (10, 10, 70, 26));
    EXPECT_EQ (p.page->exportButton.getBounds(), juce::Rectangle<int> (86, 10, 70, 26));
    EXPECT_EQ (p.page->bpmLabel.getBounds(), juce::Rectangle<int> (172, 10, 36, 26));
    // With a width of 300 and a margin of 10, the tools end at x = 290. The tempo slider starts at
    // 208 and gets the remaining 82, so the macro labels and sliders after it shrink to width 0
    // rather than going negative.
    EXPECT_EQ (p.page->bpmSlider.getBounds(), juce::Rectangle<int> (208, 10, 82, 26));
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (p.page->macroLabels[i].getWidth(), 0);
        EXPECT_EQ (p.page->macroSliders[i].getWidth(), 0);
    }
}

TEST (BriselLightEffects, SlidersWriteTempoAndMacrosIntoTheProject)
{
    Page p;
    // The synchronous notification runs the slider's callback before setValue returns, so the
    // project can be checked without running the message loop.
    p.page->bpmSlider.setValue (500.0, juce::sendNotificationSync);
    p.page->macroSliders[2].setValue (42.0, juce::sendNotificationSync);
    EXPECT_EQ (p.page->getProject().params.bpm, 500);
    const std::array<int, 4> macros { 1, 1, 42, 1 };
    EXPECT_EQ (p.page->getProject().params.macros, macros);
}

TEST (BriselLightEffects, JoiningTheEditorEntersProgramModeOnlyWhenReadyElseResetsEveryChain)
{
    for (int status : { (int) DeviceStatus::DEVICE_READY, 2 })
    {
        Page p;
        p.device.setStatus (status);
        auto& project = p.page->getProject();
        auto& first = p.probeOn (*project.tracks[0]);
        // A disabled track is included to show that resetting reaches each chain, whatever the
        // track's enabled flag says.
        auto* second = project.addTrack ("off");
        second->enabled = false;
        auto& disabled = p.probeOn (*second);
        // Drops whatever setup caused to be sent, so the checks below see only what joining the
        // editor sends.
        p.sender.clear();

        juce::Component editor;
        editor.addAndMakeVisible (*p.page);
        if (status == DeviceStatus::DEVICE_READY)
        {
            const std::vector<Bytes> expected { { 0xF0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F, 0x66, 1, 0xF7 } };
            EXPECT_EQ (p.sentBytes(), expected);
            EXPECT_EQ (p.sender.getSent()[0].description, "Light FX: enter program mode");
            EXPECT_EQ (first.resets, 0);
        }
        else
        {
            EXPECT_TRUE (p.sender.getSent().empty());
            EXPECT_EQ (first.resets, 1);
            EXPECT_EQ (disabled.resets, 1);
        }

        p.sender.clear();
        editor.removeChildComponent (p.page.get());   // leaving: never the exit message, always a reset
        // Index 8 is where 0x66 stands in the enter message expected above. Leaving may send
        // nothing or something else, but its first message must not carry that byte there.
        EXPECT_TRUE (p.sentBytes().empty() || p.sentBytes()[0][8] != 0x66);
        // The counts add up over both steps: a ready device gets 0 resets on joining and 1 on
        // leaving, while a device that is not ready gets 1 + 1 = 2.
        EXPECT_EQ (disabled.resets, status == DeviceStatus::DEVICE_READY ? 1 : 2) << status;
    }
}

TEST (BriselLightEffects, DevicePadMessagesCountOnlyWhileOnTheEditor)
{
    Page p;
    p.probeOn (*p.page->getProject().tracks[0]);

    // The page has no parent yet, so this device message must be dropped before it reaches the
    // chain.
    p.page->handleDeviceMidi (juce::MidiMessage::noteOn (1, 89, (juce::uint8) 100));
    EXPECT_TRUE (p.seen.empty());
    p.page->handlePadInput (101, true, 127);   // presses from the preview pictures always count
    ASSERT_EQ (p.seen.size(), 1u);
    EXPECT_EQ (p.seen[0].signals.at (0).pad, 11);

    juce::Component editor;
    editor.addAndMakeVisible (*p.page);
    p.seen.clear();
    p.page->handleDeviceMidi (juce::MidiMessage::noteOn (1, 89, (juce::uint8) 100));
    p.page->handleDeviceMidi (juce::MidiMessage::noteOn (1, 80, (juce::uint8) 100));   // ignored
    ASSERT_EQ (p.seen.size(), 1u);
    ASSERT_EQ (p.seen[0].signals.size(), 1u);
    // Note 89 from the device becomes pad 19 in the engine, and velocity 100 becomes the grey
    // level 50. Note 80 adds no signal list, so the size check above still finds one.
    EXPECT_EQ (p.seen[0].signals[0].pad, 19);
    EXPECT_EQ (p.seen[0].signals[0].color, Brisel::Color (50, 50, 50));
    editor.removeChildComponent (p.page.get());
}

namespace
{
    // A ready page connected to an emulated Brisel on a hub, on a manual clock. The page is put
    // on (and taken off) the editor by the test; leaving, it detaches from the hub.
    struct EmulatedPage
    {
        EmulatedPage()
        {
            // The sender is connected before a test puts the page on the editor, because joining
            // sends the program mode message at once and the emulated device has to receive it.
            sender.connect (hub, emulated.getPortIdentifier());
            device.setStatus (DeviceStatus::DEVICE_READY);
        }

        ~EmulatedPage()
        {
            // The page leaves first, while the sender is still connected, so that anything it
            // sends on the way out can be delivered. Only then is the sender detached and the hub
            // checked.
            editor.removeChildComponent (&page);
            sender.detach();
            EXPECT_TRUE (LumenTest::hubDone (hub));
        }

        /** Lets the engine render and the device take what it sent. */
        void render()
        {
            // Time stands still on the manual clock, so the engine renders nothing until it is
            // advanced. The hub must then be done before a test reads an LED, or it could see the
            // old state.
            clock.advanceBy (30);
            EXPECT_TRUE (LumenTest::hubDone (hub));
        }

        EmulatedMidiHub hub;
        EmulatedBrisel& emulated = hub.add<EmulatedBrisel>();
        BriselTest::Sender sender;
        Device device;
        BriselLightEffects page { &sender, &device, std::make_unique<Brisel::ManualLightClock>() };
        // The member order matters here: the reference is taken from the finished page, so it must
        // be declared after it. The cast holds because the page was built with a ManualLightClock
        // on the line above.
        Brisel::ManualLightClock& clock = static_cast<Brisel::ManualLightClock&> (page.getProject().scheduler.getClock());
        juce::Component editor;
    };
}

TEST (BriselLightEffects, PressOnTheEmulatedDeviceLightsTheLedThroughThePagesChain)
{
    EmulatedPage f;
    int answers = 0;
    // Counting and forwarding happen in one callback, so the wait below ends only once the page
    // has been given the press.
    f.sender.onAnswer = [&] (const juce::MidiMessage& m) { ++answers; f.page.handleDeviceMidi (m); };   // the device's hand-over
    f.page.selectedChain()->add (std::make_unique<Brisel::Paint> (Brisel::Color (0, 63, 0)));

    f.editor.addAndMakeVisible (f.page);
    ASSERT_TRUE (LumenTest::hubDone (f.hub));
    EXPECT_TRUE (f.emulated.isInProgramMode());

    f.emulated.pressKey (44, 100);   // pad 44 is LED 38
    ASSERT_TRUE (BriselTest::Sender::pumpUntil ([&] { return answers > 0; }));
    f.render();
    // The press would enter as a grey, but Paint replaces its colour with pure green. The engine's
    // 63 arrives at the device as 127.
    EXPECT_EQ (f.emulated.getLed (38), (EmulatedBrisel::LedState { 3, 0, 127, 0 }));
    EXPECT_EQ (f.emulated.getNumBadFrames(), 0);
}

TEST (BriselLightEffects, ReturningToThePageSendsEveryLedAgainOverWhatOtherPagesWrote)
{
    EmulatedPage f;
    f.editor.addAndMakeVisible (f.page);
    f.render();

    // Another page lights LED 38 directly while the light effect is away.
    f.editor.removeChildComponent (&f.page);
    // Lets time pass while the page is away, so that rendering left over from before cannot
    // overwrite the red sent next.
    f.clock.advanceBy (30);
    const BriselLedRecord red { 3, 38, 127, 0, 0 };
    f.sender.sendToMidiOutputs (makeBriselLedSysex (&red, 1), "program page");
    ASSERT_TRUE (LumenTest::hubDone (f.hub));
    // Proves that the red really arrived. Without this the final check for a dark LED would pass
    // even if nothing had been sent on return.
    ASSERT_EQ (f.emulated.getLed (38), (EmulatedBrisel::LedState { 3, 127, 0, 0 }));

    // Back on the page, the engine's dark screen reaches the device again.
    f.editor.addAndMakeVisible (f.page);
    f.render();
    // The engine's picture was dark before and is dark now, so sending only changed LEDs would
    // leave the red standing. The page has to send the full picture when it comes back.
    EXPECT_EQ (f.emulated.getLed (38), (EmulatedBrisel::LedState { 3, 0, 0, 0 }));
    EXPECT_EQ (f.emulated.getNumBadFrames(), 0);
}

TEST (BriselLightEffects, TheDeviceHandsItsPadMessagesToTheShownPage)
{
    BriselTest::Sender sender;
    BriselDeviceImpl impl (&sender);
    // The page belongs to the device implementation. The test only borrows it and detaches it from
    // the editor at the end.
    auto* page = dynamic_cast<BriselLightEffects*> (impl.getPage (2));
    ASSERT_NE (page, nullptr);
    std::vector<Brisel::SignalList> seen;
    page->getProject().tracks[0]->chain->add (std::make_unique<LightTest::Probe> (&seen));

    juce::Component editor;
    editor.addAndMakeVisible (*page);
    impl.processIncomingMidi (juce::MidiMessage::noteOn (1, 89, (juce::uint8) 100));
    // No message loop runs in between, so the hand-over from device to page and on into the chain
    // is synchronous.
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_EQ (seen[0].signals.at (0).pad, 19);
    editor.removeChildComponent (page);
}

namespace
{
    // Runs the message loop for 20 ms, which delivers button clicks made with triggerClick and
    // other posted callbacks. Until then their effects are not visible.
    void runPosted() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    juce::StringArray trackNames (Brisel::Project& project)
    {
        juce::StringArray names;
        for (auto& t : project.tracks)
            names.add (t->name);
        return names;
    }
}

TEST (BriselLightEffects, TrackMenuEditsArePostedAndKeepTheStripAndSelectionInStep)
{
    Page p;
    auto& project = p.page->getProject();
    auto& list = p.page->trackList;
    EXPECT_EQ (list.items.size(), 1u);

    list.addButton.triggerClick();
    runPosted();
    // Calling the callback directly adds the track at once, while the click above needed the loop.
    // Both tracks get the same name, so names do not identify a track.
    list.onAdd();
    ASSERT_EQ (trackNames (project), juce::StringArray ({ "Track 1", "New Track", "New Track" }));
    EXPECT_EQ (p.page->selectedTrackIndex, 2);
    EXPECT_TRUE (list.items[2]->selected);
    // Three tracks need 44 + 156 * 3 = 512 pixels, but the strip is never narrower than the
    // visible part of its viewport.
    EXPECT_EQ (list.getWidth(), std::max (44 + 156 * 3, p.page->trackViewport.getMaximumVisibleWidth()));

    // Deleting the selected last track selects the new last one; the result waits for the loop.
    list.onMenu (2, "Delete");
    EXPECT_EQ (project.tracks.size(), 3u);
    runPosted();
    EXPECT_EQ (project.tracks.size(), 2u);
    EXPECT_EQ (p.page->selectedTrackIndex, 1);
    EXPECT_TRUE (list.items[1]->selected);

    // Duplicate inserts the copy after the track and selects it.
    project.tracks[0]->name = "Lights";
    project.tracks[0]->chain->add (Brisel::createDevice ("Paint"));
    // Calling handleTrackMenu directly applies the edit before it returns, unlike onMenu, which
    // posts it.
    p.page->handleTrackMenu (0, "Duplicate");
    EXPECT_EQ (trackNames (project), juce::StringArray ({ "Lights", "Lights", "New Track" }));
    EXPECT_EQ (p.page->selectedTrackIndex, 1);
    EXPECT_EQ (p.page->chainContent.controls.size(), 1u);

    // A pasted track is independent of the copied one.
    p.page->handleTrackMenu (0, "Copy");
    p.page->handleTrackMenu (2, "Paste");
    ASSERT_EQ (project.tracks.size(), 4u);
    // The paste goes in after track 2, so the new track is number 3 and becomes the selected one.
    EXPECT_EQ (p.page->selectedTrackIndex, 3);
    project.tracks[3]->chain->remove (0);
    EXPECT_EQ (project.tracks[0]->chain->devices.size(), 1u);

    // Replace takes name, flag and operations and keeps the selection.
    project.tracks[0]->enabled = false;
    p.page->handleTrackMenu (0, "Copy");
    // Replace works on the track at the given index. Selecting that same track first lets the test
    // check that the chain view is rebuilt too.
    p.page->selectedTrackIndex = 2;
    p.page->handleTrackMenu (2, "Replace");
    EXPECT_EQ (project.tracks[2]->name, "Lights");
    EXPECT_FALSE (project.tracks[2]->enabled);
    EXPECT_EQ (project.tracks[2]->chain->devices.size(), 1u);
    EXPECT_EQ (p.page->selectedTrackIndex, 2);
    EXPECT_FALSE (list.items[2]->enabledToggle.getToggleState());
    EXPECT_EQ (p.page->chainContent.controls.size(), 1u);

    // Cut and Delete leave the only track alone.
    Page single;
    single.page->handleTrackMenu (0, "Cut");
    single.page->handleTrackMenu (0, "Delete");
    // Index 5 is past the only track, and the call must be ignored.
    single.page->handleTrackMenu (5, "Copy");
    EXPECT_EQ (single.page->getProject().tracks.size(), 1u);

    // A result pending when the page goes away does nothing.
    single.page->handleTrackMenu (0, "Duplicate");
    single.page->trackList.onMenu (0, "Delete");
    single.page.reset();
    runPosted();
}

TEST (BriselLightEffects, ChainViewFollowsTheSelectedChain)
{
    Page p;
    auto& project = p.page->getProject();
    p.page->addDevice (0, "Preview");
    // Index 5 is past the end of a chain of one operation, so Delay is appended after Preview.
    p.page->addDevice (5, "Delay");
    p.page->addDevice (0, "no such operation");
    ASSERT_EQ (p.page->chainContent.controls.size(), 2u);
    EXPECT_TRUE (p.page->chainViewport.isVisible());
    EXPECT_FALSE (p.page->addDeviceButton.isVisible());
    EXPECT_EQ (p.page->chainContent.controls[1]->name, "Delay");

    // The content fills the 756 x 388 viewport where it needs no scroll bar.
    EXPECT_EQ (p.page->chainContent.getBounds(), juce::Rectangle<int> (0, 0, 756, 388));
    p.page->chainViewport.setSize (200, 100);
    p.page->layoutChainArea();
    const int prefW = p.page->chainContent.preferredWidth(), prefH = p.page->chainContent.getPreferredHeight();
    EXPECT_EQ (p.page->chainContent.getBounds(), juce::Rectangle<int> (0, 0, prefW, prefH));
    p.page->resized();

    // A press on the preview picture enters the project with full velocity.
    project.tracks[0]->chain->insert (0, std::make_unique<LightTest::Probe> (&p.seen));
    p.page->refreshChainView();
    auto* preview = p.page->chainContent.previewControls.at (0);
    preview->onPadInput (19, true);
    ASSERT_EQ (p.seen.size(), 1u);
    EXPECT_EQ (p.seen[0].signals.at (0).pad, 19);
    EXPECT_EQ (p.seen[0].signals[0].color, Brisel::Color (63, 63, 63));

    // Collapse is stored in the operation; closing removes it after the click.
    p.page->chainContent.controls[2]->setCollapsed (true);
    EXPECT_TRUE (project.tracks[0]->chain->devices[2]->collapsed);
    p.page->chainContent.controls[1]->closeButton.triggerClick();
    EXPECT_EQ (project.tracks[0]->chain->devices.size(), 3u);
    runPosted();
    EXPECT_EQ (project.tracks[0]->chain->devices.size(), 2u);
    EXPECT_EQ (project.tracks[0]->chain->devices[1]->name, "Delay");
    // The row was rebuilt after the removal, so this is a new control that took its collapsed
    // state from the flag stored in the operation.
    EXPECT_TRUE (p.page->chainContent.controls[1]->collapsed);
    EXPECT_TRUE (p.page->chainContent.previewControls.empty());

    // Another track shows its own (empty) chain; coming back rebuilds the row.
    p.page->addNewTrack();
    EXPECT_TRUE (p.page->chainContent.controls.empty());
    EXPECT_TRUE (p.page->addDeviceButton.isVisible());
    p.page->trackList.items[0]->mouseDown (BriselTest::mouseAt (*p.page->trackList.items[0], { 40, 10 }));
    EXPECT_EQ (p.page->selectedTrackIndex, 0);
    EXPECT_EQ (p.page->chainContent.controls.size(), 2u);
}
