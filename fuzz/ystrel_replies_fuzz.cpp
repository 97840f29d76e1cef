// Messages from the Ystrel keyboard, handed to its device as the device manager hands them over,
// while a read pass may run (its polls are driven by hand between batches).

#include "FuzzSupport.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/tasks/ManualTaskRunner.h"
#include "devices/ystrel/YstrelDevice.h"
#include "devices/ystrel/YstrelDeviceImpl.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* environment = new AppEnvironment();
    static auto* runner = new ManualTaskRunner();
    static auto* device = []
    {
        auto imp = std::make_unique<YstrelDeviceImpl> (environment);
        imp->setTaskRunner (*runner);
        return new YstrelDevice (std::move (imp));
    }();

    juce::Array<juce::MidiMessage> batch;
    for (const auto& message : fuzz::midiMessages (data, size))
        batch.add (message);

    device->receiveMidiMessages (batch);
    for (int i = 0; i < 8; ++i)
        runner->pollAll();

    return 0;
}
