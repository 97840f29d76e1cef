#include "MainComponent.h"

namespace Lumenstation
{

namespace
{
    // Stands in for the device manager until the device core is linked in.
    class DeviceManagerPlaceholder : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override
        {
            g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
            g.setColour (juce::Colours::white);
            g.setFont (LumenstationLookAndFeel::ownFont ("Light", 24.0f));
            g.drawText ("No device connected", getLocalBounds(), juce::Justification::centred);
        }
    };
}

MainComponent::MainComponent (juce::PropertiesFile* settingsFile, const StartupOptions&)
    : settings (settingsFile)
{
    // The look-and-feel gets its colours before it becomes the default, and
    // before anything that draws exists.
    lookAndFeel = std::make_unique<LumenstationLookAndFeel>();
    lookAndFeel->setUpColours();
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());

    projectFilePath = {};

    deviceManager = std::make_unique<DeviceManagerPlaceholder>();
    addAndMakeVisible (deviceManager.get());

    menuBar = std::make_unique<juce::MenuBarComponent> (this);
    setApplicationCommandManagerToWatch (&commandManager);
    commandManager.registerAllCommandsForTarget (this);
    addKeyListener (commandManager.getKeyMappings());
    addAndMakeVisible (menuBar.get());

    createLogger();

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
    // inputs and every thread, all of which may still log. Only then the log
    // and the look-and-feel go.
    removeChildComponent (deviceManager.get());
    deviceManager.reset();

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
