#include "MainComponent.h"
#include "AboutWindowComponent.h"
#include "AppCommands.h"
#include "FloatingToolWindow.h"
#include "ProjectFile.h"
#include "RegistryDevices.h"
#include "emulation/EmulatedMidiHub.h"
#include "update/FirmwareServiceHooks.h"
#include "devices/quenta/DriverRepairEntryPoints.h"
#include "platform/DesktopWindows.h"
#include "platform/DialogLayer.h"
#include "pluginhost/PluginHostPage.h"
#include "update/DalvesterLatestVersionCheckerAndUpdater.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace Lumenstation
{

namespace
{
    // Stored monitor bounds on the displays there are now (see AppSettings::placeMonitorWindow).
    juce::Rectangle<int> placeOnDisplays (juce::Rectangle<int> stored)
    {
        const auto& displays = juce::Desktop::getInstance().getDisplays();
        juce::Array<juce::Rectangle<int>> areas;

        for (const auto& display : displays.displays)
            areas.add (display.userArea);

        const auto* main = displays.getPrimaryDisplay();
        return AppSettings::placeMonitorWindow (stored, areas, main != nullptr ? main->userArea : juce::Rectangle<int>());
    }
}

MainComponent::MainComponent (juce::PropertiesFile* settingsFile, const StartupOptions& options)
    : MainComponent (settingsFile, options, createRegistryDevices)
{
}

MainComponent::MainComponent (juce::PropertiesFile* settingsFile, const StartupOptions& options,
                              const LumenstationComponent::RegistryFactory& makeRegistry)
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
                                                             DialogLayer::get(), makeRegistry);
    addAndMakeVisible (deviceManager.get());
    pluginHostPage = PluginHost::makePluginHostPage (deviceManager->getAudioDeviceManager(),
                                                     deviceManager->getKnownPluginList(), settings);
    deviceManager->getPluginHostHolder().setHostedChild (pluginHostPage.get());

    menuBar = std::make_unique<juce::MenuBarComponent> (this);
    setApplicationCommandManagerToWatch (&commandManager);
    commandManager.registerAllCommandsForTarget (this);
    commandManager.setFirstCommandTarget (this);   // the only target, wherever the focus is
    addKeyListener (commandManager.getKeyMappings());
    addAndMakeVisible (menuBar.get());

    createLogger();

    if (auto* hub = midiPorts->getEmulatedHub())
        juce::Logger::writeToLog ("MainComponent::MainComponent : " + juce::String (hub->getNumDevices())
                                  + " emulated devices in place of the system's MIDI ports");

    if (settings != nullptr)
        midiMonitorPlacement = AppSettings::readMonitorPlacement (*settings);

    // The one MIDI monitor window: rows are added whether or not it shows.
    midiMonitorWindow = std::make_unique<MidiMonitorWindow> (
        "Midi Monitor",
        juce::Colour (juce::Random::getSystemRandom().nextFloat(), 0.5f, 0.8f, 1.0f),
        juce::DocumentWindow::allButtons,
        [this]() -> AppEnvironment* { return deviceManager.get(); });
    midiMonitorWindow->setBounds (placeOnDisplays (midiMonitorPlacement.bounds));
    midiMonitorWindow->setResizable (true, true);
    midiMonitorWindow->setUsingNativeTitleBar (true);
    // Only now onto the desktop, hidden: a title-bar or resizing change there would show the
    // window whatever "ShowMidiMonitor" says. A monitor stored as shown opens once the main
    // window is on screen (showWindowsRestoredAsShown), so that it is in front of it.
    midiMonitorWindow->putOnDesktop();

    FirmwareServiceHooks::install (*deviceManager);

    // No effect where the system doesn't offer it; nothing depends on it.
    juce::Process::setPriority (juce::Process::HighPriority);

    setSize (800, 600);
}

void MainComponent::showWindowsRestoredAsShown()
{
    restoredWindowsShown = true;
    if (midiMonitorWindow != nullptr && midiMonitorPlacement.visible && ! midiMonitorWindow->isVisible())
        openWindow (*midiMonitorWindow, WindowPlace::asGiven);
}

