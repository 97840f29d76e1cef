#pragma once

#include "devices/core/FamilyDescriptor.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Lumenstation
{

/** What an emulated device of one family is made of: its frame (header of
    any length, value width, bit order), the command numbers of the messages
    every family answers, its firmware block size, the settings it holds with
    their factory values, and its identity on the ports. A new family gives
    only this data; FamilyEmulatedDevice does the rest. */
struct EmulatedFamily
{
    /** The commands of the shared messages. */
    struct Commands
    {
        uint8_t productInfo = 0x00;
        uint8_t firmwareStart = 0x01, firmwareBlock = 0x02, firmwareEnd = 0x03;
        uint8_t bootloaderStatus = 0x74;
        uint8_t requestBootloader = 0x77;
    };

    juce::String name;
    std::vector<uint8_t> headerBytes;               // the bytes after F0 up to the command
    bool wideValues = false;                        // settings values of 16 bits, packed from 128 up
    SevenBitOrder bitOrder = SevenBitOrder::lowFirst;
    size_t blockSize = 56;                          // firmware bytes per block
    bool exactBlocks = false;                       // blocks carry only the file's bytes (up to blockSize,
                                                    // the end block possibly none) instead of whole blocks
    std::vector<std::pair<uint8_t, int>> settings;  // command and factory value
    juce::String portName, productId;
    int firmwareVersion = 0x010000;
    Commands commands {};
    /** The bootloader request makes the device drop its ports and come back under its
        bootloader identity (else it changes mode on the same ports). */
    bool bootloaderReenumerates = false;

    /** The family as its descriptor gives it (name, header, value width,
        bit order, block size, port name); each command of the descriptor's
        sync order is a setting valued by factoryValue (index in the sync
        order, command). */
    static EmulatedFamily describe (const FamilyDescriptor& d, const juce::String& productId,
                                    const std::function<int (int index, uint8_t command)>& factoryValue)
    {
        EmulatedFamily f;
        f.name = d.modelName;
        f.headerBytes.assign (d.frame.getHeader(), d.frame.getHeader() + d.frame.getHeaderSize());
        f.wideValues = d.frame.hasWideValues();
        f.bitOrder = d.frame.getBitOrder();
        f.blockSize = (size_t) d.blockSize;
        f.portName = d.portNamePattern;
        f.productId = productId;
        for (size_t i = 0; i < d.commands.size(); ++i)
            f.settings.push_back ({ d.commands[i], factoryValue ((int) i, d.commands[i]) });
        return f;
    }
};

} // namespace Lumenstation
