#pragma once

#include "../EmulatedDevice.h"

#include <map>
#include <utility>

namespace Lumenstation
{

/** An emulated keyboard controller speaking F0 00 20 32 00 01 6B 00 <command> <payload> F7
    (the seventh header byte is not compared on input).

    Application mode (port "VARLOWE Castel", USB id 12DB): answers product info (08) with the
    12-byte reply 09 00 v v v; holds 67 settings blocks per preset (commands 36 to 43, each with
    its block index byte first), answers a request (command and index only) with the whole block
    of the current preset and stores a complete block silently; the global block (42) is shared
    by the presets and its preset byte chooses the current one. A factory reset (44 code: 1-10 one
    preset, 11 all) restores factory blocks and answers 44 code result (0 success). The bootloader
    request (03 30) restarts it as its bootloader (same name, USB id 12DA).

    Bootloader mode: answers product info, and takes every other message of its frame as a
    firmware message, answered with the message's command and the status 00 (taken) or 01
    (refused). Fault switches: partial block replies, a failing factory reset, a refused or an
    unanswered firmware message. */
class EmulatedCastel : public EmulatedDevice
{
public:
    enum class MessageFault { none, refuse, noAnswer };

    static constexpr int numPresets = 11;

    explicit EmulatedCastel (int unit = 1);

    /** Byte `position` (0 is the block index) of a block of the current preset; -1 when none. */
    int getByte (uint8_t command, int index, int position) const;
    void setByte (uint8_t command, int index, int position, int value);
    int getCurrentPreset() const;

    void setVersion (int version)                 { firmwareVersion = version; }
    /** Block replies carry only the index and this many further bytes (-1: whole blocks). */
    void setPartialReplyBytes (int n)             { partialReplyBytes = n; }
    /** The result byte of factory-reset answers (0 success). */
    void setFactoryResetResult (int result)       { resetResult = result; }
    /** A fault for the firmware message with this index (0 = the first) of every transfer. */
    void setMessageFault (int messageIndex, MessageFault fault);

    /** The firmware messages taken by the bootloader, in order (refused ones not included). */
    std::vector<juce::MidiMessage> getFirmwareMessages() const;
    int getNumFactoryResets() const               { return factoryResets.load(); }

    static constexpr const char* applicationId = "12DB";
    static constexpr const char* bootloaderId = "12DA";

protected:
    void handleMessage (const juce::MidiMessage&) override;

private:
    using Key = std::pair<uint8_t, int>;   // command, block index
    using Blocks = std::map<Key, std::vector<uint8_t>>;

    static Blocks factoryBlocks();
    Blocks& blocksFor (uint8_t command);
    const Blocks& blocksFor (uint8_t command) const;
    void handleBlock (uint8_t command, const uint8_t* rest, size_t restSize);
    void handleFactoryReset (const uint8_t* rest, size_t restSize);
    void takeFirmwareMessage (const juce::MidiMessage& message, uint8_t command);
    void reply (uint8_t command, const std::vector<uint8_t>& payload);

    mutable juce::CriticalSection stateLock;
    std::vector<Blocks> presets;
    Blocks shared;
    std::map<int, MessageFault> messageFaults;
    std::vector<juce::MidiMessage> firmware;
    int firmwareIndex = 0;

    std::atomic<int> firmwareVersion { 0x010000 }, partialReplyBytes { -1 }, resetResult { 0 }, factoryResets { 0 };
};

} // namespace Lumenstation