MainComponent::~MainComponent()
{
    // A monitor whose main window never came on screen keeps what was stored of it.
    if (midiMonitorWindow != nullptr)
        midiMonitorPlacement = { midiMonitorWindow->getBoundsToRestore(),
                                 restoredWindowsShown ? midiMonitorWindow->isVisible() : midiMonitorPlacement.visible };

    if (settings != nullptr)
        AppSettings::storeMonitorPlacement (*settings, midiMonitorPlacement);

    menuBar->setModel (nullptr);
    setApplicationCommandManagerToWatch (nullptr);
    commandManager.setFirstCommandTarget (nullptr);
    removeKeyListener (commandManager.getKeyMappings());

    // The device manager goes first: its destructor stops the timer, the MIDI
    // inputs and every thread, all of which may still log or add monitor rows.
    // Only then the ports, the log and the look-and-feel go.
    pluginHostPage.reset();   // it plays through the device manager's audio devices
    removeChildComponent (deviceManager.get());
    deviceManager.reset();
    midiPorts.reset(); // the emulated hub's thread stops here

    // The windows that hang off this component go before the look-and-feel.
    aboutWindow.reset();
    midiMonitorWindow.reset();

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

void MainComponent::addMidiMonitorRow (const juce::String& direction, const juce::String& data,
                                       const juce::String& description)
{
    if (midiMonitorWindow != nullptr)
        midiMonitorWindow->addItem (direction, data, description);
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
// Menus and commands

juce::StringArray MainComponent::getMenuBarNames()
{
    return AppCommands::getMenuBarNames();
}

juce::PopupMenu MainComponent::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    return AppCommands::buildMenu (topLevelMenuIndex, commandManager);
}

void MainComponent::menuItemSelected (int, int)
{
    // Every item is a command item, which the command manager runs.
}

juce::ApplicationCommandTarget* MainComponent::getNextCommandTarget()
{
    return nullptr;
}

void MainComponent::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray (AppCommands::getAllCommands());
}

void MainComponent::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    AppCommands::State state;
    if (auto* device = getCurrentDeviceObject())
    {
        state.hasCurrentDevice = true;
        state.deviceStatus = device->getStatus();
    }
    state.monitorExists = midiMonitorWindow != nullptr;
    state.monitorVisible = state.monitorExists && midiMonitorWindow->isVisible();
    state.driverRepairRunning = isDriverRepairRunning();

    AppCommands::fillCommandInfo (commandID, state, result);
}

bool MainComponent::perform (const InvocationInfo& info)
{
    auto* device = getCurrentDeviceObject();

    switch (info.commandID)
    {
        case fileNewProject:        if (device != nullptr) device->startNewProject(); break;
        case fileLoadProject:       loadProjectFile(); break;
        case fileSaveProject:       saveProjectFile(); break;
        case fileSaveProjectAs:     saveProjectFileAs(); break;
        case fileQuit:              if (requestQuit) requestQuit(); break;
        case deviceSync:            if (device != nullptr) device->startSyncFromDevice(); break;
        case deviceFirmwareUpgrade: runFirmwareUpgrade(); break;
        case viewMidiMonitor:
            // A monitor the user opens comes up in front of the main window.
            if (midiMonitorWindow != nullptr)
            {
                if (midiMonitorWindow->isVisible())
                    midiMonitorWindow->setVisible (false);
                else
                    openWindow (*midiMonitorWindow, WindowPlace::asGiven);
            }
            break;
        case viewPreferences:       showAudioSettings(); break;
        case helpCheckNewVersion:   DalvesterLatestVersionCheckerAndUpdater::getInstance()->checkForNewVersion (true); break;
        case helpManual:            break;
        case helpAbout:             showAboutWindow(); break;
        case helpRepairDriver:      offerDriverRepair (this); break;
        default:                    return false;
    }

    return true;
}

Device* MainComponent::getCurrentDeviceObject() const
{
    if (deviceManager == nullptr)
        return nullptr;

    auto current = deviceManager->getCurrentDevice();
    return current != nullptr ? current->device : nullptr;
}

void MainComponent::runFirmwareUpgrade()
{
    auto* device = getCurrentDeviceObject();
    if (device == nullptr)
        return;

    const auto openedFor = deviceManager->getCurrentDevice();
    const auto file = DialogLayer::get().chooseFileToOpen ("Select a firmware file to open...",
                                                           ChooserStart::inFolder (juce::File::getCurrentWorkingDirectory()),
                                                           device->getFirmwareFileFilter());
    if (file.has_value() && deviceManager->isStillCurrent (openedFor, "MainComponent::runFirmwareUpgrade", *file))
        deviceManager->startFirmwareUpdateFromFile (*file);
}

//==============================================================================
// Project files

void MainComponent::loadProjectFile()
{
    auto* device = getCurrentDeviceObject();
    if (device == nullptr)
        return;

    const auto openedFor = deviceManager->getCurrentDevice();
    const auto chosen = DialogLayer::get().chooseFileToOpen ("Choose a file to load...",
                                                             projectFilePath.isNotEmpty() ? ChooserStart::atFile (juce::File (projectFilePath))
                                                                                           : ChooserStart::inFolder ({}),
                                                             "*" + device->getProjectFileExtension());
    if (! chosen.has_value() || ! deviceManager->isStillCurrent (openedFor, "MainComponent::loadProjectFile", *chosen))
        return;

    const auto file = *chosen;

    // The chosen file becomes the Save target only once it has been taken over,
    // so a refused file is never overwritten by a later Save.
    if (device->writesOwnProjectFiles())
    {
        if (device->loadProject (file))
            projectFilePath = file.getFullPathName();
        else
            showProjectFileProblem ("Load Project", file, "the device could not read it", true);
        return;
    }

    if (device->loadProject (file))
    {
        projectFilePath = file.getFullPathName();
        return;
    }

    juce::ValueTree tree ("root");
    if (auto result = ProjectFile::read (file, tree); result.failed())
    {
        showProjectFileProblem ("Load Project", file, result.getErrorMessage());
        return;
    }

    deviceManager->reservedOperation12 (tree);

    // A family that checks the tree tells the user itself why it refused it; the shell speaks
    // only for one that refused it without a word.
    const auto boxesBefore = DialogLayer::boxesShown();
    if (! device->loadState (tree))
    {
        showProjectFileProblem ("Load Project", file,
                                tree.isValid() ? "it holds no settings for the " + device->getModelName()
                                               : juce::String ("it is not a project file"),
                                DialogLayer::boxesShown() != boxesBefore);
        return;
    }

    projectFilePath = file.getFullPathName();
    device->startSendToDevice();
}

