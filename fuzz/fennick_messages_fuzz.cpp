// Messages from a Fennick, handed to its device as the device manager hands them over: the
// product-info answer, parameter-block reports of any length, acknowledgements.

#include "FuzzSupport.h"
#include "devices/core/AppEnvironment.h"
#include "devices/fennick/FennickDevice.h"
#include "devices/fennick/FennickDeviceImpl.h"
#include "devices/fennick/FennickProtocol.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* environment = new AppEnvironment();
    static auto* device = new FennickDevice (std::make_unique<FennickDeviceImpl> (environment));

    juce::Array<juce::MidiMessage> batch;
    for (const auto& message : fuzz::midiMessages (data, size))
    {
        batch.add (message);

        // The packed sequencer payloads of the same messages.
        if (const auto parsed = Fennick::parse (message))
        {
            std::vector<juce::uint8> out ((size_t) parsed.payloadSize);
            Fennick::unpack (parsed.payload, parsed.payloadSize, out.data(), (int) out.size());
        }
    }

    device->receiveMidiMessages (batch);
    return 0;
}
