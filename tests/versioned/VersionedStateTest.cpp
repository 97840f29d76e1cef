/*
 * Checks how device settings travel between the settings page, project trees, JSON and the device
 * itself. Saving copies the page's values into a ValueTree under prefixed keys, and loading hands
 * a tree to the page only if it holds keys of that family. Some tests use the real Tarvik page;
 * others use ImpWithFakePages, whose pages count what is applied to them, so that a refused load
 * can be told from a harmless one. The last test runs a device on the device manager with an
 * emulated unit, to tell a new project from a reconnect.
 */
#include <gtest/gtest.h>
#include "support/VersionedTestSupport.h"
#include "support/FamilyOnTheDeviceManager.h"
#include "emulation/versioned/EmulatedTarvik.h"
#include "devices/versioned/core/TarvikDevice.h"
#include "devices/versioned/core/ZorvinDevice.h"
#include "devices/versioned/core/TarvikDeviceImpV010000.h"
#include "devices/versioned/core/ZorvinDeviceImpV010000.h"

using namespace Lumenstation;
using namespace LumenTest;

namespace
{
    // Writes the tree to bytes and reads it back, so the loaded tree shares no data with the saved
    // one and holds only what survives serialisation.
    juce::ValueTree throughProjectFile (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return juce::ValueTree::readFromData (out.getData(), out.getDataSize());
    }
}

TEST (VersionedState, ProjectRoundTripThroughTheTarvikPage)
{
    RecordingAppEnvironment env;
    TarvikDevice saved (std::make_unique<TarvikDeviceImpV010000> (&env));
    auto* page = dynamic_cast<VersionedSettingsPage*> (saved.getPage (0));
    ASSERT_NE (page, nullptr);
    // The key ending in 0036 is read back below as parameter 0x2a, so a key's number is not always
    // the parameter's id.
    page->setFromValueTree (juce::ValueTree ("root").setProperty ("tarvik-0010", 33, nullptr)
                                                    .setProperty ("tarvik-0036", 99, nullptr), juce::dontSendNotification);

    juce::ValueTree tree ("root");
    saved.saveState (tree, false);
    EXPECT_EQ (tree.getNumProperties(), 27);
    EXPECT_FALSE (tree.hasProperty ("name"));
    EXPECT_EQ (tree.getNumChildren(), 0);

    TarvikDevice loaded (std::make_unique<TarvikDeviceImpV010000> (&env));
    // The page has to exist before loadState, which has nowhere to put the values otherwise.
    loaded.getPage (0);
    EXPECT_TRUE (loaded.loadState (throughProjectFile (tree)));
    // Runs the message loop for 50 ms so that updates posted during the load can arrive before the
    // values are read.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ ((int) loaded.getParameterValue (0, 0x10), 33);
    EXPECT_EQ ((int) loaded.getParameterValue (0, 0x2a), 99);

    juce::ValueTree defaults ("root");
    loaded.saveState (defaults, true);
    // Saving as defaults adds name after the 27 settings, so it sits at index 27.
    EXPECT_EQ (defaults.getNumProperties(), 28);
    EXPECT_EQ (defaults.getPropertyName (27).toString(), "name");
    EXPECT_EQ (defaults["name"].toString(), "default");
}

TEST (VersionedState, TreesWithoutTheFamilysSettingsAreRefused)
{
    RecordingAppEnvironment env;
    auto* imp = new ImpWithFakePages<ZorvinDeviceImpV010000> (&env, "Zorvin-");
    // The device takes ownership, and imp stays usable only as long as zorvin lives. The extra
    // parentheses are needed: without them the line would declare a function with a parameter
    // called imp.
    ZorvinDevice zorvin ((std::unique_ptr<VersionedDeviceImp> (imp)));
    EXPECT_FALSE (zorvin.loadState (juce::ValueTree ("root")));      // no page yet
    zorvin.getPage (0);
    zorvin.getPage (1);

    // An invalid tree, an empty one, and one with only another family's key plus name: name alone
    // does not make a tree acceptable. The page must not be touched by any of them, hence the
    // count of 0 after the loop.
    const juce::ValueTree refused[] = {
        juce::ValueTree(),
        juce::ValueTree ("root"),
        juce::ValueTree ("root").setProperty ("tarvik-0010", 5, nullptr).setProperty ("name", "default", nullptr),
    };
    for (const auto& tree : refused)
        EXPECT_FALSE (zorvin.loadState (tree));
    EXPECT_EQ (imp->settings->treesApplied, 0);

    // One key of the family is enough. Its number is hexadecimal, so 0016 lands in values[0x16],
    // and 300 arrives whole although it exceeds seven bits.
    EXPECT_TRUE (zorvin.loadState (juce::ValueTree ("root").setProperty ("Zorvin-0016", 300, nullptr)));
    EXPECT_EQ (imp->settings->values[0x16], 300);
    EXPECT_EQ (imp->favourites->treesApplied, 0);

    zorvin.resetToDefaults();
    EXPECT_EQ (imp->settings->defaultsApplied, 1);
    EXPECT_EQ (imp->favourites->defaultsApplied, 0);
}

