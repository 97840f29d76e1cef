#include "ProgramWithDevice.h"
#include "app/CommandIDs.h"

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

namespace
{
juce::Slider* findSlider (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (child); slider != nullptr && child->getName() == name)
            return slider;
        if (auto* found = findSlider (*child, name))
            return found;
    }
    return nullptr;
}

std::string hex (const std::vector<juce::MidiMessage>& messages)
{
    std::string out;
    for (const auto& m : messages)
    {
        for (int i = 0; i < m.getRawDataSize(); ++i)
            out += juce::String::toHexString (m.getRawData()[i]).paddedLeft ('0', 2).toUpperCase().toStdString() + " ";
        out += "\n";
    }
    return out;
}

std::vector<juce::MidiMessage> sysExOnly (const std::vector<juce::MidiMessage>& messages)
{
    std::vector<juce::MidiMessage> out;
    for (const auto& m : messages)
        if (m.isSysEx())
            out.push_back (m);
    return out;
}

juce::MidiMessage tarvik (std::initializer_list<juce::uint8> commandAndValue)
{
    std::vector<juce::uint8> bytes { 0xF0, 0x00, 0x20, 0x32, 0x01, 0x4F };
    bytes.insert (bytes.end(), commandAndValue);
    bytes.push_back (0xF7);
    return juce::MidiMessage (bytes.data(), (int) bytes.size());
}
}

/** A project saved after fader 1 was moved, loaded again once the fader was moved back: the
    fader's change goes out first (the page notifies its listener as after a user change), then
    the send writes the whole state: status request and the 27 settings in command order. */
TEST (TarvikProjectLoad, SendsTheChangedControlThenTheWholeStateInOrder)
{
    ProgramWithDevice program ("Tarvik");
    ASSERT_TRUE (program.connectAndSync());
    ASSERT_NE (program.manager().getCurrentPage(), nullptr);
    auto* fader1 = findSlider (*program.manager().getCurrentPage(), "up_faders_upfaders_UP_1");
    ASSERT_NE (fader1, nullptr);
    ASSERT_EQ (fader1->getValue(), 38.0);   // as the emulated device reported it

    // The user moves fader 1 to CC 74 and saves the project.
    fader1->setValue (74, juce::sendNotificationAsync);
    program.tick();
    const auto file = program.home.getFolder().getChildFile ("live.tarvik");
    program.dialogs.addChooserAnswer (file);
    ASSERT_TRUE (program.invoke (fileSaveProject));
    ASSERT_TRUE (file.existsAsFile());

    // Then moves it back, and loads the project.
    fader1->setValue (38, juce::sendNotificationAsync);
    program.tick();
    ASSERT_EQ (program.current()->getStatus(), DeviceStatus::DEVICE_READY);
    program.emulated().clearMessageLog();

    program.dialogs.addChooserAnswer (file);
    ASSERT_TRUE (program.invoke (fileLoadProject));
    ASSERT_TRUE (program.tickUntil ([&] { return program.current()->isSentToDevice()
                                                 && program.current()->getStatus() == DeviceStatus::DEVICE_READY; }, 120));
    for (int i = 0; i < 5; ++i)   // nothing more follows
        program.tick();

    // The emulated Tarvik holds CC 20 + n for control n; fader 1 (command 22) now holds 74 (4A).
    const std::vector<juce::MidiMessage> expected {
        tarvik ({ 0x22, 0x4A }),   // fader 1's listener
        tarvik ({ 0x74 }),         // status request
        tarvik ({ 0x10, 0x14 }), tarvik ({ 0x11, 0x15 }), tarvik ({ 0x12, 0x16 }), tarvik ({ 0x13, 0x17 }),
        tarvik ({ 0x14, 0x18 }), tarvik ({ 0x15, 0x19 }), tarvik ({ 0x16, 0x1A }), tarvik ({ 0x17, 0x1B }),
        tarvik ({ 0x18, 0x1C }), tarvik ({ 0x19, 0x1D }), tarvik ({ 0x1A, 0x1E }), tarvik ({ 0x1B, 0x1F }),
        tarvik ({ 0x1C, 0x20 }), tarvik ({ 0x1D, 0x21 }), tarvik ({ 0x1E, 0x22 }), tarvik ({ 0x1F, 0x23 }),
        tarvik ({ 0x20, 0x24 }), tarvik ({ 0x21, 0x25 }), tarvik ({ 0x22, 0x4A }), tarvik ({ 0x23, 0x27 }),
        tarvik ({ 0x24, 0x28 }), tarvik ({ 0x25, 0x29 }), tarvik ({ 0x26, 0x2A }), tarvik ({ 0x27, 0x2B }),
        tarvik ({ 0x28, 0x2C }), tarvik ({ 0x29, 0x2D }), tarvik ({ 0x2A, 0x2E }),
    };
    const auto received = sysExOnly (program.emulated().getReceivedMessages());
    EXPECT_EQ (hex (received), hex (expected));
    EXPECT_EQ (received.size(), 29u);
    EXPECT_TRUE (program.dialogs.getMessageBoxes().empty());
}
