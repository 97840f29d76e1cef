#pragma once

#include "../EmulatedDevice.h"

#include <map>
#include <utility>

namespace Lumenstation
{

/** An emulated keyboard with pads, knobs, joystick and arpeggiator, speaking
    F0 00 20 32 00 01 45 7F <command> <payload> F7.

    Application mode (port "YSTREL", USB id 129A): answers product info with
    its product and firmware versions (three bytes each); keeps its settings
    as value lists per command and index byte, answers a get (the command and
    its index byte, if any) with the index and the values, and stores a set
    silently; 16-bit values (commands 16 and 4B) travel as three packed bytes.
    Favourite Read (42 slot) is answered with 42 slot; Favourite Send (43
    slot) is only recorded; a factory reset (7D) restores its factory values;
    the bootloader request (77) restarts it as its bootloader (same name, USB
    id 1299).

    Bootloader mode: answers product info, and takes the firmware as start
    (01), data (02) and end (03) blocks of up to 512 packed bytes, each
    acknowledged with its command and the status byte 01 (or no status byte);
    after the end block it runs its application again. Fault switches make it
    refuse a block (status 00) or leave one unanswered. */
class EmulatedYstrel : public EmulatedDevice
{
public:
    enum class AckStyle { withStatus, withoutStatus };
    enum class BlockFault { none, refuse, noAnswer };

    explicit EmulatedYstrel (int unit = 1);

    /** A setting: command, index byte (-1 for commands without one) and the value's position. */
    int getValue (uint8_t command, int index = -1, size_t position = 0) const;
    void setValue (uint8_t command, int index, size_t position, int value);

    void setVersions (int productVersion, int firmwareVersion);
    void setAckStyle (AckStyle style)                  { ackStyle = style; }
    void setBlockFault (int blockIndex, BlockFault fault);

    std::vector<uint8_t> getFirmwareImage() const;
    bool isFirmwareComplete() const;
    int getNumBlocksReceived() const;
    int getNumFactoryResets() const                    { return factoryResets.load(); }

    /** The product id texts of the two modes. */
    static constexpr const char* applicationId = "129A";
    static constexpr const char* bootloaderId = "1299";

protected:
    void handleMessage (const juce::MidiMessage&) override;

private:
    using Key = std::pair<uint8_t, int>;

    struct CommandShape
    {
        int indexes;      // 0: no index byte; otherwise how many index values it has
        size_t values;    // values per index
        bool wide;
    };

    static const std::map<uint8_t, CommandShape>& shapes();
    static std::map<Key, std::vector<int>> factorySettings();

    void answerSetting (uint8_t command, const uint8_t* rest, size_t restSize);
    void takeBlock (uint8_t command, const uint8_t* packed, size_t packedSize);
    void reply (uint8_t command, const std::vector<uint8_t>& payload);

    mutable juce::CriticalSection stateLock;
    std::map<Key, std::vector<int>> settings;
    std::map<int, BlockFault> blockFaults;
    std::vector<uint8_t> image;
    int blocksReceived = 0;
    bool firmwareComplete = false;

    std::atomic<int> productVersion { 1 }, firmwareVersion { 0x010000 }, factoryResets { 0 };
    std::atomic<AckStyle> ackStyle { AckStyle::withStatus };
};

} // namespace Lumenstation
