#pragma once

#include "ConnectedDevice.h"

#include <vector>

namespace Lumenstation
{
struct BootloaderFamily;

/** The device status state machine: one step per tick of the device manager
    (every 500 ms) on the current record's device. It counts the ticks each
    waiting status may last, moves the device on when a count runs out and asks
    its host for everything that is shown or connected.

    It holds only counters, flags and the devices updates were started on (the
    manager keeps every device for the whole run), so a test drives it tick by
    tick with a recording host and no component. Message thread only. */
class DeviceStatusMachine
{
public:
    /** What the state machine needs of the device manager. */
    class Host
    {
    public:
        virtual ~Host() = default;

        /** A one-button message box with the button "OK". */
        virtual void showStatusBox (bool warning, const juce::String& title, const juce::String& text) = 0;
        virtual void addMonitorRow (const juce::String& direction, const juce::String& data,
                                    const juce::String& description) = 0;
        /** Restarts the system's MIDI devices. */
        virtual bool restartMidiDevices() = 0;
        /** Drops the device's record; the next scans connect it anew. */
        virtual void dropDevice (Device& device) = 0;
        /** Closes the current record's ports and drops its device. */
        virtual void closeAndDropDevice (Device& device) = 0;
        /** Forgets which connected device is the selected one. */
        virtual void clearSelection() = 0;
        /** Starts the tick interval anew (after a box or a reconnection). */
        virtual void restartTicks() = 0;

        /** Shows the record in the side panel. */
        virtual void showRecord (const ConnectedDevice::Ptr& record) = 0;
        /** Shows the Upgrade button when a check found a newer firmware (once per finding). */
        virtual void offerNewFirmware() = 0;
        /** Forgets a finding of a newer firmware. */
        virtual void clearNewFirmware() = 0;
        /** Starts a firmware upgrade as the Upgrade button does. */
        virtual void startFirmwareUpgrade() = 0;

        virtual bool isBootloaderPageShown() = 0;
        /** Shows or hides the bootloader page over the content, the page buttons
            disabled while it shows; with layOut false only the flag changes. */
        virtual void setBootloaderPageShown (bool shown, bool layOut) = 0;
    };

    /** The tick interval in ms, which the firmware time-outs are divided by. */
    static constexpr int tickInterval = 500;

    /** The box of a firmware update that did not complete (a failed transfer or a device lost
        during it). */
    static constexpr const char* updateFailedTitle = "Cannot Update Firmware";
    static constexpr const char* updateFailedText = "Device upgrade failed, please try again.";
    /** The box of a firmware update that completed. */
    static constexpr const char* updateDoneTitle = "Device Update Result";
    static constexpr const char* updateDoneText = "Your Device is Up to date";

    explicit DeviceStatusMachine (Host& h) : host (h) {}

    /** One tick for the current record; nothing when it has no device. */
    void step (const ConnectedDevice::Ptr& record);

    /** Tells what became of a firmware update on a device that is being dropped because it was
        lost, from the status it left with: an update done (13) or a failure noted before the loss
        (14), not yet told by a tick, is told here, once, as a tick would have told it (its box, the
        chosen file forgotten, and for a failure the held path of the attempt emptied); a
        transfer left in the middle (11, 12, or a bootloader-mode device at 10) failed. No box for
        anything else: an application-mode device leaving at 10 is restarting into its bootloader
        to be updated there, and a cancelled update (15) was the user's choice. */
    void deviceLost (Device& device);

    /** Keeps the firmware file the user chose for an update of this model. When the device first
        has to be taken into its bootloader (its first block got no answer), the update goes on with
        this file once the bootloader is confirmed, rather than asking the update service.

        The file belongs to that one attempt, so it is never written without the user's request:
        it is used once, and a finished, failed or cancelled update forgets it. When the bootloader
        request timed out and the device was dropped, only the reconnection that ends the attempt
        may use it: the file is forgotten when the device comes back and does not resume the update
        in bootloader mode (it came back in normal mode), when another device becomes the current
        one, and when no device is current for more than chosenFirmwareWaitTicks. A resume without
        the file asks the update service. */
    void holdChosenFirmware (Device& device, const juce::File& file);
    void forgetChosenFirmware();
    bool holdsChosenFirmware() const noexcept    { return chosenFirmwareModel.isNotEmpty(); }

