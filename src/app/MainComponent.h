#pragma once

#include "AppSettings.h"
#include "MidiPortSetup.h"
#include "StartupOptions.h"
#include "devices/core/LumenstationComponent.h"
#include "look/LumenstationLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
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

    juce::String projectFilePath;

private:
    void createLogger();
    void destroyLogger();

    juce::PropertiesFile* settings = nullptr;
    std::unique_ptr<MidiPortSetup> midiPorts;
    std::unique_ptr<LumenstationComponent> deviceManager;
    AppSettings::MonitorPlacement midiMonitorPlacement;
    juce::ApplicationCommandManager commandManager;
    std::atomic<juce::FileLogger*> logger { nullptr };
    std::unique_ptr<juce::MenuBarComponent> menuBar;
    std::unique_ptr<LumenstationLookAndFeel> lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};

} // namespace Lumenstation
