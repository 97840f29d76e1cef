#include "DeviceStatusMachine.h"
#include "Device.h"
#include "DeviceStatus.h"
#include "bootloader/BootloaderDevice.h"
#include "bootloader/BootloaderFamily.h"

namespace Lumenstation
{

void DeviceStatusMachine::step (const ConnectedDevice::Ptr& current)
{
    // Held for the whole step: a drop inside it releases the manager's reference.
    const ConnectedDevice::Ptr record = current;
    checkChosenFirmware (record != nullptr ? record->device : nullptr);
    checkHeldPaths (record != nullptr ? record->device : nullptr);

    if (record == nullptr || record->device == nullptr)
        return;

    auto& device = *record->device;

    // A wait for an answer that ended since the last tick starts the count of the next one
    // afresh, whether or not a tick saw the status the answer set: each time-out bounds the wait
    // for one answer, not the sum of several.
    const int endedWaits = device.getEndedWaits();
    if (&device == countedDevice && endedWaits != countedEndedWaits)
        tickCounter = 0;
    countedDevice = &device;
    countedEndedWaits = endedWaits;

    const int status = device.getStatus();

    if (status != DeviceStatus::WAITING_FIRMWARE_VERSION)
        firmwareWaitTicks = 0;

    if (juce::isPositiveAndBelow (status, DeviceStatus::numStatuses))
        stepStatus (*record, device, status);
}

void DeviceStatusMachine::stepStatus (ConnectedDevice& record, Device& device, int status)
{
    using namespace DeviceStatus;

    const auto log = [status] { juce::Logger::writeToLog ("Lumenstation::DeviceStatus::" + DeviceStatus::getName (status)); };
    const auto noAnswerRow = [this] { host.addMonitorRow ("--", {}, "timeout - NO Answer - Continue ..."); };

    switch (status)
    {
        case DEVICE_INIT:
            log();
            break;

        case DEVICE_SETUP:
            log();
            if (holdsChosenFirmware())
                chosenFirmwareDeviceBack = true;
            if (auto* watch = findPathWatch (device))
                watch->startedOnBack = true;
            tickCounter = 0;
            device.requestProductInfo();
            device.setStatus (WAITING_FIRMWARE_VERSION);
            record.lastStatus = DEVICE_SETUP;
            break;

        case WAITING_FIRMWARE_VERSION:
            log();
            if (++firmwareWaitTicks > 25)
            {
                // 13 s without the versions: restart the system's MIDI devices and drop
                // this one; the following scans connect and set it up anew.
                host.restartMidiDevices();
                host.dropDevice (device);
                firmwareWaitTicks = 0;
                break;
            }
            if (++tickCounter > 5)
            {
                tickCounter = 0;
                device.requestProductInfo();
            }
            break;

        case DEVICE_READY:
            stepReady (&record, device);
            break;

        case DEVICE_BUSY:
            tickCounter = 0;
            if (record.lastStatus != DEVICE_BUSY)
                device.setPageEnabled (false);
            record.lastStatus = DEVICE_BUSY;
            break;

        case WAITING_ANSWER_OR_STOP:
            if (++tickCounter > 5)
            {
                tickCounter = 0;
                device.stopSync();
                device.setStatus (DEVICE_READY);
            }
            break;

        case WAITING_ANSWER_OR_CONTINUE:
            if (++tickCounter > 5)
            {
                tickCounter = 0;
                device.setStatus (DEVICE_BUSY);
                noAnswerRow();
            }
            break;

        case FIRMWARE_BOOLOADER_REQUESTED:
            log();
            tickCounter = 0;
            break;

        case BOOTLOADER_STATUS_REQUESTED:
            if (++tickCounter > 5)
            {
                tickCounter = 0;
                noAnswerRow();
                record.lastStatus = FIRMWARE_BOOLOADER_REQUESTED;
                device.setStatus (DEVICE_NOT_RESPONDING);
                device.stopBootloaderRequest();
            }
            break;

        case BOOTLOADER_MODE_CONFIRMED:
            host.clearNewFirmware();
            device.setBootloaderState (1);
            device.setStatus (DEVICE_READY);
            continueFirmwareUpgrade (device);
            break;

        case FIRMWARE_UPDATING_READY:
            tickCounter = 0;
            break;

        case FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE:
            log();
            if (++tickCounter > device.getFirstResponseTimeout() / tickInterval)
            {
                tickCounter = 0;
                device.stopFirmwareUpdate();
                device.setStatus (FIRMWARE_BOOLOADER_REQUESTED);
                device.requestBootloaderMode();
            }
            break;

        case FIRMWARE_UPDATING_WAIT_RESPONSE:
            if (++tickCounter > device.getResponseTimeout() / tickInterval)
            {
                tickCounter = 0;
                device.stopFirmwareUpdate();
                device.setStatus (FIRMWARE_UPDATE_FAILED);
            }
            break;

        case FIRMWARE_UPDATE_DONE:
            tellDone();
            host.restartTicks();
            device.setPageEnabled (false);
            device.setStatus (DEVICE_SETUP);
            break;

        case FIRMWARE_UPDATE_FAILED:
            tellFailure (device);
            host.restartTicks();
            device.setPageEnabled (true);
            device.setStatus (DEVICE_READY);
            break;

        case OPERATION_CANCELLED:
            forgetChosenFirmware();
            endAttempt (device, "the update was cancelled");
            device.setPageEnabled (true);
            device.setStatus (DEVICE_READY);
            break;

        case DEVICE_IN_BOOTLOADER_MODE:
            device.setPageEnabled (false);
            device.setStatus (DEVICE_READY);
            host.restartTicks();
            break;

        case DEVICE_NOT_RESPONDING:
            stepNotResponding (record, device);
            break;

        default:
            break;
    }
}

void DeviceStatusMachine::tellDone()
{
    // The file chosen for the update has served it: a device back in its bootloader later must
    // not take it for another update without the user choosing it again.
    forgetChosenFirmware();
    host.showStatusBox (false, updateDoneTitle, updateDoneText);
}

void DeviceStatusMachine::tellFailure (Device& device)
{
    forgetChosenFirmware();
    endAttempt (device, "the update failed");
    host.showStatusBox (true, updateFailedTitle, updateFailedText);
}

void DeviceStatusMachine::deviceLost (Device& device)
{
    using namespace DeviceStatus;

    // An update done or a failure noted after the last tick (an end block acknowledged, a
    // transfer's own answer time-out or a refused block between two ticks, or the time-out of that
    // tick itself) is stepped by no later tick once its device is gone: it is told here, where the
    // loss ends the update, as a tick tells it.
    const int status = device.getStatus();
    const bool inBootloader = dynamic_cast<BootloaderDevice*> (&device) != nullptr;

    if (status == FIRMWARE_UPDATE_DONE)
        tellDone();
    else if (status == FIRMWARE_UPDATE_FAILED)
        tellFailure (device);
    else if (status == FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE || status == FIRMWARE_UPDATING_WAIT_RESPONSE
             || (inBootloader && status == FIRMWARE_UPDATING_READY))
        host.showStatusBox (true, updateFailedTitle, updateFailedText);
}

void DeviceStatusMachine::stepReady (const ConnectedDevice::Ptr& record, Device& device)
{
    if (record->lastStatus == DeviceStatus::DEVICE_READY)
    {
        host.offerNewFirmware();
        device.setPageEnabled (true);
        return;
    }

    host.showRecord (record);
    host.offerNewFirmware();

    switch (device.getBootloaderState())
    {
        case 1:
            host.setBootloaderPageShown (true, true);
            if (resumeUpdateOnReconnect)
            {
                resumeUpdateOnReconnect = false;
                continueFirmwareUpgrade (device);
            }
            break;

        case 2:
            if (host.isBootloaderPageShown())
            {
                device.setPageEnabled (true);
                host.setBootloaderPageShown (false, true);
            }
            break;

        default:
            host.setBootloaderPageShown (false, false);
            break;
    }

    // The device is back and ready, and did not resume the update with the held file in its
    // bootloader: that was the reconnection which ends the attempt, so the file goes. Where the
    // device that came back is the family's bootloader-mode device (it may share the model name),
    // the update was handed over to it.
    if (chosenFirmwareDeviceBack)
        dropChosenFirmware (takesUpdateOver (device, chosenFirmwareDevice)
                                ? "the update was handed over to the bootloader-mode device"
                                : "the device came back without resuming the update");

    // The device the update was started on is back in normal mode: it did not restart as its
    // bootloader-mode device, or that device left again without its Update pressed, so the path
    // waiting for that device goes.
    if (auto* watch = findPathWatch (device); watch != nullptr && watch->startedOnBack)
        endAttempt (device, "the device came back in normal mode");

    record->lastStatus = DeviceStatus::DEVICE_READY;
}

void DeviceStatusMachine::holdChosenFirmware (Device& device, const juce::File& file)
{
    forgetChosenFirmware();
    chosenFirmwareModel = device.getModelName();
    chosenFirmwareDevice = &device;
    chosenFirmware = file;
    expectHandOver (device);
}

void DeviceStatusMachine::forgetChosenFirmware()
{
    chosenFirmwareModel.clear();
    chosenFirmwareDevice = nullptr;
    chosenFirmware = juce::File();
    chosenFirmwareAwayTicks = 0;
    chosenFirmwareDeviceBack = false;
}

void DeviceStatusMachine::dropChosenFirmware (const juce::String& reason)
{
    juce::Logger::writeToLog ("DeviceStatusMachine::step : firmware file " + chosenFirmware.getFullPathName()
                              + " no longer held, " + reason);
    forgetChosenFirmware();
}

void DeviceStatusMachine::checkChosenFirmware (Device* current)
{
    if (! holdsChosenFirmware())
        return;

    if (current == nullptr)
    {
        if (++chosenFirmwareAwayTicks > chosenFirmwareWaitTicks)
            dropChosenFirmware ("its device did not come back within 30 s");
    }
    else if (current->getModelName() != chosenFirmwareModel)
    {
        dropChosenFirmware (takesUpdateOver (*current, chosenFirmwareDevice)
                                ? "the update was handed over to the bootloader-mode device"
                                : "another device is the current one");
    }
}

void DeviceStatusMachine::expectHandOver (Device& device)
{
    const auto* family = device.getBootloaderFamily();
    if (family == nullptr)
        return;

    // The holder keeps one path, so a new attempt of the family takes the place of its earlier
    // one; the watches of the other families go on.
    const PathWatch watch { family, &device };
    for (auto& w : pathWatches)
        if (w.family == family)
        {
            w = watch;
            return;
        }
    pathWatches.push_back (watch);
}

bool DeviceStatusMachine::takesUpdateOver (Device& device, Device* startedOn)
{
    // Keyed on the family, not the model name: some bootloader-mode devices have a model name of
    // their own, others share the application's.
    if (startedOn == nullptr || &device == startedOn)
        return false;
    const auto* family = startedOn->getBootloaderFamily();
    return family != nullptr && device.getBootloaderFamily() == family;
}

void DeviceStatusMachine::checkHeldPaths (Device* current)
{
    const auto* currentFamily = current != nullptr ? current->getBootloaderFamily() : nullptr;

    for (auto it = pathWatches.begin(); it != pathWatches.end();)
    {
        auto& watch = *it;
        // An empty holder was taken by the bootloader-mode device's Update, or emptied with its
        // attempt: nothing is left to watch.
        bool ended = watch.family->firmwarePath->isEmpty();

        if (! ended && currentFamily == watch.family)
        {
            // A device of the family is here (either mode): the path waits on.
            watch.awayTicks = 0;
            if (! watch.handedOver && takesUpdateOver (*current, watch.startedOn))
            {
                watch.handedOver = true;
                juce::Logger::writeToLog ("DeviceStatusMachine::step : " + current->getModelName()
                                          + " takes over the update started in normal mode");
            }
        }
        else if (! ended && ++watch.awayTicks > chosenFirmwareWaitTicks)
        {
            emptyHeldPath (watch, "no device of its family has been current for 30 s");
            ended = true;
        }

        it = ended ? pathWatches.erase (it) : it + 1;
    }
}

DeviceStatusMachine::PathWatch* DeviceStatusMachine::findPathWatch (Device& device)
{
    for (auto& watch : pathWatches)
        if (watch.startedOn == &device)
            return &watch;
    return nullptr;
}

void DeviceStatusMachine::endAttempt (Device& device, const juce::String& reason)
{
    for (auto it = pathWatches.begin(); it != pathWatches.end(); ++it)
        if (it->startedOn == &device)
        {
            emptyHeldPath (*it, reason);
            pathWatches.erase (it);
            return;
        }
}

void DeviceStatusMachine::emptyHeldPath (const PathWatch& watch, const juce::String& reason)
{
    auto& path = *watch.family->firmwarePath;
    if (path.isNotEmpty())
        juce::Logger::writeToLog ("DeviceStatusMachine::step : " + juce::String (watch.family->familyName)
                                  + " firmware path " + path + " no longer kept for the bootloader-mode device, "
                                  + reason);
    path.clear();
}

void DeviceStatusMachine::continueFirmwareUpgrade (Device& device)
{
    if (holdsChosenFirmware() && chosenFirmwareModel == device.getModelName())
    {
        const auto file = chosenFirmware;
        forgetChosenFirmware();
        juce::Logger::writeToLog ("DeviceStatusMachine::continueFirmwareUpgrade : bootloader confirmed, updating with "
                                  + file.getFileName());
        device.startFirmwareUpdate (file);
        return;
    }

    host.startFirmwareUpgrade();
}

void DeviceStatusMachine::stepNotResponding (ConnectedDevice& record, Device& device)
{
    device.setStatus (DeviceStatus::DEVICE_INIT);

    const int rememberedStatus = record.lastStatus;
    if (rememberedStatus != DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED)
        host.showStatusBox (true, "Midi port closed", "Trying reconnection...");

    host.closeAndDropDevice (device);

    // The next scans connect the device again; once it has reported its versions,
    // the manager starts a new sync, so an interrupted sync is not restarted here
    // on a device that has no ports yet. An interrupted bootloader request resumes
    // as a firmware upgrade once the device is back.
    if (rememberedStatus == DeviceStatus::DEVICE_BUSY)
        host.clearSelection();
    else if (rememberedStatus == DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED)
    {
        host.clearSelection();
        resumeUpdateOnReconnect = true;
    }

    host.restartTicks();
}

} // namespace Lumenstation
