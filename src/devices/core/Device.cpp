/*
 * Holds the state that device families share and hands them incoming MIDI in batches.
 * addMidiMessage queues a message and triggers the async update; handleAsyncUpdate takes the queue
 * over, and receiveMidiMessages exposes it as processingMessages for the length of one
 * processIncomingMidi call. Status, ended waits and the firmware end marker share statusLock,
 * while the queue has its own queueLock. During a transfer the marker moves from notSent to sent
 * to answered, and that decides whether an acknowledgement finishes the update or releases the
 * next block.
 */
#include "Device.h"
#include "DeviceStatus.h"
#include "bootloader/BootloaderFamily.h"

namespace Lumenstation
{

Device::Device() = default;

Device::~Device()
{
    // JUCE expects no update to be pending when the AsyncUpdater base is destroyed.
    cancelPendingUpdate();
    const juce::ScopedLock sl (queueLock);
    processingMessages.clear();
    incomingMessages.clear();
}

void Device::handleAsyncUpdate()
{
    juce::Array<juce::MidiMessage> batch;
    {
        const juce::ScopedLock sl (queueLock);
        // Swapping with an empty array empties the queue without copying messages, so the lock is
        // held only briefly. Messages that arrive during processing collect for the next batch.
        batch.swapWith (incomingMessages);
    }
    receiveMidiMessages (batch);
}

void Device::receiveMidiMessages (const juce::Array<juce::MidiMessage>& batch)
{
    if (processing)
    {
        // Reached again from inside processIncomingMidi (a nested message loop):
        // the batch waits for the next hand-over instead of replacing the one in use.
        const juce::ScopedLock sl (queueLock);
        incomingMessages.addArray (batch);
        triggerAsyncUpdate();
        return;
    }

    // Resets the flag on every way out of the scope, an exception included; a flag left true would
    // send all later batches back to the queue.
    const juce::ScopedValueSetter<bool> inUse (processing, true);
    processingMessages = batch;
    processIncomingMidi();
    processingMessages.clear();
}

void Device::addMidiMessage (const juce::MidiMessage& message)
{
    const juce::ScopedLock sl (queueLock);
    incomingMessages.add (message);
    // Triggers coalesce: several messages added before the callback runs are handed over as one
    // batch.
    triggerAsyncUpdate();
}

int Device::getStatus()
{
    const juce::ScopedLock sl (statusLock);
    return status;
}

void Device::setStatus (int newStatus)
{
    const juce::ScopedLock sl (statusLock);
    // Tests the old status, so it has to come before the assignment. Setting the same waiting
    // status again continues that wait and is not counted, while moving from one waiting status to
    // a different one ends the first.
    if (newStatus != status && DeviceStatus::waitsForAnswer (status))
        ++endedWaits;
    status = newStatus;
}

int Device::getEndedWaits()
{
    const juce::ScopedLock sl (statusLock);
    return endedWaits;
}

void Device::beginFirmwareTransfer()
{
    const juce::ScopedLock sl (statusLock);
    // Clears the mark of an earlier transfer; a leftover answered would make isFirmwareEndAnswered
    // report the new transfer as ended at its start.
    firmwareEnd = FirmwareEnd::notSent;
}

void Device::sendingFirmwareEndBlock()
{
    const juce::ScopedLock sl (statusLock);
    // From here on the next acknowledgement is taken as the answer to the end block, so the
    // answers to earlier blocks must have been handled before this call.
    firmwareEnd = FirmwareEnd::sent;
}

bool Device::acknowledgeFirmwareBlock()
{
    {
        const juce::ScopedLock sl (statusLock);
        // This turns away answered as well as notSent, so a repeated answer to the end block does
        // not complete the update twice.
        if (firmwareEnd != FirmwareEnd::sent)
            return false;
        firmwareEnd = FirmwareEnd::answered;
    }

    // setStatus is virtual and runs after the lock is released, so an override is not called with
    // statusLock held. As the marker is set first, whoever sees the status set here also finds
    // isFirmwareEndAnswered true.
    setStatus (DeviceStatus::FIRMWARE_UPDATE_DONE);
    return true;
}

bool Device::releaseFirmwareWait (bool firstWaitToo)
{
    // Read once, so both comparisons judge the same value even if the status changes meanwhile.
    const int current = getStatus();
    if (current != DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE
        && ! (firstWaitToo && current == DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE))
        return false;

    // For an ordinary block the marker is still notSent, the acknowledgement returns false and the
    // status becomes FIRMWARE_UPDATING_READY. For the end block the acknowledgement has already
    // set FIRMWARE_UPDATE_DONE, which must not be overwritten here.
    if (! acknowledgeFirmwareBlock())
        setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
    return true;
}

bool Device::isFirmwareEndAnswered()
{
    const juce::ScopedLock sl (statusLock);
    return firmwareEnd == FirmwareEnd::answered;
}

int Device::getBootloaderState()
{
    const juce::ScopedLock sl (statusLock);
    return bootloaderState;
}

void Device::setBootloaderState (int newState)
{
    const juce::ScopedLock sl (statusLock);
    bootloaderState = newState;
}

// Goes through setStatus, so resetting a device out of a nonzero waiting status also counts that
// wait as ended.
void Device::initialise (int) { setStatus (0); }

const char* Device::getPicture (int, int& size)
{
    // Zeroed along with the null result, so a caller that looks at either one finds no picture.
    size = 0;
    return nullptr;
}

juce::String Device::getModelName()                        { return {}; }
juce::String Device::getProductName()                      { return {}; }
juce::Component* Device::getPage (int)                     { return nullptr; }
int Device::getNumPages()                                  { return 0; }
juce::String Device::getPageName (int)                     { return {}; }
int Device::getPictureMode()                               { return 0; }
void Device::saveState (juce::ValueTree&, bool)            {}
bool Device::loadState (const juce::ValueTree&)            { return false; }
void Device::resetToDefaults()                             {}
// Calls the virtual reset, so a family that overrides only resetToDefaults gets its own defaults
// for a new project too.
void Device::startNewProject()                             { resetToDefaults(); }
bool Device::saveProject (const juce::File&)               { return false; }
bool Device::loadProject (const juce::File&)               { return false; }
bool Device::writesOwnProjectFiles()                       { return false; }
juce::var Device::getParameterValue (int, int)             { return {}; }
void Device::setPageEnabled (bool)                         {}
void Device::startSyncFromDevice()                         {}
void Device::stopSync()                                    {}
void Device::startSendToDevice()                           {}
bool Device::isSyncedFromDevice()                          { return syncedFromDevice; }
void Device::setSyncedFromDevice (bool synced)             { syncedFromDevice = synced; }
bool Device::isSentToDevice()                              { return sentToDevice; }
void Device::setSentToDevice (bool sent)                   { sentToDevice = sent; }
void Device::requestBootloaderMode()                       {}
void Device::stopBootloaderRequest()                       {}
void Device::startFirmwareUpdate (const juce::File&)       {}
const BootloaderFamily* Device::getBootloaderFamily()      { return nullptr; }
bool Device::hasImplementation()                           { return false; }
bool Device::isSupportedFirmwareVersion (int)              { return false; }
void Device::requestProductInfo()                          {}
void Device::stopFirmwareUpdate()                          {}
int Device::getImplementationVersion()                     { return -1; }
void Device::setFirmwareVersion (int)                      {}
void Device::setProductVersion (int)                       {}
void Device::loadJson (const juce::String&)                {}
juce::String Device::saveJson (const juce::ValueTree&)     { return {}; }
juce::String Device::getProjectFileExtension()             { return ".json"; }
juce::String Device::getFirmwareFileFilter()               { return "*.bin"; }
void Device::initDefaultProject (juce::ValueTree&)         {}
int Device::getCurrentSlot()                               { return 0; }
int Device::getTag()                                       { return tag; }
void Device::setTag (int newTag)                           { tag = newTag; }
juce::String Device::getMidiInputName()                    { return {}; }
juce::String Device::getMidiOutputName()                   { return {}; }
juce::String Device::getMidiInputIdentifier()              { return {}; }
juce::String Device::getMidiOutputIdentifier()             { return {}; }
void Device::handlePageData (int, const juce::uint8*, int, bool) {}
juce::MidiMessage Device::createCommand72Message()         { return {}; }
int Device::getResponseTimeout()                           { return 5000; }
int Device::getFirstResponseTimeout()                      { return 5000; }
void Device::processIncomingMidi()                         {}

FirmwareMessageReader Device::getFirmwareMessageReader()  { return nullptr; }

EmptyFirmwareFile Device::getEmptyFirmwareFile()
{
    // The family row comes from a virtual call, so a device changes this answer by overriding
    // getBootloaderFamily. With the base's null row an empty file is refused.
    const auto* family = getBootloaderFamily();
    return family != nullptr ? family->emptyFirmwareFile : EmptyFirmwareFile::refused;
}

} // namespace Lumenstation
