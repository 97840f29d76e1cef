#include "UiTestSupport.h"
#include "devices/brisel/lightfx/engine/ColourOperations.h"
#include "devices/brisel/lightfx/engine/ContainerOperations.h"
#include "devices/brisel/lightfx/engine/LightEffectFiles.h"
#include "devices/brisel/lightfx/ui/BriselLightEffects.h"
#include "devices/brisel/lightfx/ui/ContainerEditors.h"

using namespace Lumenstation;

namespace
{
    /** The program with the emulated Brisel connected (brisel null if it never got ready). */
    struct BriselWithLightPage : BriselTest::ManagerWithBrisel
    {
        BriselDevice* brisel = connect();

        /** Switches to the light-effect page and gives it, or null. */
        BriselLightEffects* showLightPage()
        {
            manager->showPage (2);
            return brisel != nullptr ? dynamic_cast<BriselLightEffects*> (brisel->getPage (2)) : nullptr;
        }

        /** The device reports this firmware version and is set up again; true once it is ready
            and also holds. */
        bool reportsFirmware (int version, const std::function<bool()>& also = [] { return true; })
        {
            emulated.setVersions (1, version);
            manager->selectDevice ("Brisel");
            return tickUntil ([&] { return brisel->getStatus() == DeviceStatus::DEVICE_READY && also(); });
        }
    };
}

// A light effect built on the page survives the device being set up again, whether the firmware
// version it reports is the same (the implementation stays) or another (a new implementation
// takes the effect over), and its chain still lights the emulated device's pads.
TEST (LightFxReconnect, TheEffectSurvivesAndStillLightsPads)
{
    struct Case { const char* name; int firmwareAfter; bool samePage; };
    for (const auto& c : { Case { "same firmware", 0x010203, true }, Case { "new firmware", 0x010300, false } })
    {
        SCOPED_TRACE (c.name);
        BriselWithLightPage fixture;
        ASSERT_NE (fixture.brisel, nullptr);
        auto* page = fixture.showLightPage();
        ASSERT_NE (page, nullptr);
        page->addDevice (0, "Paint");
        ASSERT_EQ (page->selectedChain()->devices.size(), 1u);
        auto* paint = dynamic_cast<Brisel::Paint*> (page->selectedChain()->devices[0].get());
        ASSERT_NE (paint, nullptr);
        paint->color = Brisel::Color (0, 63, 0);
        page->addNewTrack();                    // a second track, switched off, and back to the first
        page->getProject().tracks[1]->enabled = false;
        page->trackList.onSelect (0);
        page->bpmSlider.setValue (140.0, juce::sendNotificationSync);
        auto* effect = &page->getProject();
        juce::Component::SafePointer<juce::Component> firstPage (page);

        ASSERT_TRUE (fixture.reportsFirmware (c.firmwareAfter));
        EXPECT_EQ (fixture.manager->getCurrentDevice()->firmwareVersion, c.firmwareAfter);

        auto* shown = fixture.showLightPage();
        ASSERT_NE (shown, nullptr);
        EXPECT_EQ (shown == page, c.samePage);
        EXPECT_EQ (firstPage.getComponent() != nullptr, c.samePage);   // a replaced page is gone
        EXPECT_EQ (&shown->getProject(), effect);                       // the very same effect
        ASSERT_EQ (effect->tracks.size(), 2u);
        EXPECT_FALSE (effect->tracks[1]->enabled);
        EXPECT_EQ (effect->params.bpm, 140);
        EXPECT_EQ (shown->bpmSlider.getValue(), 140.0);
        EXPECT_EQ (shown->selectedChain(), effect->tracks[0]->chain.get());
        EXPECT_EQ (shown->chainContent.controls.size(), 1u);           // the strip shows the Paint
        EXPECT_TRUE (fixture.emulated.isInProgramMode());

        fixture.emulated.pressKey (44, 100);   // pad 44 is LED 38
        EXPECT_TRUE (fixture.tickUntil ([&] { return fixture.emulated.getLed (38) == EmulatedBrisel::LedState { 3, 0, 127, 0 }; }, 40));
        EXPECT_EQ (fixture.emulated.getNumBadFrames(), 0);
    }
}

// A page that gives its effect away keeps no view of it and plays nothing more of it.
TEST (LightFxReconnect, ReleasedPageDropsItsViewsOfTheEffect)
{
    BriselTest::Sender sender;
    BriselLightEffects page (&sender, nullptr, std::make_unique<Brisel::ManualLightClock>());
    page.setSize (800, 500);
    page.addDevice (0, "Paint");
    ASSERT_EQ (page.chainContent.controls.size(), 1u);

    auto effect = page.releaseProject();
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->tracks.size(), 1u);
    EXPECT_EQ (effect->tracks[0]->chain->devices.size(), 1u);
    EXPECT_TRUE (page.chainContent.controls.empty());
    EXPECT_NE (&page.getProject(), effect.get());
    EXPECT_EQ (page.trackList.project, &page.getProject());

    // Activity of the effect no longer reaches the page's (deleted) rows.
    effect->tracks[0]->chain->devices[0]->onActivity();
    sender.clear();
    page.handlePadInput (44, true, 100);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_TRUE (sender.getSent().empty());

    BriselLightEffects next (&sender, nullptr, std::move (effect));
    EXPECT_EQ (next.getProject().tracks.size(), 1u);
    EXPECT_EQ (next.chainContent.controls.size(), 1u);
}

