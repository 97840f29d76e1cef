// The content of a Quenta firmware file (".bin"), read from a file as the bootloader-mode device's
// transfer reads it and sent block by block to a bootloader that takes every block.

#include "FuzzSupport.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include "devices/quenta/QuentaFirmwareTransfer.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();

    const auto file = fuzz::scratchFolder().getChildFile ("firmware.bin");
    if (! file.replaceWithData (data, size))
        return 0;

    // Notes whether the end block went out, which the bootloader answers with "done".
    struct Sender : AppEnvironment
    {
        void sendToMidiOutputs (const juce::MidiMessage& m, const juce::String&) override
        {
            endSent = endSent || (m.isSysEx() && m.getSysExDataSize() > 5 && m.getSysExData()[5] == 0x03);
        }
        bool endSent = false;
    } sender;

    Device device;
    QuentaFirmwareTransfer transfer (sender, device, file);

    // Every block is taken at once; a file of n bytes needs n / 512 + 4 polls at most.
    const auto maxPolls = size / 512 + 8;
    size_t polls = 0;
    for (; polls < maxPolls; ++polls)
    {
        device.setStatus (sender.endSent ? DeviceStatus::FIRMWARE_UPDATE_DONE : DeviceStatus::FIRMWARE_UPDATING_READY);
        if (! transfer.poll())
            break;
    }

    if (polls == maxPolls || transfer.getProgress() < 0.0 || transfer.getProgress() > 1.0)
        __builtin_trap();
    return 0;
}
