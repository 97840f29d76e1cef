#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "BoundedFile.h"

namespace Lumenstation
{
struct BootloaderFamily;

/** Base of every device object the program knows: the application-mode device
    of each family and the bootloader-mode devices.

    The device manager keeps one of each for the whole run and reaches them only
    through these virtual operations. The base keeps the device status and the
    reported bootloader state under a lock, the two flags of the last sync and
    send, and queues incoming MIDI messages, which it hands to
    processIncomingMidi on the message thread in batches. Every other operation
    has a neutral default that a family overrides where it needs to. */
class Device : public juce::AsyncUpdater
{
public:
    Device();
    ~Device() override;

    /** Takes the queued messages over and hands them to receiveMidiMessages. */
    void handleAsyncUpdate() override;

    /** Message thread: puts the batch into processingMessages and calls
        processIncomingMidi at once; no lock of the base is held meanwhile, so
        the implementation may send, queue or lock as it needs. */
    void receiveMidiMessages (const juce::Array<juce::MidiMessage>& batch);

    // Identity and pages
    virtual juce::String getModelName();
    virtual juce::String getProductName();
    virtual juce::Component* getPage (int index);
    virtual int getNumPages();
    virtual juce::String getPageName (int index);

    // Status and reported bootloader state (guarded by statusLock)
    virtual int getStatus();
    /** Sets the status; leaving a status that waits for an answer (DeviceStatus::waitsForAnswer)
        counts as a wait that ended. */
    virtual void setStatus (int newStatus);
    /** How many waits for an answer have ended so far. An answer and the status it sets last
        only until the worker's next poll, so the device manager compares this count from tick to
        tick rather than relying on a tick to see the answer's status. */
    int getEndedWaits();
    virtual int getBootloaderState();
    virtual void setBootloaderState (int newState);

    // The end of a firmware transfer (guarded by statusLock). Every transfer marks its end block;
    // every answer to a firmware block goes through acknowledgeFirmwareBlock.
    /** A firmware transfer begins on this device: its end block has not gone out. */
    void beginFirmwareTransfer();
    /** The transfer's end block goes out now. Called just before it is sent, as its answer may
        come before the send returns. */
    void sendingFirmwareEndBlock();
    /** The bootloader acknowledged the firmware block the transfer waits for (message thread).
        The answer to the end block ends the transfer: the status becomes FIRMWARE_UPDATE_DONE
        at once and true is returned. A bootloader restarts into its application right after it
        answers the end block, so the device manager may find the device gone before the
        transfer's next poll: whichever of the two sees it first, the update is done. For any
        other block nothing changes and false is returned. */
    bool acknowledgeFirmwareBlock();
    /** The answer of a transfer with the status hand-shake: while a block waits for it (11, or
        12; 11 only where firstWaitToo), the end block's answer ends the transfer as above and
        any other hands the next block to the transfer (FIRMWARE_UPDATING_READY). Returns whether
        a block was waiting. */
    bool releaseFirmwareWait (bool firstWaitToo = true);
    /** Whether the answer to its end block has ended the running transfer. */
    bool isFirmwareEndAnswered();

    // Pictures: kind 0 for the device list, kind 2 for the side panel
    virtual int getPictureMode();
    virtual const char* getPicture (int kind, int& size);

    // Settings and projects
    virtual void saveState (juce::ValueTree& tree, bool defaults);
    virtual bool loadState (const juce::ValueTree& tree);
    virtual void resetToDefaults();
    /** New Project: the defaults on the editor and on the device (by default only the editor's). */
    virtual void startNewProject();
    /** Answering true means the family handled the file (the shell then neither writes nor reads
        its own format); see writesOwnProjectFiles for families whose files are their own. */
    virtual bool saveProject (const juce::File& file);
    virtual bool loadProject (const juce::File& file);
    /** True for a family whose project file is its own format: saveProject and loadProject then
        answer whether the file was written or read, a failure is shown by the family itself, and
        the shell never falls back to its own format. */
    virtual bool writesOwnProjectFiles();
    virtual juce::var getParameterValue (int section, int parameterId);
    virtual void setPageEnabled (bool enabled);
    virtual void initialise (int scope);

