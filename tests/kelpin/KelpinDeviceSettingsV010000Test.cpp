/*
 * Drives a settings page built over a recording sender and checks its start state, then the bytes
 * that each control change sends. Controls are found by component name and changed with
 * synchronous notification, so a message is already recorded when the call returns. Taking the
 * recorded messages also clears them, which ties each check to the change just before it. The
 * device status and the page's one-shot flag can both keep a change from being sent.
 */
#include "KelpinTestSupport.h"
#include "devices/kelpin/KelpinDeviceSettingsV010000.h"

using namespace Lumenstation;
using namespace KelpinTest;

namespace
{
    // Installs itself as JUCE's one current logger, which does not take ownership. The destructor
    // has to uninstall it, or later log calls would reach a dead object.
    struct LogCapture : juce::Logger
    {
        LogCapture()  { juce::Logger::setCurrentLogger (this); }
        ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& m) override { lines.add (m); }
        juce::StringArray lines;
    };

    struct Page10000 : KelpinOnASender
    {
        // The sender and device belong to the base class, so they exist before the page takes
        // their addresses and outlive it.
        Page10000() : page (&sender, &device) {}

        // The name must belong to a combo box on the page, because the result of the cast is
        // dereferenced directly.
        juce::ComboBox& combo (const char* name) { return *dynamic_cast<juce::ComboBox*> (page.findChild (name)); }
        juce::Slider& slider (const char* name)  { return *dynamic_cast<juce::Slider*> (page.findChild (name)); }

        /** Chooses an item by its text as the user does. */
        void choose (const char* name, const juce::String& text)
        {
            auto& box = combo (name);
            // A text that matches no item changes nothing and so sends nothing. Choosing the item
            // already selected also gives no notification, so a test must move to a different item
            // to see a message.
            for (int i = 0; i < box.getNumItems(); ++i)
                if (box.getItemText (i) == text)
                    box.setSelectedItemIndex (i, juce::sendNotificationSync);
        }

        std::vector<std::vector<int>> takeSent()
        {
            std::vector<std::vector<int>> out;
            for (auto& s : sender.sent)
            {
                EXPECT_TRUE (s.description.isEmpty());
                out.push_back (bytesOf (s.message));
            }
            sender.sent.clear();
            return out;
        }

        KelpinDeviceSettingsV010000 page;
    };
}

TEST (KelpinDeviceSettingsV010000, BuiltAtItsFixedBounds)
{
    Page10000 k;
    EXPECT_EQ (k.page.getBounds(), juce::Rectangle<int> (0, 0, 1200, 1200));
    EXPECT_EQ (k.page.getNumChildComponents(), 124);

    EXPECT_EQ (k.page.findChild ("midiInputChannelCombo")->getBounds(), juce::Rectangle<int> (500, 44, 100, 24));
    EXPECT_EQ (k.page.findChild ("pitchBendRangeSlider")->getBounds(), juce::Rectangle<int> (1048, 769, 100, 64));
    EXPECT_EQ (k.page.findChild ("layChannelLabel")->getBounds(), juce::Rectangle<int> (200, 957, 100, 24));
    EXPECT_EQ (k.page.findChild ("fixedVelocityLabel")->getBounds(), juce::Rectangle<int> (700, 297, 100, 24));
    EXPECT_EQ (k.page.findChild ("midiThruCombo")->getExplicitFocusOrder(), 2);

    // Nothing selected; sliders at the low end of their range.
    EXPECT_EQ (k.combo ("transpCenterPitchCombo").getNumItems(), 128);
    // The item index is the MIDI note number, and the octaves are numbered so that note 60 reads
    // C3.
    EXPECT_EQ (k.combo ("transpCenterPitchCombo").getItemText (60), "C3");
    EXPECT_EQ (k.combo ("midiThruCombo").getText(), "");
    EXPECT_EQ (k.slider ("sustainMessageCCSlider").getValue(), 0.0);
    EXPECT_EQ (k.slider ("fixedVelocitySlider").getValue(), 1.0);
    for (auto* c : k.page.transportChildren())
        EXPECT_FALSE (c->isVisible());

    // Painting into an image needs no window, so the background colours can be checked pixel by
    // pixel.
    const auto image = k.page.createComponentSnapshot ({ 0, 0, 1200, 1200 }, true, 1.0f);
    EXPECT_EQ (image.getPixelAt (1190, 20).getARGB(), 0xff505050u);    // a band behind the title bar
    EXPECT_EQ (image.getPixelAt (1190, 150).getARGB(), 0xff605e5fu);
}

