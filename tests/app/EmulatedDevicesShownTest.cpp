#include "ProgramWithDevice.h"
#include "devices/core/bootloader/BootloaderDevice.h"

#include <gtest/gtest.h>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

namespace
{
/** The connected device on the emulated device's ports, or null when none is: the emulated
    device then has no header button and cannot be selected. */
Device* connectedOn (ProgramWithDevice& program, EmulatedDevice& emulated)
{
    for (auto* record : program.manager().getConnectedDevices())
        if (record->inputs.getFirst()->deviceInfo.identifier == emulated.getPortIdentifier())
            return record->device;
    return nullptr;
}
}

// Started with --emulate-devices=all, alone or beside other names, the program shows one header
// button for each of the 12 families, and every emulated device it was given is on one of them:
// none is hidden behind another device of the same model name.
TEST (EmulatedDevicesShown, EveryDeviceOfAllAndOfTheNamesBesideItHasAHeaderButton)
{
    // The Halvo's button shows the application-mode Halvo, unless the bootloader-mode one is named.
    struct Case { const char* list; bool halvoInBootloader; };
    const Case cases[] {
        { "all",                 false },
        { "all,KelpinNotes",     false },
        { "HalvoBootloader,all", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.list);
        ProgramWithDevice program (c.list);
        auto& hub = *program.main->getMidiPortSetup().getEmulatedHub();
        program.tickUntil ([&] { return program.manager().getConnectedDevices().size() >= 12; }, 30);
        for (int i = 0; i < 3; ++i)
            program.tick();

        EXPECT_EQ (program.manager().getConnectedDevices().size(), 12);
        EXPECT_EQ (hub.getNumDevices(), 12);

        Device* halvo = nullptr;
        for (int i = 0; i < hub.getNumDevices(); ++i)
        {
            auto* device = connectedOn (program, *hub.getDevice (i));
            EXPECT_NE (device, nullptr) << "emulated device " << i << " has no header button";
            if (device != nullptr && device->getModelName() == "HALVO")
                halvo = device;
        }

        if (halvo == nullptr)
        {
            ADD_FAILURE() << "no Halvo has a header button";
            continue;
        }
        EXPECT_EQ (dynamic_cast<BootloaderDevice*> (halvo) != nullptr, c.halvoInBootloader);
    }
}