    /** An update was started on this device. Where its family restarts as a bootloader-mode
        device of its own, the update's file waits in the family's path holder for that device,
        which takes it when the user presses its Update button. Each family's holder has a watch
        of its own, so an update of another device started meanwhile leaves it be. The path serves
        that one attempt only: it is emptied at once when the attempt ends, that is when this
        device's update is cancelled (its request window) or fails, or when this device is set up
        anew and ready in normal mode (it came back without restarting as its bootloader); and it
        is emptied once no device of its family has been the current one for
        chosenFirmwareWaitTicks, before or after the family's bootloader-mode device took the update
        over. A device of the family that is back within that time goes on with the path. Without
        such a family nothing is kept. Held also by holdChosenFirmware. */
    void expectHandOver (Device& device);

    /** How long a held firmware file waits for its device to be back: 30 s in ticks. */
    static constexpr int chosenFirmwareWaitTicks = 30000 / tickInterval;

    /** Restarts the tick count (a firmware block was acknowledged). A wait for an answer that
        ended (Device::getEndedWaits) restarts it as well, at the next tick. */
    void resetTimeoutCounter() noexcept          { tickCounter = 0; }

    int getTickCounter() const noexcept          { return tickCounter; }
    bool isUpdateResumedOnReconnect() const noexcept { return resumeUpdateOnReconnect; }

private:
    void stepStatus (ConnectedDevice& record, Device& device, int status);
    void stepReady (const ConnectedDevice::Ptr& record, Device& device);
    void stepNotResponding (ConnectedDevice& record, Device& device);
    /** Forgets the chosen file of the update that is done and shows the done box. */
    void tellDone();
    /** Ends the device's failed update attempt and shows the failure box. */
    void tellFailure (Device& device);
    /** Goes on with an update once the device runs its bootloader: with the chosen file when
        one is held for this device, otherwise as the Upgrade button does. */
    void continueFirmwareUpgrade (Device& device);
    /** Forgets a held firmware file that the current device (none when it is null) may no
        longer use. */
    void checkChosenFirmware (Device* current);
    void dropChosenFirmware (const juce::String& reason);
    /** Whether the device is the other mode's device of the family of the one the update was
        started on: its bootloader-mode device, which takes the update over. */
    static bool takesUpdateOver (Device& device, Device* startedOn);

    /** The watch over one family's path holder while it holds a path. */
    struct PathWatch
    {
        const BootloaderFamily* family;
        Device* startedOn;           // the device the update was started on
        bool startedOnBack = false;  // that device was set up anew since
        bool handedOver = false;     // the family's bootloader-mode device has been the current one
        int awayTicks = 0;           // ticks no device of the family has been the current one
    };

    /** One tick for every watched holder: a holder that was emptied meanwhile (the bootloader-mode
        device took its path) is no longer watched, one whose family has had no current device for
        chosenFirmwareWaitTicks is emptied. */
    void checkHeldPaths (Device* current);
    /** The watch of the update started on this device, or null. */
    PathWatch* findPathWatch (Device& device);
    /** Empties the family's path holder of an attempt that ended on this device. */
    void endAttempt (Device& device, const juce::String& reason);
    static void emptyHeldPath (const PathWatch& watch, const juce::String& reason);

    Host& host;
    int tickCounter = 0;
    const Device* countedDevice = nullptr;   // the device whose ended waits were last read
    int countedEndedWaits = 0;               // its count of ended waits at that tick
    int firmwareWaitTicks = 0;
    bool resumeUpdateOnReconnect = false;
    juce::String chosenFirmwareModel;
    Device* chosenFirmwareDevice = nullptr;  // the device the file was chosen for
    juce::File chosenFirmware;
    std::vector<PathWatch> pathWatches;      // at most one per family
    int chosenFirmwareAwayTicks = 0;         // ticks without a current device while a file is held
    bool chosenFirmwareDeviceBack = false;   // its device was set up anew while the file was held

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceStatusMachine)
};

} // namespace Lumenstation
