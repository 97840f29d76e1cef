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

    Its sequencer store holds one project as the device's byte images, addressed as the program
    addresses them: item 0 the project header (2566 bytes), items 1..5 the track headers (14
    bytes, the drum track 11), items 6..85 the patterns of tracks 0..4 (1558 bytes, drum 1410).
    74 30/32 requests are answered by 74 50 and packets of at most 114 bytes, 74 31 by one
    message; host writes (74 50, each 74 51, 74 31 with data) are acknowledged with 01. A packet
    (74 51 N I L data) is placed by its number I of N, so one that arrives twice is taken in once;
    the transfer is stored once all N are there.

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

    static constexpr int numSequencerItems = 86;
    /** The byte image of a sequencer item, as stored. */
    std::vector<uint8_t> getSequencerImage (int item) const;
    void setSequencerImage (int item, const std::vector<uint8_t>& image);
    /** The project number of the last project header received or asked for. */
    int getSequencerProjectIndex() const;

    /** How the device answers a request of one sequencer item. */
    enum class SequencerFault
    {
        none,
        silent,        // no answer
        mismatched,    // the answer of the next pattern (or track) instead
        shortPacket,   // one packet carrying only the first byte of the answer
        oversize       // one packet with more data than any answer holds
    };
    void setSequencerFault (int item, SequencerFault fault);
    /** Leaves host writes of the sequencer unacknowledged (they are still stored). */
    void setAcknowledgesSequencerWrites (bool shouldAcknowledge) { acknowledgesWrites = shouldAcknowledge; }

    /** How the device takes one message of a host write of the sequencer. */
    enum class WriteFault
    {
        none,
        lostOnce,             // its first copy never arrives (neither taken nor acknowledged)
        lostAlways,           // no copy arrives
        ackLostOnce,          // its first copy is taken, its acknowledgement lost
        ackHeldUntilResend,   // its first copy is taken; the acknowledgement goes out only when
                              // the next copy arrives, then that copy's own follows it
        ackedTwice,           // its first copy is acknowledged twice
        ackHeldPastResend     // its first copy is taken; the acknowledgement waits until
                              // releaseHeldAcknowledgements(), the next copy is answered at once
    };
    /** Sets the fault of one write message: 0 the start message (74 50), n packet n (74 51 .. n ..). */
    void setSequencerWriteFault (int message, WriteFault fault);
    /** Whether an acknowledgement held by ackHeldPastResend waits while its message came again. */
    bool holdsAcknowledgementPastResend() const;
    /** Sends the acknowledgements that ackHeldPastResend holds. */
    void releaseHeldAcknowledgements();
    int getNumSequencerRequests() const         { return sequencerRequests.load(); }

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
    bool handleSequencer (const uint8_t* payload, size_t size);
    void answerSequencerItem (int item);
    void storeSequencerTransfer();
    /** How many acknowledgements this copy of a write message gets (-1: the copy is lost). */
    int acknowledgementsOf (int message);
    void sendWriteAcknowledgements (int times);
    static size_t sequencerImageSize (int item);

    std::vector<std::vector<uint8_t>> sequencer;
    std::map<int, SequencerFault> sequencerFaults;
    std::map<int, WriteFault> writeFaults;
    std::map<int, int> writeCopies;   // copies of each write message that arrived so far
    std::map<int, int> heldAcknowledgements;   // by write message, held by ackHeldPastResend
    int sequencerProjectIndex = 0;
    uint8_t incomingKind = 0;
    std::vector<std::vector<uint8_t>> incoming;   // the packets of the transfer, by number
    std::vector<bool> incomingPlaced;
    std::atomic<bool> acknowledgesWrites { true };
    std::atomic<int> sequencerRequests { 0 };

    mutable juce::CriticalSection lock;
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t> image;
    int firmwareMessages = 0;

    std::atomic<int> firmwareVersion { 0x010000 }, refusedBlock { -1 }, restoreTimeMs { 20 };
    std::atomic<int> refusedFirmwareMessage { -1 }, bootloaderRequests { 0 }, factoryRestores { 0 };
};

} // namespace Lumenstation
