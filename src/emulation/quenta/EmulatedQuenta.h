#pragma once

#include "../EmulatedDevice.h"

#include <map>
#include <set>
#include <tuple>

namespace Lumenstation
{

/** An emulated Quenta controller, written from the device's side of its protocol: header
    00 20 32 7F 64, parameter memory answering gets with the set layout, preset memory for the
    preset exports and imports, factory reset, and a bootloader (on its own USB id) that takes the
    firmware size and blocks and reassembles the image.

    Fault switches: fall silent (base), leave some parameter codes unanswered, answer the
    bootloader status with a fixed mode, refuse a firmware block, leave the end block unanswered,
    refuse imported presets, and take its time over a factory reset. */
class EmulatedQuenta : public EmulatedDevice
{
public:
    static constexpr const char* portName = "Dalvester Quenta";
    static constexpr const char* applicationId = "12CF";
    static constexpr const char* bootloaderId = "12CE";

    explicit EmulatedQuenta (int unit = 1);

    /** A parameter's place in the memory: command code, element index (255 none), flag (255 none). */
    using Address = std::tuple<uint8_t, uint8_t, uint8_t>;

    int getParameter (uint8_t code, uint8_t element = 255, uint8_t flag = 255) const;
    void setParameter (uint8_t code, uint8_t element, uint8_t flag, int value);
    /** Every address the device holds, with its value. */
    std::map<Address, int> getParameterMemory() const;

    void setVersions (int productVersion, int firmwareVersion);

    /** Presets: each is the data of one command-0x04 message after its kind byte. */
    std::vector<std::vector<uint8_t>> getPresets (uint8_t kind) const;
    void setPresets (uint8_t kind, std::vector<std::vector<uint8_t>> presets);

    //==============================================================================
    /** Gets of this code are never answered. */
    void setUnansweredCode (uint8_t code) { const juce::ScopedLock sl (lock); unanswered.insert (code); }
    /** Bootloader-status answers carry this mode (-1: the true mode). */
    void setBootloaderStatusAnswer (int mode) { forcedMode = mode; }
    /** The block with this index (0 = start block) is refused with data 0 = 0. */
    void refuseBlock (int index) { refusedBlock = index; }
    /** The end block is stored but never answered. */
    void setEndBlockUnanswered (bool shouldStayQuiet) { endUnanswered = shouldStayQuiet; }
    /** Imported presets are refused (data 1 = 2). */
    void setRefuseImports (bool shouldRefuse) { refuseImports = shouldRefuse; }
    /** The factory reset is answered after this delay (-1: never). */
    void setFactoryResetDelayMs (int ms) { resetDelayMs = ms; }

    //==============================================================================
    /** The image the bootloader reassembled, the length the size message announced, and
        whether the end block arrived. */
    std::vector<uint8_t> getFirmwareImage() const;
    int getAnnouncedSize() const;
    /** The blocks the bootloader took since the last size message. */
    int getNumBlocksReceived() const;
    bool isFirmwareComplete() const;
    int getNumFactoryResets() const;

protected:
    void handleMessage (const juce::MidiMessage&) override;

private:
    void handleApplication (uint8_t command, const uint8_t* data, size_t size);
    void handleBootloader (uint8_t command, const uint8_t* data, size_t size);
    void handleGet (uint8_t code, const uint8_t* data, size_t size);
    void handleSet (uint8_t code, const uint8_t* data, size_t size);
    void handlePresetMessage (const uint8_t* data, size_t size);
    void exportPresets (uint8_t kind, bool all);
    void answer (uint8_t command, std::vector<uint8_t> data);
    void resetMemory();

    static bool isElementCode (uint8_t code);
    static bool isWideCode (uint8_t code);
    static bool isFlagCode (uint8_t code);

    mutable juce::CriticalSection lock;
    std::map<Address, int> memory;
    std::map<uint8_t, std::vector<std::vector<uint8_t>>> presets;
    std::set<uint8_t> unanswered;
    std::vector<uint8_t> image;
    int announcedSize = -1, blocksTaken = 0, factoryResets = 0;
    bool complete = false, refusedTransfer = false;
    uint8_t lastPresetKind = 0x0c;
    int exportCursor = 0, importCursor = 0;

    std::atomic<int> productVersion { 1 }, firmwareVersion { 0x010000 };
    std::atomic<int> forcedMode { -1 }, refusedBlock { -1 }, resetDelayMs { 0 };
    std::atomic<bool> endUnanswered { false }, refuseImports { false };
};

} // namespace Lumenstation
