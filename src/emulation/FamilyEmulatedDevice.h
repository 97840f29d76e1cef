#pragma once

#include "EmulatedDevice.h"
#include "EmulatedFamily.h"

#include <map>
#include <set>

namespace Lumenstation
{

/** The emulated device of any family whose messages are F0 <header>
    <command> [value or packed payload] F7, made from the family's data
    (EmulatedFamily): header of any length, bit order, command table,
    settings with their values, block size and versions.

    Application mode: answers product info (header, command, product and
    firmware version as three bytes each) and the bootloader status (value 0),
    answers a get (command only) with its stored value, and stores a set
    without answering. The bootloader request takes it into its bootloader
    on the same ports;
    there the status answers 1 and the firmware blocks (start, middle, end)
    are unpacked into an image, each acknowledged with a reply of the
    block's command and the value 1. A refused block gets no reply and ends
    the transfer; an image that is short of whole blocks is never complete.
    After the last block it runs its application again. */
class FamilyEmulatedDevice : public EmulatedDevice
{
public:
    enum class BlockFault
    {
        none,
        noAcknowledgement, // the block is lost: not stored, no reply
        refuse             // not stored, no reply, and the transfer is over
    };

    explicit FamilyEmulatedDevice (const EmulatedFamily& family, int unit = 1);

    const EmulatedFamily& getFamily() const noexcept { return family; }

    /** The device's stored settings. */
    bool hasSetting (uint8_t command) const;
    int getSetting (uint8_t command) const;
    void setSetting (uint8_t command, int value);

    void setVersions (int productVersion, int firmwareVersion);

    /** Answers every bootloader-status request with this value (-1: the
        true mode, 0 application, 1 bootloader). */
    void setBootloaderStatusAnswer (int forcedValue) { forcedStatus = forcedValue; }

    /** Ignores the next n bootloader-mode requests, as a device that is
        busy and does not restart at once. */
    void ignoreBootloaderRequests (int n) { requestsToIgnore = juce::jmax (0, n); }

    /** A fault for the block with this index (0 = the first block) of every
        transfer from now on. */
    void setBlockFault (int blockIndex, BlockFault fault);

    /** The image written by the last transfer (whole blocks, zero fill included). */
    std::vector<uint8_t> getFirmwareImage() const;
    int getNumBlocksReceived() const;
    bool isFirmwareComplete() const;

    /** Periodic unsolicited reports (families that send them); 0 stops them.
        While they run the hub never becomes idle. */
    void setReportIntervalMs (int intervalMs);

    /** Fault switch: the next message with each of these commands is lost on its way, as on a
        cable that drops it. The device never takes it in: a request gets no answer, a value is
        not stored. Each command loses one message; later ones arrive. */
    void loseNextMessageOf (std::initializer_list<uint8_t> commands);

    /** Fault switch: sends the value reply of this setting, unasked, every intervalMs (0 stops
        it), as the device does while the user moves that control on it: the program gets value
        replies it did not ask for, also while it waits for the answer to another request. While
        it runs the hub never becomes idle. */
    void sendSettingEvery (uint8_t command, int intervalMs);

    //==============================================================================
    std::vector<uint8_t> header() const { return family.headerBytes; }
    /** Sends header, command and payload. */
    void sendReply (uint8_t command, const std::vector<uint8_t>& payload);
    /** Sends a report whose payload is 7-bit packed in the family's bit order. */
    void sendPackedReport (uint8_t command, const std::vector<uint8_t>& bytes);
    /** A note report: payload (status - 0x80, note), as the device's sequencer plays. */
    void sendNoteReport (uint8_t command, bool noteOn, int noteNumber);

protected:
    void handleMessage (const juce::MidiMessage&) override;
    void attached() override;

    /** Messages with the family's header that the base does not know;
        `body` is the data between F0 and F7. Returns true when handled. */
    virtual bool handleFamilyMessage (const std::vector<uint8_t>& body) { juce::ignoreUnused (body); return false; }

    /** Sends the family's periodic report, if it has one. */
    virtual void sendPeriodicReport() {}

    /** The value of a setting as it travels: one byte, or for wide settings
        from 128 up the packed high and low bytes. */
    std::vector<uint8_t> encodeValue (int value) const;

private:
    using Handler = void (FamilyEmulatedDevice::*) (uint8_t command, const uint8_t* rest, size_t restSize);

    void answerProductInfo (uint8_t command, const uint8_t* rest, size_t restSize);
    void answerBootloaderStatus (uint8_t command, const uint8_t* rest, size_t restSize);
    void switchToBootloader (uint8_t command, const uint8_t* rest, size_t restSize);
    void handleSetting (uint8_t command, const uint8_t* value, size_t valueSize);
    void handleFirmwareBlock (uint8_t command, const uint8_t* packed, size_t packedSize);
    /** Runs job every intervalMs (read anew each time) for as long as epoch stays at the value
        it had, and the interval above 0. */
    void repeat (std::atomic<int>& interval, std::atomic<int>& epoch, std::function<void()> job);
    void repeatReport();
    void repeatUnaskedReply();
    bool isLost (uint8_t command);

    const EmulatedFamily family;
    std::map<uint8_t, Handler> dispatch;

    mutable juce::CriticalSection stateLock;
    std::map<uint8_t, int> settings;
    std::map<int, BlockFault> blockFaults;
    std::vector<uint8_t> image;
    int blocksReceived = 0;
    bool transferStarted = false, firmwareComplete = false;

    std::atomic<int> productVersion { 1 }, firmwareVersion { 0x010000 };
    std::atomic<int> forcedStatus { -1 }, requestsToIgnore { 0 };
    std::atomic<int> reportIntervalMs { 0 }, reportEpoch { 0 };
    std::set<uint8_t> toLose;
    std::atomic<int> unaskedCommand { 0 }, unaskedIntervalMs { 0 }, unaskedEpoch { 0 };
};

} // namespace Lumenstation
