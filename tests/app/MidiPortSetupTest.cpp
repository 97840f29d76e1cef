/*
 * Builds one setup over the system's MIDI ports and one over an emulated hub, and checks by
 * run-time type that each hands out a restarter matching its port layer.
 */
#include <gtest/gtest.h>
#include "app/MidiPortSetup.h"
#include "emulation/EmulatedMidiDeviceRestarter.h"
#include "emulation/EmulatedMidiHub.h"
#include "platform/LinuxMidiDeviceRestarter.h"
#include "platform/SystemMidiPortLayer.h"
#include "platform/WindowsMidiDeviceRestarter.h"

using namespace Lumenstation;

TEST (MidiPortSetup, EachPortLayerGetsTheRestarterOfItsOwnKind)
{
    MidiPortSetup system ("");
    EXPECT_NE (dynamic_cast<SystemMidiPortLayer*> (&system.getPorts()), nullptr);
    EXPECT_EQ (system.getEmulatedHub(), nullptr);

    // The system's ports restart the devices of the system the program runs on.
   #if JUCE_WINDOWS
    EXPECT_NE (dynamic_cast<WindowsMidiDeviceRestarter*> (&system.getRestarter()), nullptr);
   #else
    EXPECT_NE (dynamic_cast<LinuxMidiDeviceRestarter*> (&system.getRestarter()), nullptr);
   #endif
    auto chosen = createSystemMidiDeviceRestarter();
    // Through a reference to a polymorphic base, typeid gives the type of the object itself, so
    // the two concrete restarters are compared.
    const MidiDeviceRestarter& used = system.getRestarter();
    EXPECT_EQ (typeid (used), typeid (*chosen));

    MidiPortSetup emulated ("HalvoProductInfo");
    ASSERT_NE (emulated.getEmulatedHub(), nullptr);
    // The hub itself serves as the port layer; the cast makes both sides pointers to the same
    // base.
    EXPECT_EQ (&emulated.getPorts(), static_cast<MidiPortLayer*> (emulated.getEmulatedHub()));
    EXPECT_NE (dynamic_cast<EmulatedMidiDeviceRestarter*> (&emulated.getRestarter()), nullptr);
}