    // Sync and send
    virtual void startSyncFromDevice();
    virtual void stopSync();
    virtual void startSendToDevice();
    virtual bool isSyncedFromDevice();
    virtual void setSyncedFromDevice (bool synced);
    virtual bool isSentToDevice();
    virtual void setSentToDevice (bool sent);

    // Bootloader and firmware
    virtual void requestBootloaderMode();
    virtual void stopBootloaderRequest();
    virtual void startFirmwareUpdate (const juce::File& firmware);
    virtual bool hasImplementation();
    virtual bool isSupportedFirmwareVersion (int version);
    virtual void requestProductInfo();
    virtual void stopFirmwareUpdate();
    virtual int getImplementationVersion();
    virtual void setFirmwareVersion (int version);
    virtual void setProductVersion (int version);
    /** The family whose separate bootloader-mode device takes this device's firmware (its row
        names the firmware-path holder): answered alike by the family's application-mode and
        bootloader-mode device; null for a family that updates without such a device. */
    virtual const BootloaderFamily* getBootloaderFamily();
    /** Whether this device's firmware transfer sends an empty firmware file or refuses it: the
        choice in the family's BootloaderFamily row where its bootloader-mode device takes the
        firmware; a family whose own device sends its firmware (block by block, with nothing to
        send for an empty file) refuses one. The transfer opens its file with it, and a file chosen
        for the device is checked with it before anything is sent. Any thread. */
    EmptyFirmwareFile getEmptyFirmwareFile();
    /** The reader of this device's firmware file where its family's transfer sends the SysEx
        messages the file holds, as they stand (answered alike by the family's application-mode
        and bootloader-mode device); null where the transfer packs the file's bytes into messages
        of its own. A file chosen for the device is read with it before anything is sent, so a
        file without a message, or with one that is not MIDI, is refused then. Any thread. */
    virtual FirmwareMessageReader getFirmwareMessageReader();

    // JSON and files
    virtual void loadJson (const juce::String& json);
    virtual juce::String saveJson (const juce::ValueTree& settings = juce::ValueTree());
    virtual juce::String getProjectFileExtension();
    virtual juce::String getFirmwareFileFilter();
    virtual void initDefaultProject (juce::ValueTree& tree);
    virtual int getCurrentSlot();
    virtual int getTag();
    virtual void setTag (int newTag);

    // Port patterns: the text a port's name / identifier must contain ("" matches any)
    virtual juce::String getMidiInputName();
    virtual juce::String getMidiOutputName();
    virtual juce::String getMidiInputIdentifier();
    virtual juce::String getMidiOutputIdentifier();

    // Incoming messages and page data
    /** Queues a copy of the message and triggers the hand-over. */
    virtual void addMidiMessage (const juce::MidiMessage& message);
    virtual void handlePageData (int command, const juce::uint8* data, int size, bool flag);
    virtual juce::MidiMessage createCommand72Message();

    // Time-outs in ms for the firmware-block answers
    virtual int getResponseTimeout();
    virtual int getFirstResponseTimeout();

    /** Walks processingMessages and hands each one to the implementation.
        Called on the message thread only, which alone touches processingMessages. */
    virtual void processIncomingMidi();

protected:
    juce::CriticalSection queueLock;
    juce::CriticalSection statusLock;
    juce::Array<juce::MidiMessage> incomingMessages;
    juce::Array<juce::MidiMessage> processingMessages;
    int tag = 0;
    bool syncedFromDevice = false;
    bool sentToDevice = false;

private:
    int status = 0;
    int endedWaits = 0;
    int bootloaderState = 0;
    enum class FirmwareEnd { notSent, sent, answered };
    FirmwareEnd firmwareEnd = FirmwareEnd::notSent;
    bool processing = false;   // message thread: processIncomingMidi runs

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Device)
};

} // namespace Lumenstation
