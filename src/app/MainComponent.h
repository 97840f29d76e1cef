#pragma once

#include "AppSettings.h"
#include "MidiPortSetup.h"
#include "StartupOptions.h"
#include "devices/core/LumenstationComponent.h"
#include "diagnostics/MidiMonitorWindow.h"
#include "look/LumenstationLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
#include <functional>
#include <memory>

namespace Lumenstation
{

/** The main window's content: the menu bar above the device manager. It owns
    the device manager, the command manager, the program's look-and-feel, the
    log file and the MIDI monitor's placement, and is the program's menu-bar
    model and command target. */
class MainComponent : public juce::Component,
                      public juce::MenuBarModel,
                      public juce::ApplicationCommandTarget,
                      public LumenstationComponent::Owner
{
public:
    explicit MainComponent (juce::PropertiesFile* settings, const StartupOptions& options = {});
    /** With the device manager's registry made by makeRegistry (tests). */
    MainComponent (juce::PropertiesFile* settings, const StartupOptions& options,
                   const LumenstationComponent::RegistryFactory& makeRegistry);
    ~MainComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

    //==============================================================================
    /** Writes a line to the log file; nothing while there is none. Safe from any thread. */
    void writeToFileLog (const juce::String& line) override;
    void addMidiMonitorRow (const juce::String& direction, const juce::String& data,
                            const juce::String& description) override;

    /** The log file; null before it is made and after it is gone. */
    juce::Logger* getFileLogger() const noexcept { return logger.load(); }

    LumenstationLookAndFeel* getLumenstationLookAndFeel() const noexcept { return lookAndFeel.get(); }
    LumenstationComponent* getDeviceManager() const noexcept { return deviceManager.get(); }
    MidiPortSetup& getMidiPortSetup() noexcept { return *midiPorts; }
    juce::MenuBarComponent* getMenuBar() const noexcept { return menuBar.get(); }
    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }

    /** Where the MIDI monitor window is and whether it shows. */
    const AppSettings::MonitorPlacement& getMidiMonitorPlacement() const noexcept { return midiMonitorPlacement; }
    void setMidiMonitorPlacement (const AppSettings::MonitorPlacement& placement) { midiMonitorPlacement = placement; }

    /** Opens the windows stored as shown at the last quit (the MIDI monitor), in front: called
        by the main window once it is on screen. Until then they are built hidden. */
    void showWindowsRestoredAsShown();

    juce::String projectFilePath;

    //==============================================================================
    // Project files (File > Load, Save, Save As)
    void loadProjectFile();
    void saveProjectFile();
    void saveProjectFileAs();

    // About window and audio settings (Help > About, View > Preferences)
    void showAboutWindow();
    void showAudioSettings();
    /** Stores the audio device manager's state under "audioDeviceState" (empty
        when it has none) and saves the settings; runs when the audio settings
        dialog closes. */
    void storeAudioDeviceState();

    MidiMonitorWindow* getMidiMonitorWindow() const noexcept { return midiMonitorWindow.get(); }
    juce::Component* getAboutWindow() const noexcept          { return aboutWindow.get(); }

    /** What the Quit command does: the framework's quit. Tests replace it. */
    std::function<void()> requestQuit = [] { juce::JUCEApplicationBase::quit(); };

private:
    /** The state the command flags are computed from. */
    struct CommandState;
    void runFirmwareUpgrade();
    /** The current device, or null. */
    Device* getCurrentDeviceObject() const;
    /** Writes the current device's project to the file; tells the user when that failed. */
    void writeProjectFile (const juce::File& file);
    /** Logs the problem and shows it in a box, unless the device has shown its own. */
    void showProjectFileProblem (const juce::String& title, const juce::File& file, const juce::String& problem,
                                 bool deviceShowedIt = false);

    void createLogger();
    void destroyLogger();

    juce::PropertiesFile* settings = nullptr;
    std::unique_ptr<MidiPortSetup> midiPorts;
    std::unique_ptr<LumenstationComponent> deviceManager;
    std::unique_ptr<juce::Component> pluginHostPage;   // shown in the device manager's plug-in host holder
    std::unique_ptr<MidiMonitorWindow> midiMonitorWindow;
    AppSettings::MonitorPlacement midiMonitorPlacement;
    bool restoredWindowsShown = false;
    juce::ApplicationCommandManager commandManager;
    std::atomic<juce::FileLogger*> logger { nullptr };
    std::unique_ptr<juce::Component> aboutWindow;
    std::unique_ptr<juce::MenuBarComponent> menuBar;
    std::unique_ptr<LumenstationLookAndFeel> lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};

} // namespace Lumenstation
