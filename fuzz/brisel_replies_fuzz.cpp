// Messages from the pad controller handed to its device while a layout transfer waits for
// replies, as the device manager hands them over.

#include "FuzzSupport.h"
#include "devices/brisel/BriselDevice.h"
#include "devices/brisel/BriselDeviceImpl.h"
#include "devices/core/AppEnvironment.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();

    // A version report replaces the implementation from inside the dispatch, as the device
    // manager does while it waits for the versions.
    struct Reporting : AppEnvironment
    {
        void setDeviceFirmwareVersion (int, int firmware) override { if (device != nullptr) device->setFirmwareVersion (firmware); }
        Device* device = nullptr;
    };

    static auto* environment = new Reporting();
    BriselDevice device (std::make_unique<BriselDeviceImpl> (environment));
    environment->device = &device;

    auto& imp = dynamic_cast<BriselDeviceImpl&> (device.getImplementation());
    imp.getCustomSync().setShowsWindow (false);
    imp.startCustomSync (0, 0);
    imp.getCustomSync().timerCallback();
    device.getPage (1);

    for (const auto& message : fuzz::midiMessages (data, size))
        device.addMidiMessage (message);
    device.handleAsyncUpdate();

    environment->device = nullptr;
    return 0;
}