TEST (VersionedState, DefaultProjectAndJsonExport)
{
    RecordingAppEnvironment env;
    auto* imp = new ImpWithFakePages<TarvikDeviceImpV010000> (&env, "tarvik-");
    TarvikDevice tarvik ((std::unique_ptr<VersionedDeviceImp> (imp)));
    tarvik.getPage (0);

    juce::ValueTree project ("root");
    tarvik.initDefaultProject (project);
    ASSERT_EQ (project.getNumProperties(), 2);
    EXPECT_EQ (project.getPropertyName (0).toString(), "slot-0");
    EXPECT_EQ (project["slot-0"].toString(), "Working Project");
    EXPECT_EQ (project.getPropertyName (1).toString(), "slots");
    EXPECT_TRUE (project["slots"].isInt());

    // The model comes first, then the tree's properties in their own order, with 12 kept as an
    // integer and 2.5 as a fraction.
    const juce::String expected = "{\n"
                                  "  \"model\": \"Tarvik\",\n"
                                  "  \"MidiControllerSettings\": {\n"
                                  "    \"tarvik-0010\": 12,\n"
                                  "    \"tarvik-0011\": 2.5,\n"
                                  "    \"name\": \"default\"\n"
                                  "  }\n"
                                  "}";
    // The framework's writer ends its lines with CR LF.
    EXPECT_EQ (tarvik.saveJson (juce::ValueTree ("root").setProperty ("tarvik-0010", 12, nullptr)
                                                        .setProperty ("tarvik-0011", 2.5, nullptr)
                                                        .setProperty ("name", "default", nullptr)),
               expected.replace ("\n", "\r\n"));

    // Without a tree: the page's ids in the page's order; an empty tree gives an empty object.
    const auto json = juce::JSON::parse (tarvik.saveJson());
    EXPECT_EQ (json["model"].toString(), "Tarvik");
    auto* settings = json["MidiControllerSettings"].getDynamicObject();
    ASSERT_NE (settings, nullptr);
    ASSERT_EQ (settings->getProperties().size(), 27);
    EXPECT_EQ (settings->getProperties().getName (0).toString(), "tarvik-0010");
    EXPECT_EQ (settings->getProperties().getName (26).toString(), "tarvik-002a");

    // getPage is not called on this device: given a tree, the export takes its settings from that
    // tree, even an empty one.
    TarvikDevice emptyPage (std::make_unique<ImpWithFakePages<TarvikDeviceImpV010000>> (&env, "tarvik-"));
    const auto emptyExport = juce::JSON::parse (emptyPage.saveJson (juce::ValueTree ("root")));
    EXPECT_EQ (emptyExport["MidiControllerSettings"].getDynamicObject()->getProperties().size(), 0);

    // Importing an export changes nothing.
    imp->settings->values[0x10] = 7;
    // The text holds 12 for tarvik-0010 while the page holds 7, so a value that was taken over
    // would show.
    tarvik.loadJson (expected);
    EXPECT_EQ (imp->settings->values[0x10], 7);
    EXPECT_EQ (imp->settings->treesApplied, 0);
}

TEST (VersionedState, ADeviceThatWasNeverSetUpHasNothingToSave)
{
    RecordingAppEnvironment env;
    TarvikDevice tarvik (std::make_unique<TarvikDeviceImpV010000> (&env));

    juce::ValueTree nothing ("root");
    tarvik.saveState (nothing, false);
    EXPECT_EQ (nothing.getNumProperties(), 0);

    // The defaults of a default project are there all the same; once set up, the values are.
    juce::ValueTree defaults ("root");
    tarvik.saveState (defaults, true);
    EXPECT_EQ (defaults.getNumProperties(), 28);

    // No page has been requested so far, which is why the plain save above wrote nothing. The
    // reset is what sets the page up, and the same save then gives 27 values.
    tarvik.resetToDefaults();
    juce::ValueTree current ("root");
    tarvik.saveState (current, false);
    EXPECT_EQ (current.getNumProperties(), 27);
}

TEST (VersionedState, NewProjectSendsTheDefaultsWhileAReconnectSendsNothing)
{
    FamilyOnTheDeviceManager<TarvikDevice, TarvikDeviceImpV010000, EmulatedTarvik> setup ("Tarvik");
    const auto& ids = TarvikDeviceImpV010000::familyInfo().settingsIds;
    for (auto id : ids)
        setup.emulated.setSetting (id, 50);
    ASSERT_TRUE (setup.connectAndSync());
    EXPECT_EQ ((int) setup.device->getParameterValue (0, 0x10), 50);

    // New Project: the editor shows the defaults (every CC assignment 0) and the device gets them.
    setup.device->startNewProject();
    // Waits for all ids, since the device may have received only some of the defaults so far. It
    // started at 50 everywhere, so each 0 must have been sent.
    ASSERT_TRUE (setup.tickUntil ([&] { return std::all_of (ids.begin(), ids.end(), [&] (juce::uint8 id)
                                                            { return setup.emulated.getSetting (id) == 0; }); }));
    for (auto id : ids)
        EXPECT_EQ ((int) setup.device->getParameterValue (0, id), 0) << std::hex << (int) id;

    // The device changes meanwhile, is unplugged and comes back: the reconnect shows the defaults
    // before it reads the device, and sends none of them.
    for (auto id : ids)
        setup.emulated.setSetting (id, 77);
    setup.emulated.unplug();
    // The loss has to be noticed before the replug, or both could pass unseen between two ticks.
    ASSERT_TRUE (setup.tickUntil ([&] { return setup.device->getStatus() == DeviceStatus::DEVICE_INIT; }));
    setup.emulated.replug();
    // Clears the mark left by the first sync, so that it cannot stand for the second one.
    setup.device->setSyncedFromDevice (false);
    ASSERT_TRUE (setup.connectAndSync());
    for (auto id : ids)
    {
        // 77 differs from both the default 0 and the earlier 50: on the device it shows that no
        // default was sent, in the page that the values were read again.
        EXPECT_EQ (setup.emulated.getSetting (id), 77) << std::hex << (int) id;
        EXPECT_EQ ((int) setup.device->getParameterValue (0, id), 77) << std::hex << (int) id;
    }
}
