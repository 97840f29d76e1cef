#pragma once

#include "../EmulatedDevice.h"

#include <map>
#include <vector>

namespace Lumenstation
{

/** An emulated groove-box keyboard: port "FENNICK", USB id 1293; its bootloader comes back as
    USB id 1292 under the same port name.

    Application mode (messages F0 00 20 32 00 01 42 00 <command> <payload> F7): answers the
    product info (08 -> 09 with one 24-bit version), holds the 35 settings blocks (a get, command
    and fixed bytes, is answered with the block's values; a set stores them), restores the factory
    values on 7D and answers 01 when done, and on 03 30 restarts into its bootloader.

    Bootloader mode: answers the product info (00 -> 00 with product and firmware version) and
    takes every other SysEx message as one message of the firmware, appended to the image in
    arrival order and answered with 01.

    Fault switches beside the base's (silent, late, wrong length, unplug): a block whose get is
    never answered, a restore that never ends, a firmware message that is not answered. */
class EmulatedFennick : public EmulatedDevice
{
public:
    explicit EmulatedFennick (int unit = 1);

    /** The block index 0..34 of a command and its payload; -1 when none matches. */
    static int findBlock (uint8_t command, const uint8_t* payload, size_t size);
    static int numBlocks();

    /** The values of one block, in payload order (after its fixed bytes). */
    std::vector<uint8_t> getBlockValues (int block) const;
    void setBlockValues (int block, const std::vector<uint8_t>& values);
    /** Puts every block back to its factory values (a new unit starts with some values of its own). */
    void restoreFactoryValues();

    void setFirmwareVersion (int version)       { firmwareVersion = version; }
    /** Never answers the get of this block (-1: answer all). */
    void refuseBlock (int block)                { refusedBlock = block; }
    /** How long the factory restore takes; negative: it never reports done. */
    void setRestoreTimeMs (int ms)              { restoreTimeMs = ms; }
    /** Leaves the firmware message with this index (0 = first) unanswered (-1: answer all). */
    void refuseFirmwareMessage (int index)      { refusedFirmwareMessage = index; }

    int getNumBootloaderRequests() const        { return bootloaderRequests.load(); }
    int getNumFactoryRestores() const           { return factoryRestores.load(); }
    /** The firmware messages received in bootloader mode, each F0 ... F7, one after the other. */
    std::vector<uint8_t> getFirmwareImage() const;
    int getNumFirmwareMessages() const;

protected:
    void handleMessage (const juce::MidiMessage&) override;

private:
    void handleApplication (const std::vector<uint8_t>& body);
    void handleBootloader (const juce::MidiMessage& message, const std::vector<uint8_t>& body);
    void reply (uint8_t command, const std::vector<uint8_t>& payload);

    mutable juce::CriticalSection lock;
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t> image;
    int firmwareMessages = 0;

    std::atomic<int> firmwareVersion { 0x010000 }, refusedBlock { -1 }, restoreTimeMs { 20 };
    std::atomic<int> refusedFirmwareMessage { -1 }, bootloaderRequests { 0 }, factoryRestores { 0 };
};

} // namespace Lumenstation
