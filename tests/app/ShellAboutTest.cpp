/*
 * Checks the About box and the storing of the audio device state. The first test builds the
 * component alone and pins its layout at a fixed size and its version text. The other two run on
 * the fixture's main component: one opens the window through its command and follows it until
 * Escape closes it, the other stores the state and looks for it in the settings and on disk.
 */
#include "ShellAppFixture.h"
#include "app/AboutWindowComponent.h"

using namespace Lumenstation;
using namespace Lumenstation::test;

TEST (AboutWindow, layoutAndVersionText)
{
    AboutWindowComponent about;
    about.setSize (500, 300);
    // A box 200 wide is centred at (500 - 200) / 2 = 150; the bottom row starts at 260, which
    // leaves 20 below its height of 20.
    EXPECT_EQ (about.title.getBounds(), juce::Rectangle<int> (150, 100, 200, 40));
    EXPECT_EQ (about.version.getBounds(), juce::Rectangle<int> (150, 150, 200, 40));
    EXPECT_EQ (about.link.getBounds(), juce::Rectangle<int> (150, 260, 200, 20));
    EXPECT_EQ (about.copyright.getBounds(), juce::Rectangle<int> (0, 260, 150, 20));
    EXPECT_EQ (about.title.getText(), "Lumen Station");
    EXPECT_EQ (about.title.getName(), "title");
    EXPECT_EQ (about.link.getButtonText(), "About Us");

    // juce::Time counts months from 0, so month 2 is March.
    EXPECT_EQ (AboutWindowComponent::versionText (juce::Time (2024, 2, 7, 12, 0)), "v1.11.2\nBuild date: 7 Mar 2024");
    EXPECT_TRUE (about.version.getText().startsWith ("v1.11.2\nBuild date: "));
}

TEST_F (ShellApp, aboutWindowIsOneWindowThatItsCloseButtonDeletes)
{
    EXPECT_TRUE (invoke (helpAbout));
    auto* first = main->getAboutWindow();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getName(), "About");
    EXPECT_EQ (first->getWidth(), 500);

    EXPECT_TRUE (invoke (helpAbout));
    EXPECT_EQ (main->getAboutWindow(), first);

    ASSERT_NE (dynamic_cast<juce::DialogWindow*> (first), nullptr);
    EXPECT_TRUE (static_cast<juce::DialogWindow*> (first)->escapeKeyPressed());
    EXPECT_EQ (main->getAboutWindow(), nullptr);

    EXPECT_TRUE (invoke (helpAbout));
    EXPECT_NE (main->getAboutWindow(), nullptr);   // goes with the main component
}

TEST_F (ShellApp, closingTheAudioSettingsStoresTheAudioDeviceState)
{
    EXPECT_FALSE (settings->containsKey ("audioDeviceState"));
    main->storeAudioDeviceState();
    EXPECT_TRUE (settings->containsKey ("audioDeviceState"));
    EXPECT_EQ (settings->getValue ("audioDeviceState"), "");   // no audio device on this machine
    EXPECT_TRUE (home.getSettingsFile().existsAsFile());      // saved on closing, not only at quit
}
