#include "MainWindow.h"
#include "AppSettings.h"
#include "MainComponent.h"
#include "platform/DesktopWindows.h"

namespace Lumenstation
{

MainWindow::MainWindow (const juce::String& title, juce::PropertiesFile* settings, const StartupOptions& options)
    : AppMainWindow (title,
                     // taken before the main component installs the program's look-and-feel
                     juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                     juce::DocumentWindow::allButtons,
                     false)
{
    // Placed on the desktop only once it has the native title bar: switching
    // afterwards would make the system window twice.
    setUsingNativeTitleBar (true);

    mainComponent = new MainComponent (settings, options);
    setContentOwned (mainComponent, true);

    const auto size = settings != nullptr ? AppSettings::readMainWindowSize (*settings)
                                          : juce::Point<int> { AppSettings::defaultAppWidth,
                                                               AppSettings::defaultAppHeight };
    setResizable (true, true);
    setBounds (AppSettings::placeMainWindow (size, usableArea(), {}));
    chosenPlace = getPosition();
    setMainWindow (*this);
    openWindow (*this, WindowPlace::asGiven);
    // Windows restored as shown open only now, in front of the main window.
    mainComponent->showWindowsRestoredAsShown();
    startTimer (100);
}

juce::Rectangle<int> MainWindow::usableArea() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = isOnDesktop() ? displays.getDisplayForRect (getScreenBounds()) : displays.getPrimaryDisplay();
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

void MainWindow::timerCallback()
{
    // Until the window manager has told the frame's size, the window cannot know where its
    // frame lies; without a window manager no frame is ever told and nothing is changed.
    auto* peer = getPeer();
    const auto frame = peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
    if (! frame && ++placementChecks < placementCheckMs / getTimerInterval())
        return;

    stopTimer();
    // Neither where the manager put it nor where the program asked for it: its user moved it
    // before this check came round, and it stays there.
    const auto here = getScreenBounds();
    if (frame && here.getTopLeft() != framedPlace.get().value_or (here.getTopLeft())
        && here.getTopLeft() - juce::Point<int> (frame->getLeft(), frame->getTop()) != chosenPlace)
        return;
    const auto area = usableArea();
    if (frame && ! area.isEmpty() && ! area.contains ((*frame).addedTo (getScreenBounds())))
        setBounds (AppSettings::placeMainWindow ({ getWidth(), getHeight() }, area, *frame));
}

juce::Component* MainWindow::getPluginGraphHolder()
{
    if (auto* devices = mainComponent->getDeviceManager())
        return devices->getPluginGraphHolder();
    return nullptr;
}

void MainWindow::fillPluginMenu (juce::PopupMenu& menu)
{
    auto* devices = mainComponent->getDeviceManager();

    if (devices == nullptr)
        return;

    if (devices->getPluginGraphHolder() != nullptr)
    {
        menu.addSectionHeader ("Plugins : ");
        int itemId = 1;

        for (const auto& type : devices->getPluginTypes())
            menu.addItem (itemId++, type.name + " [ " + type.category + " ]");
    }

    menu.addSeparator();

    menuPluginTypes.clear();
    for (const auto& type : devices->getKnownPluginList().getTypes())
        if (type.pluginFormatName != "Internal")
            menuPluginTypes.add (type);

    juce::KnownPluginList::addToMenu (menu, menuPluginTypes, juce::KnownPluginList::sortByManufacturer);
}

juce::PluginDescription MainWindow::getChosenPluginType (int menuResult)
{
    if (auto* devices = mainComponent->getDeviceManager())
    {
        const auto& internalTypes = devices->getPluginTypes();

        if (menuResult >= 1 && menuResult <= internalTypes.size())
            return internalTypes.getReference (menuResult - 1);

        const auto index = juce::KnownPluginList::getIndexChosenByMenu (menuPluginTypes, menuResult);

        if (juce::isPositiveAndBelow (index, menuPluginTypes.size()))
            return menuPluginTypes.getReference (index);
    }

    return {};
}

} // namespace Lumenstation
