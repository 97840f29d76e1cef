// Bytes from a Quenta: the body of a SysEx message handed to its implementation, as the device
// manager hands every message the device sends.

#include "FuzzSupport.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/quenta/QuentaDeviceImpl.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();

    if (size > 4096)
        return 0;

    AppEnvironment sender;
    Device device;
    QuentaDeviceImpl imp (sender);
    imp.setDevice (&device);

    // The bytes with the Quenta's header in front, and as they stand.
    std::vector<juce::uint8> body { 0x00, 0x20, 0x32, 0x7f, 0x64 };
    for (size_t i = 0; i < size; ++i)
        body.push_back ((juce::uint8) (data[i] & 0x7f));
    imp.processIncomingMidi (juce::MidiMessage::createSysExMessage (body.data(), (int) body.size()));
    imp.processIncomingMidi (juce::MidiMessage::createSysExMessage (body.data() + 5, (int) body.size() - 5));
    return 0;
}
