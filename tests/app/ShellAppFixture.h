#pragma once

#include "AppTestHome.h"
#include "app/CommandIDs.h"
#include "app/MainComponent.h"
#include "core/DeviceManagerFixture.h"

namespace Lumenstation::test
{

/** A scripted registry device with project-file behaviour the test sets. */
struct ProjectDevice : ScriptedDevice
{
    using ScriptedDevice::ScriptedDevice;

    juce::String getProjectFileExtension() override { return extension; }
    juce::String getFirmwareFileFilter() override   { return "*.bin"; }

    void saveState (juce::ValueTree& tree, bool defaults) override
    {
        calls.add (defaults ? "saveState defaults" : "saveState");
        for (int i = 0; i < settings.getNumProperties(); ++i)
            tree.setProperty (settings.getPropertyName (i), settings.getProperty (settings.getPropertyName (i)), nullptr);
        for (const auto& child : settings)
            tree.appendChild (child.createCopy(), nullptr);
    }

    bool loadState (const juce::ValueTree& tree) override
    {
        calls.add ("loadState");
        if (! acceptsTrees || ! tree.isValid())
            return false;   // silently: the shell tells the user
        settings = tree.createCopy();
        return true;
    }

    bool saveProject (const juce::File& f) override { calls.add ("saveProject " + f.getFileName()); return ownFormat && ! ownFormatFails; }
    bool loadProject (const juce::File& f) override { calls.add ("loadProject " + f.getFileName()); return ownFormat && ! ownFormatFails; }
    bool writesOwnProjectFiles() override           { return ownFormatFails; }
    void startSendToDevice() override               { calls.add ("startSendToDevice"); }

    juce::String extension = ".halvo";
    juce::ValueTree settings { "root" };
    bool ownFormat = false, acceptsTrees = true;
    /** A family with its own format whose reads and writes fail (it shows its own boxes). */
    bool ownFormatFails = false;
};

/** A main component over an emulated Halvo port whose registry holds project
    devices; the device manager's timer is stopped, tests tick it by hand.
    Dialogs are scripted, Quit is counted. */
struct ShellApp : ::testing::Test
{
    ShellApp()
    {
        StartupOptions options;
        options.emulatedDevices = "HalvoProductInfo";
        main = std::make_unique<MainComponent> (settings.get(), options, [this] (AppEnvironment& sender)
        {
            std::vector<std::unique_ptr<Device>> devices;
            for (auto& e : DeviceRegistry::getEntries())
            {
                auto d = std::make_unique<ProjectDevice> (e, sender);
                registry.push_back (d.get());
                devices.push_back (std::move (d));
            }
            return devices;
        });
        manager().stopTimer();
        main->requestQuit = [this] { ++quitRequests; };
    }

    ~ShellApp() override { main.reset(); }

    LumenstationComponent& manager() { return *main->getDeviceManager(); }

    /** Scans the ports until the Halvo is the current device, then gives it that status. */
    ProjectDevice& connectHalvo (int status = DeviceStatus::DEVICE_READY)
    {
        // The Halvo's answers reach the manager before each tick, however long they take.
        for (int i = 0; i < 50 && manager().getCurrentDevice() == nullptr; ++i)
        {
            EXPECT_TRUE (LumenTest::settle (*main->getMidiPortSetup().getEmulatedHub()));
            manager().timerCallback();
            manager().stopTimer();
        }
        auto& halvo = *registry[5];
        EXPECT_TRUE (manager().getCurrentDevice() != nullptr && manager().getCurrentDevice()->device == &halvo);
        halvo.setStatus (status);
        halvo.calls.clear();
        return halvo;
    }

    bool invoke (juce::CommandID id)
    {
        main->getCommandManager().commandStatusChanged();
        return main->getCommandManager().invokeDirectly (id, false);
    }

    juce::File tempFile (const juce::String& name) { return home.getFolder().getChildFile (name); }

    AppTestHome home;
    std::unique_ptr<juce::PropertiesFile> settings = openSettings();
    ScriptedDialogLayer dialogs;
    std::vector<ProjectDevice*> registry;
    std::unique_ptr<MainComponent> main;
    int quitRequests = 0;
};

} // namespace Lumenstation::test