// An Import's file chooser runs the message loop. When the device answers meanwhile with another
// firmware version, a new implementation takes the effect over and the old page goes with every
// panel on it. Once the chooser has closed, nothing more is done for the page or panel that
// asked (the address sanitizer sees any use of them): the file is dropped, the effect lives on
// unchanged on the new page. Every Import of the page: the effect's button, a track's menu, an
// operation's menu on the page and in a container's chain editor, and an inner chain's menu of a
// Group and of a Choke.
struct LightFxImportWhileReplaced : ::testing::TestWithParam<const char*> {};

TEST_P (LightFxImportWhileReplaced, NothingRunsOnTheDeletedPageOrPanel)
{
    using namespace Lumenstation::Brisel;
    const juce::String where (GetParam());

    BriselWithLightPage fixture;
    ASSERT_NE (fixture.brisel, nullptr);
    auto* page = fixture.showLightPage();
    ASSERT_NE (page, nullptr);

    // The page's chain holds a Group with one inner chain, or a Choke; both hold a Flip.
    page->addDevice (0, where == "choke chain" ? "Choke" : "Group");
    auto* effect = &page->getProject();
    auto* track = effect->tracks[0].get();
    auto& container = *page->selectedChain()->devices[0];
    auto* group = dynamic_cast<Group*> (&container);
    auto* choke = dynamic_cast<Choke*> (&container);
    if (group != nullptr)
        group->add (UiTest::chainOf ({ "Flip" }));
    else
        choke->innerChain->add (createDevice ("Flip"));
    page->refreshChainView();
    auto* editor = page->chainContent.controls[0]->editor.get();
    juce::Component::SafePointer<juce::Component> oldPage (page);

    // A file of the kind the Import asks for, which it would take.
    juce::TemporaryFile file;
    const auto content = where == "effect"            ? lightEffectFileContent (*effect)
                       : where == "track"             ? trackFileContent (*track)
                       : where.endsWith ("chain")     ? chainFileContent (*UiTest::chainOf ({ "Paint" }))
                                                      : deviceFileContent (*createDevice ("Paint"));
    ASSERT_TRUE (writeLightFile (file.getFile(), content));
    fixture.dialogs.addChooserAnswer (file.getFile());

    bool replaced = false;
    fixture.dialogs.setWhileShown ([&]
    {
        fixture.dialogs.setWhileShown (nullptr);
        replaced = fixture.reportsFirmware (0x010300, [&] { return oldPage == nullptr; });
    });

    if (where == "effect")
        page->importButton.triggerClick();
    else if (where == "track")
        page->trackList.onMenu (0, "Import");
    else if (where == "operation")
        page->handleDeviceMenu (0, "Import");
    else if (where == "chain editor")
        dynamic_cast<GroupEditor&> (*editor).chainEditor.handleDeviceMenu (0, "Import");
    else if (where == "group chain")
        dynamic_cast<GroupEditor&> (*editor).handleChainMenuResult (0, "Import");
    else
        dynamic_cast<ChokeEditor&> (*editor).handleMenuResult ("Import");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    ASSERT_EQ (fixture.dialogs.getChooserRequests().size(), 1u);
    EXPECT_TRUE (replaced);
    auto* shown = fixture.showLightPage();
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (&shown->getProject(), effect);
    ASSERT_EQ (effect->tracks.size(), 1u);
    EXPECT_EQ (effect->tracks[0].get(), track);
    ASSERT_EQ (track->chain->devices.size(), 1u);
    EXPECT_EQ (track->chain->devices[0].get(), &container);
    if (group != nullptr)
    {
        ASSERT_EQ (group->chains.size(), 1u);
        EXPECT_EQ (UiTest::namesIn (*group->chains[0]), juce::StringArray ({ "Flip" }));
    }
    else
    {
        EXPECT_EQ (UiTest::namesIn (*choke->innerChain), juce::StringArray ({ "Flip" }));
    }
    EXPECT_EQ (shown->chainContent.controls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P (Imports, LightFxImportWhileReplaced,
                          ::testing::Values ("effect", "track", "operation", "chain editor", "group chain", "choke chain"),
                          [] (const auto& info) { return juce::String (info.param).removeCharacters (" ").toStdString(); });