void MainComponent::saveProjectFile()
{
    auto* device = getCurrentDeviceObject();
    if (device == nullptr)
        return;

    // No file yet, or the file of another kind of device (chosen before the
    // current device was selected): ask where to save, as Save As does.
    const auto extension = device->getProjectFileExtension();
    if (projectFilePath.isEmpty() || ! juce::File (projectFilePath).hasFileExtension (extension))
    {
        saveProjectFileAs();
        return;
    }

    writeProjectFile (juce::File::getCurrentWorkingDirectory().getChildFile (projectFilePath));
}

void MainComponent::saveProjectFileAs()
{
    auto* device = getCurrentDeviceObject();
    if (device == nullptr)
        return;

    const auto extension = device->getProjectFileExtension();
    const auto openedFor = deviceManager->getCurrentDevice();
    const auto chosen = DialogLayer::get().chooseFileToSave ("Choose a file to save...",
                                                             ChooserStart::atFile (juce::File::getCurrentWorkingDirectory().getChildFile ("project" + extension)),
                                                             "*" + extension);
    if (! chosen.has_value() || ! deviceManager->isStillCurrent (openedFor, "MainComponent::saveProjectFileAs", *chosen))
        return;

    projectFilePath = chosen->getFullPathName();
    writeProjectFile (*chosen);
}

void MainComponent::writeProjectFile (const juce::File& file)
{
    if (auto* device = getCurrentDeviceObject())
        if (auto result = ProjectFile::save (*device, file); result.failed())
            showProjectFileProblem ("Save Project", file, result.getErrorMessage(), device->writesOwnProjectFiles());
}

void MainComponent::showProjectFileProblem (const juce::String& title, const juce::File& file, const juce::String& problem,
                                            bool deviceShowedIt)
{
    const auto text = "The file \"" + file.getFullPathName() + "\" was not "
                      + (title == "Save Project" ? "saved" : "loaded") + ": " + problem + ".";
    juce::Logger::writeToLog ("MainComponent::" + juce::String (title == "Save Project" ? "saveProjectFile" : "loadProjectFile")
                              + " : " + text);
    if (! deviceShowedIt)
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, TRANS (title), text, TRANS ("OK"), this);
}

//==============================================================================
// About window and audio settings

void MainComponent::showAboutWindow()
{
    if (aboutWindow != nullptr)
    {
        aboutWindow->toFront (true);
        return;
    }

    // The window puts itself into aboutWindow.
    new FloatingToolWindow ("About", new AboutWindowComponent(), aboutWindow, false, 500, 300, 500, 300, 500, 300);
}

void MainComponent::showAudioSettings()
{
    if (deviceManager == nullptr)
        return;

    if (! canAddWindowsToDesktop())
    {
        juce::Logger::writeToLog ("MainComponent::showAudioSettings : no display for the dialog");
        return;
    }

    auto selector = std::make_unique<juce::AudioDeviceSelectorComponent> (deviceManager->getAudioDeviceManager(),
                                                                         0, 256, 0, 256, true, true, true, false);
    selector->setSize (500, 450);

    juce::DialogWindow::LaunchOptions options;
    options.content.setOwned (selector.release());
    options.dialogTitle = "Audio Settings";
    options.componentToCentreAround = this;
    options.dialogBackgroundColour = getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = false;

    auto* dialog = options.create();
    takeOffDesktopUntilOpened (*dialog);
    juce::Component::SafePointer<MainComponent> safeThis (this);
    openModalWindow (*dialog, juce::ModalCallbackFunction::create ([safeThis] (int)
    {
        if (safeThis != nullptr)
            safeThis->storeAudioDeviceState();
    }), true, this);
}

void MainComponent::storeAudioDeviceState()
{
    if (settings == nullptr || deviceManager == nullptr)
        return;

    const auto state = deviceManager->getAudioDeviceManager().createStateXml();
    settings->setValue ("audioDeviceState", state.get());
    settings->saveIfNeeded();
}

} // namespace Lumenstation