TEST (KelpinDeviceSettingsV010000, ValueRulesAndTheOneShotSuppression)
{
    Page10000 k;
    LogCapture log;
    struct Case { const char* control; const char* item; int command, value; };
    // The value is not simply the item's index: channel "16" goes out as 15 (0x0f), "12V" as 12
    // (0x0c), while "User" and "All" have the codes 0x41 and 0x7e. The command and value sit just
    // before the closing 0xf7.
    for (const auto& c : std::vector<Case> {
             { "midiInputChannelCombo", "User", 0x07, 0x41 }, { "userChannelComboBox", "16", 0x16, 0x0f },
             { "mocCvMaxVoltageCombo", "12V", 0x4f, 0x0c }, { "tapTemoAverageComboBox", "2 taps", 0x22, 0x00 },
             { "sustainPedalFunctionCombo", "Both", 0x10, 0x03 }, { "transpInputChannelCombo", "All", 0x21, 0x7e },
             { "stopChannelCombo", "User", 0x61, 0x41 }, { "stopChannelCombo", "1", 0x61, 0x00 },
             { "midiThruCombo", "On", 0x08, 0x01 } })
    {
        k.choose (c.control, c.item);
        EXPECT_EQ (k.takeSent(), (std::vector<std::vector<int>> { { 0xf0, 0, 0x20, 0x32, 0x7f, 0x42, c.command, c.value, 0xf7 } }))
            << c.control << " " << c.item;
    }
    k.slider ("fixedVelocitySlider").setValue (100, juce::sendNotificationSync);
    EXPECT_EQ (k.takeSent(), (std::vector<std::vector<int>> { { 0xf0, 0, 0x20, 0x32, 0x7f, 0x42, 0x2a, 0x64, 0xf7 } }));
    EXPECT_TRUE (log.lines.contains ("KelpinDeviceSettingsV010000 comboBoxChanged idx = midiThruCombo"));
    EXPECT_TRUE (log.lines.contains ("KelpinDeviceSettingsV010000 sliderValueChanged idx = fixedVelocitySlider"));

    // One change after a value from the device is not sent; the next one is.
    k.page.suppressNextSend = true;
    // A combo box uses up the flag and a slider then sends, which shows that the flag belongs to
    // the page and not to one control.
    k.choose ("midiThruCombo", "Off");
    EXPECT_TRUE (k.takeSent().empty());
    EXPECT_FALSE (k.page.suppressNextSend);
    k.slider ("fixedVelocitySlider").setValue (90, juce::sendNotificationSync);
    EXPECT_EQ (k.takeSent().size(), 1u);

    // A box emptied sends nothing (no byte a device can take).
    k.combo ("midiThruCombo").setSelectedId (0, juce::sendNotificationSync);
    EXPECT_TRUE (k.takeSent().empty());

    // Busy: nothing sent, but the CV note and transport rules still follow.
    k.device.setStatus (DeviceStatus::DEVICE_BUSY);
    k.choose ("pitchCvOutputCombo", "Hertz per volt");
    EXPECT_TRUE (k.page.findChild ("ovMidiNoteCombo")->isEnabled());
    EXPECT_FALSE (k.page.findChild ("zvMidiNoteCombo")->isEnabled());
    k.choose ("transportModeCombo", "Both");
    for (auto* c : k.page.transportChildren())
        EXPECT_TRUE (c->isVisible());
    k.choose ("transportModeCombo", "MMC");
    for (auto* c : k.page.transportChildren())
        EXPECT_FALSE (c->isVisible());
    // Covers all three changes made since the device became busy, as nothing was taken in between.
    EXPECT_TRUE (k.takeSent().empty());
}
