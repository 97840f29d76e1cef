#include "MainComponent.h"
#include "RegistryDevices.h"
#include "emulation/EmulatedMidiHub.h"

namespace Lumenstation
{

MainComponent::MainComponent (juce::PropertiesFile* settingsFile, const StartupOptions& options)
    : settings (settingsFile),
      midiPorts (std::make_unique<MidiPortSetup> (options.emulatedDevices))
{
    // The look-and-feel gets its colours before it becomes the default, and
    // before anything that draws exists.
    lookAndFeel = std::make_unique<LumenstationLookAndFeel>();
    lookAndFeel->setUpColours();
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());

    projectFilePath = {};

    deviceManager = std::make_unique<LumenstationComponent> (this, midiPorts->getPorts(), midiPorts->getRestarter(),
                                                             createRegistryDevices);
    addAndMakeVisible (deviceManager.get());

    menuBar = std::make_unique<juce::MenuBarComponent> (this);
    setApplicationCommandManagerToWatch (&commandManager);
    commandManager.registerAllCommandsForTarget (this);
    addKeyListener (commandManager.getKeyMappings());
    addAndMakeVisible (menuBar.get());

    createLogger();

    if (auto* hub = midiPorts->getEmulatedHub())
        juce::Logger::writeToLog ("MainComponent::MainComponent : " + juce::String (hub->getNumDevices())
                                  + " emulated devices in place of the system's MIDI ports");

    if (settings != nullptr)
        midiMonitorPlacement = AppSettings::readMonitorPlacement (*settings);

    // No effect where the system doesn't offer it; nothing depends on it.
    juce::Process::setPriority (juce::Process::HighPriority);

    setSize (800, 600);
}

MainComponent::~MainComponent()
{
    if (settings != nullptr)
        AppSettings::storeMonitorPlacement (*settings, midiMonitorPlacement);

    menuBar->setModel (nullptr);
    setApplicationCommandManagerToWatch (nullptr);
    removeKeyListener (commandManager.getKeyMappings());

    // The device manager goes first: its destructor stops the timer, the MIDI
    // inputs and every thread, all of which may still log or add monitor rows.
    // Only then the ports, the log and the look-and-feel go.
    removeChildComponent (deviceManager.get());
    deviceManager.reset();
    midiPorts.reset(); // the emulated hub's thread stops here
    // (the MIDI monitor window goes here, after the device manager and before the log)

    destroyLogger();

    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);

    setLookAndFeel (nullptr);
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    menuBar.reset();
    lookAndFeel.reset();
}

void MainComponent::createLogger()
{
    // "lumenstation.log" directly in the user's log folder; an existing file is
    // trimmed to its last 128 KB and gets a new start banner.
    auto* fileLogger = juce::FileLogger::createDefaultAppLogger (".", "lumenstation.log", "Lumen Station", 128 * 1024);
    logger.store (fileLogger);
    juce::Logger::setCurrentLogger (fileLogger);
}

void MainComponent::destroyLogger()
{
    juce::Logger::setCurrentLogger (nullptr);
    delete logger.exchange (nullptr);
}

void MainComponent::writeToFileLog (const juce::String& line)
{
    // The device manager, the only caller from other threads, is gone before the logger.
    if (auto* fileLogger = logger.load())
        fileLogger->logMessage (line);
}

void MainComponent::addMidiMonitorRow (const juce::String&, const juce::String&, const juce::String&)
{
    // No MIDI monitor window in this build yet: rows are dropped.
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff231f20));
}

void MainComponent::resized()
{
    auto area = getLocalBounds();
    menuBar->setBounds (area.removeFromTop (juce::jmin (30, area.getHeight())));

    if (deviceManager != nullptr)
        deviceManager->setBounds (area);
}

//==============================================================================
juce::StringArray MainComponent::getMenuBarNames()
{
    return {};
}

juce::PopupMenu MainComponent::getMenuForIndex (int, const juce::String&)
{
    return {};
}

void MainComponent::menuItemSelected (int, int) {}

juce::ApplicationCommandTarget* MainComponent::getNextCommandTarget()
{
    return nullptr;
}

void MainComponent::getAllCommands (juce::Array<juce::CommandID>&) {}

void MainComponent::getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) {}

bool MainComponent::perform (const InvocationInfo&)
{
    return false;
}

} // namespace Lumenstation
