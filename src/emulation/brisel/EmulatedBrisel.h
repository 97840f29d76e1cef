#pragma once

#include "../FamilyEmulatedDevice.h"

#include <array>
#include <map>

namespace Lumenstation
{

/** The emulated 8x8 pad controller, written from the device's side of its protocol.

    Application mode ("Brisel", "PID_12E0"): answers product info; takes the custom-mode message
    stream (start, header, per pad its on colour, colour, note or function, end) into the user
    slot it names and replies to each message with the message's own command; keeps the LEDs'
    state from LED records, fill-all and erase messages; answers a program save with its status;
    reports pad presses as notes and its top buttons as controllers. The bootloader request
    makes it re-enumerate as its bootloader ("BriselBoot", "PID_12E1"), which takes firmware
    blocks of at most 448 bytes (start, data, end), answers each with its command and a status
    byte (1 taken, 0 refused), reassembles the image and, after the end block, restarts in
    application mode.

    Every message it receives is checked for data bytes of 0x80 or more; such frames are
    counted and otherwise ignored. */
class EmulatedBrisel : public FamilyEmulatedDevice
{
public:
    static const EmulatedFamily& family();

    explicit EmulatedBrisel (int unit = 1);

    //==============================================================================
    /** A pad as the device stored it from the custom-mode messages. */
    struct StoredPad
    {
        std::array<uint8_t, 3> onColour {}, colour {};
        bool hasNote = false;       // a note pad (0x11) rather than a function (0x13)
        int note = 0, octave = 0, colourIndex = 0;
        int function = -1, channel = 0, value1 = 0, value2 = 0;
        int messages = 0;           // custom-mode messages that named this pad
    };

    struct StoredLayout
    {
        std::array<StoredPad, 64> pads {};
        int flags = -1;             // the header's mode-button flags
        bool started = false, complete = false;
        int messages = 0;           // messages of the last transfer, start and end included
        std::vector<uint8_t> headerBytes;
    };

    StoredLayout getLayout (int slot) const;

    /** How the device replies to custom-mode messages. */
    enum class LayoutReplies { reply, silent };
    void setLayoutReplies (LayoutReplies mode) { layoutReplies = mode; }

    //==============================================================================
    /** One LED as the last message set it: record type (3 RGB, 1 flash, 2 pulse, 0 off) and its
        bytes. */
    struct LedState
    {
        int type = 0, a = 0, b = 0, c = 0;
        bool operator== (const LedState& o) const { return type == o.type && a == o.a && b == o.b && c == o.c; }
    };

    LedState getLed (int led) const;
    bool isInProgramMode() const;
    int getBrightness() const;

    /** The status byte of the answer to a program save (1 saved). */
    void setSaveProgramStatus (int status) { saveStatus = status; }

    /** Presses or releases a pad or top button by key number (1-8 top buttons, 11-89 grid and
        side buttons), as the device reports it. */
    void pressKey (int key, int velocity);

    /** Frames that carried a data byte of 0x80 or more. */
    int getNumBadFrames() const { return badFrames.load(); }

    //==============================================================================
    enum class BlockFault
    {
        none,
        refuse,         // answered with status 0
        noAnswer,       // taken but never answered
        noStatusByte    // taken and answered without a status byte
    };

    /** A fault for the block with this index (0 = the start block) of every transfer. */
    void setFirmwareBlockFault (int blockIndex, BlockFault fault);
    /** The image of the last transfer, the blocks' bytes in order. */
    std::vector<uint8_t> getImage() const;
    std::vector<int> getBlockSizes() const;
    bool isImageComplete() const;

protected:
    void handleMessage (const juce::MidiMessage&) override;
    bool handleFamilyMessage (const std::vector<uint8_t>& body) override;

private:
    void handleLayoutMessage (uint8_t command, const uint8_t* p, size_t n);
    void handleLedMessage (uint8_t command, const uint8_t* p, size_t n);
    void handleFirmwareBlock (uint8_t command, const uint8_t* p, size_t n);

    mutable juce::CriticalSection lock;
    std::array<StoredLayout, 2> layouts {};
    int currentSlot = -1;
    std::array<LedState, 128> leds {};
    bool programMode = false;
    int brightness = -1;

    std::map<int, BlockFault> blockFaults;
    std::vector<uint8_t> image;
    std::vector<int> blockSizes;
    bool transferOpen = false, imageComplete = false;

    std::atomic<LayoutReplies> layoutReplies { LayoutReplies::reply };
    std::atomic<int> saveStatus { 1 }, badFrames { 0 };
};

} // namespace Lumenstation
