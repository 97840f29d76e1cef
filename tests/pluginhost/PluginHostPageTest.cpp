/*
 * Checks how the plug-in host page is shown and hidden inside the main window component. The
 * window is built with no MIDI ports, scripted dialogs and an empty device list, so it needs no
 * hardware. The page sits in the window's holder, and toggling one button brings the holder into
 * view over the content area or hides it. Bounds and hit tests then tell which component a click
 * would reach.
 */
#include "GraphTestSupport.h"
#include "devices/core/LumenstationComponent.h"
#include "pluginhost/GraphDocumentComponent.h"
#include "pluginhost/PluginHostPage.h"

namespace Lumenstation::PluginHost
{
using namespace Testing;

namespace
{
    struct NoPorts : MidiPortLayer
    {
        juce::Array<juce::MidiDeviceInfo> getInputs() override  { return {}; }
        juce::Array<juce::MidiDeviceInfo> getOutputs() override { return {}; }
        std::unique_ptr<InputPort> openInput (const juce::String&, juce::MidiInputCallback*) override { return {}; }
        std::unique_ptr<OutputPort> openOutput (const juce::String&) override { return {}; }
    };

    struct NoRestart : MidiDeviceRestarter
    {
        bool restartMidiDevices() override { return true; }
    };
}

// The main window's device manager shows the "Open Plugin Host" button where it can be clicked,
// and opening it puts the plug-in host page over the content area, in front of the page shown.
TEST (PluginHostPage, TheDeviceManagersButtonOpensTheHostOverTheContent)
{
    NoPorts ports;
    NoRestart restarter;
    ScriptedDialogLayer dialogs;
    // The layer is set as a plain pointer to a local, so the inner scope destroys the window and
    // page before the pointer is cleared.
    DialogLayer::set (&dialogs);
    {
        LumenstationComponent manager (nullptr, ports, restarter, dialogs, [] (AppEnvironment&)
                                       { return std::vector<std::unique_ptr<Device>>(); });
        auto page = makePluginHostPage (manager.getAudioDeviceManager(), manager.getKnownPluginList(), nullptr);
        // The holder gets a bare pointer; the test keeps ownership, and page is destroyed before
        // manager because it is declared later.
        manager.getPluginHostHolder().setHostedChild (page.get());
        manager.setSize (1200, 760);
        // getComponentAt returns null for a hidden component, so the hit tests below need this.
        manager.setVisible (true);

        auto& button = manager.getPluginHostButton();
        const auto buttonBounds = button.getBounds();
        EXPECT_TRUE (button.isVisible());
        EXPECT_FALSE (buttonBounds.isEmpty());
        EXPECT_TRUE (manager.getLocalBounds().contains (buttonBounds));
        EXPECT_FALSE (buttonBounds.intersects (manager.getContentArea()));
        EXPECT_EQ (manager.getComponentAt (buttonBounds.getCentre()), &button);

        const auto content = manager.getContentArea();
        EXPECT_NE (manager.getComponentAt (content.getCentre()), page.get());

        // Synchronous notification runs the button's listeners before the call returns, so the new
        // state can be read at once.
        button.setToggleState (true, juce::sendNotificationSync);
        EXPECT_EQ (button.getButtonText(), "Close Plugin Host");
        auto& holder = manager.getPluginHostHolder();
        EXPECT_TRUE (holder.isVisible());
        EXPECT_EQ (holder.getBounds(), content);
        EXPECT_EQ (page->getBounds(), holder.getLocalBounds());
        auto* hit = manager.getComponentAt (content.getCentre());
        // A child of the page may cover the centre, so a hit on a descendant counts too.
        EXPECT_TRUE (hit == page.get() || page->isParentOf (hit));

        button.setToggleState (false, juce::sendNotificationSync);
        EXPECT_EQ (button.getButtonText(), "Open Plugin Host");
        EXPECT_FALSE (holder.isVisible());
        EXPECT_EQ (manager.getComponentAt (buttonBounds.getCentre()), &button);
    }
    DialogLayer::set (nullptr);
}

} // namespace Lumenstation::PluginHost
