/*
 * Holds the device's parameter state, its two pages and the sequencer project, and runs the tasks
 * that talk to the device. Starting a sync or a transfer builds a stepper, keeps a raw pointer to
 * it and gives the stepper itself to the runner. Incoming MIDI takes the other way: it is parsed,
 * applied to the state and then passed to whichever sync or transfer is running. The raw pointers
 * sync and seqSync are good only while syncTask and seqTask hold their steppers, so they are used
 * before the task is reset and replaced or cleared after it.
 */
#include "FennickDeviceImpl.h"
#include "FennickDevice.h"
#include "FennickDeviceSettings.h"
#include "FennickFirmware.h"
#include "FennickProtocol.h"
#include "FennickSequencer.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/tasks/WindowedTaskRunner.h"
#include "platform/DialogLayer.h"
#include <cstring>

namespace Lumenstation
{

FennickDeviceImpl::FennickDeviceImpl (AppEnvironment* s)
    : FennickDeviceImp (s), runner (&WindowedTaskRunner::getInstance()), state (Fennick::parameterTable()),
      sequencerProject (std::make_unique<Fennick::ProjectData>())
{
    // Zeroed first, so that anything resetProject might leave alone still has a defined value.
    // ProjectData has to stay plain data for memset to be allowed on it.
    std::memset (sequencerProject.get(), 0, sizeof (Fennick::ProjectData));
    Fennick::resetProject (*sequencerProject);
}

FennickDeviceImpl::~FennickDeviceImpl()
{
    // The tasks use the state and the device: they stop first.
    if (bootloaderTask != nullptr)
        bootloaderTask->stop();
    bootloaderTask.reset();
    if (sync != nullptr)
        sync->abandon();
    syncTask.reset();
    sync = nullptr;
    stopSequencerTransfer();
    sequencerPage.reset();
    settingsPage.reset();
}

// A change of version destroys both pages, so a pointer got from getPage before is dead afterwards
// and has to be asked for again.
void FennickDeviceImpl::setFirmwareVersion (int version)
{
    if (version == firmwareVersion)
        return;

    // Both pages show what the old firmware's device offered: they are built again on the next
    // request. The sequencer page's transfer outlives it (the project is the implementation's).
    firmwareVersion = version;
    settingsPage.reset();
    sequencerPage.reset();
}

// A page that has not been built yet is skipped, not created.
void FennickDeviceImpl::setPageEnabled (bool enabled)
{
    if (settingsPage != nullptr)
        settingsPage->setEnabled (enabled);
    if (sequencerPage != nullptr)
        sequencerPage->setEnabled (enabled);
}

// Builds a page on its first request and keeps it; the caller gets a pointer it does not own.
// Without a sender there is no page at all, even for an index that is known.
juce::Component* FennickDeviceImpl::getPage (int index)
{
    if (sender == nullptr)
        return nullptr;
    if (index == 1)
    {
        if (sequencerPage == nullptr)
            sequencerPage = std::make_unique<FennickSequencer> (*this);
        return sequencerPage.get();
    }
    if (index != 0)
        return nullptr;

    if (settingsPage == nullptr)
        settingsPage = std::make_unique<FennickDeviceSettings> (sender, device, &state);
    return settingsPage.get();
}

juce::String FennickDeviceImpl::getPageName (int index)
{
    switch (index)
    {
        case 0:  return "Device Settings";
        case 1:  return "Sequencer";
        default: return "NoName";
    }
}

// sync may still point at a finished stepper that its task keeps, so a non-null pointer alone
// proves nothing. Both the thread and the stepper have to be running for the sync to count.
FennickParamSync* FennickDeviceImpl::getRunningSync() const noexcept
{
    return syncTask != nullptr && syncTask->isRunning() && sync != nullptr && sync->isRunning() ? sync : nullptr;
}

// Declines while a sync in either direction is running, so a read and a write do not overlap. The
// status is touched only after these checks, so a declined start leaves it as it was.
void FennickDeviceImpl::startParamSync (FennickParamSync::Mode mode, const juce::String& title)
{
    if (sender == nullptr || device == nullptr || getRunningSync() != nullptr)
        return;

    // Destroys the finished task and its stepper; sync points at nothing valid from here until it
    // is set again below.
    syncTask.reset();
    auto stepper = std::make_unique<FennickParamSync> (*sender, *device, state, mode);
    // Taken before the move, which leaves stepper empty.
    sync = stepper.get();
    device->setStatus (DeviceStatus::DEVICE_BUSY);
    syncTask = runner->start (title, true, std::move (stepper));
}

FennickSeqSync* FennickDeviceImpl::getRunningSeqSync() const noexcept
{
    return seqTask != nullptr && seqTask->isRunning() && seqSync != nullptr && seqSync->isRunning() ? seqSync : nullptr;
}

// Takes the transfer over even when it declines: on false it is destroyed on return, and the
// caller has to build a new one to try again.
bool FennickDeviceImpl::startSequencerTransfer (std::unique_ptr<FennickSeqSync> transfer, const juce::String& title)
{
    if (transfer == nullptr || sender == nullptr || device == nullptr || getRunningSeqSync() != nullptr
        || transfer->isForLostDevice())
        return false;

    seqTask.reset();
    seqSync = transfer.get();
    seqTask = runner->start (title, true, std::move (transfer));
    return true;
}

void FennickDeviceImpl::stopSequencerTransfer()
{
    // abandon() needs the stepper alive, so it comes before the reset that destroys it. With no
    // transfer started, the whole method does nothing.
    if (seqSync != nullptr)
        seqSync->abandon();
    seqTask.reset();
    seqSync = nullptr;
}

void FennickDeviceImpl::startSyncFromDevice()
{
    if (device != nullptr)
        device->setSyncedFromDevice (false);
    startParamSync (FennickParamSync::Mode::read, "Syncing...");
}

void FennickDeviceImpl::startSendToDevice()
{
    if (device != nullptr)
        device->setSentToDevice (false);
    startParamSync (FennickParamSync::Mode::write, "Sending to device...");
}

void FennickDeviceImpl::stopSync()
{
    // Reached when the device is lost: the status the device manager set stays, and a factory
    // restore that waits for the device's answer waits no longer.
    if (sync != nullptr)
        sync->abandon();
    syncTask.reset();
    sync = nullptr;
    stopSequencerTransfer();
    if (settingsPage != nullptr)
        settingsPage->closeRestoreWaitWindow();
}

void FennickDeviceImpl::requestProductInfo()
{
    // The answer is not awaited here: it arrives in processIncomingMidi, which passes the version
    // on to the sender.
    if (sender != nullptr)
        sender->sendToMidiOutputs (Fennick::productInfoRequest(), "Product Info Request");
}

void FennickDeviceImpl::startFirmwareUpdate (const juce::File& file)
{
    if (sender == nullptr || device == nullptr)
        return;

    device->setStatus (DeviceStatus::FIRMWARE_UPDATING_READY);
    // Only the path is kept here; the file is not opened. It is set before the request starts, so
    // it is in place whenever the device reacts.
    fennickFirmwarePath = file.getFullPathName();
    // Unlike a sync, which declines a second start, a new request replaces an earlier one:
    // deleting the task stops it.
    bootloaderTask.reset();
    bootloaderTask = runner->start (FennickBootloaderRequest::getTitle(), true,
                                  std::make_unique<FennickBootloaderRequest> (*sender, *device));
}

void FennickDeviceImpl::stopFirmwareUpdate()
{
    if (bootloaderTask == nullptr)
        return;
    bootloaderTask->stop();
    bootloaderTask.reset();
}

void FennickDeviceImpl::resetToDefaults()
{
    state.resetToDefaults();
}

//==============================================================================
void FennickDeviceImpl::saveState (juce::ValueTree& tree, bool defaults)
{
    // checkSettingsTree compares format and device with these exact texts and refuses a
    // formatVersion of 2 or more, so the two methods have to change together.
    tree.setProperty ("format", "FennickProject", nullptr);
    tree.setProperty ("formatVersion", 1, nullptr);
    tree.setProperty ("device", "Fennick", nullptr);

    const auto& table = Fennick::parameterTable();
    // The loop ends before Reserve, so 175 values are written. With defaults set they come from
    // the table, and the current state is neither read nor changed.
    for (int p = 0; p < Fennick::reserveParameter; ++p)
        tree.setProperty (table[p].key, defaults ? table[p].defaultValue : state.getValue (p), nullptr);
}

// Returns the text to show the user, or an empty string when the tree can be loaded.
juce::String FennickDeviceImpl::checkSettingsTree (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return "That file could not be read.";
    if (tree.getProperty ("format").toString() != "FennickProject" || tree.getProperty ("device").toString() != "Fennick")
        return "That is not a FENNICK settings file.";
    // A file without a version counts as 0 and is accepted.
    if ((int) tree.getProperty ("formatVersion", 0) >= 2)
        return "That settings file was written by a newer version of this application.";
    return {};
}

bool FennickDeviceImpl::loadState (const juce::ValueTree& tree)
{
    const auto problem = checkSettingsTree (tree);
    if (problem.isNotEmpty())
    {
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Open", problem, "OK");
        return false;
    }

    const auto& table = Fennick::parameterTable();
    for (int p = 0; p < Fennick::reserveParameter; ++p)
    {
        const auto* value = tree.getPropertyPointer (table[p].key);
        // A value that is missing or not an integer, text included, leaves the current one in
        // place, so a file with fewer keys still loads.
        if (value == nullptr || ! (value->isInt() || value->isInt64()))
            continue;
        // Clamped as 64 bits before narrowing: for a range of 0 to 16, 4294967297 becomes 16,
        // where narrowing first would have turned it into 1.
        const auto v = (juce::int64) *value;
        state.setValue (p, (int) juce::jlimit ((juce::int64) table[p].minimum, (juce::int64) table[p].maximum, v));
    }
    return true;
}

//==============================================================================
void FennickDeviceImpl::processIncomingMidi (const juce::MidiMessage& message)
{
    const auto msg = Fennick::parse (message);
    if (! msg)
        return;

    const int version = Fennick::productInfoVersion (msg);
    // A negative version means the message was no product info.
    if (version >= 0)
    {
        if (sender != nullptr)
            sender->setDeviceFirmwareVersion (version, version);
    }
    else if (device != nullptr && device->releaseFirmwareWait() && sender != nullptr)
    {
        // Reached only when releaseFirmwareWait() returned true, so other messages leave the
        // counter alone.
        sender->resetTimeoutCounter();
    }

    // An acknowledge counts as the answer to a factory restore only while the page waits for one.
    // The values held here are then out of date, so they are read again from the device.
    if (msg.command == Fennick::acknowledgeCommand && settingsPage != nullptr && settingsPage->isRestorePending())
    {
        settingsPage->closeRestoreWaitWindow();
        startSyncFromDevice();
    }

    // Done whether or not a sync is running, and before the handlers below, so the state is
    // already up to date when they see the message.
    Fennick::applyDeviceMessage (state, msg.command, msg.payload, msg.payloadSize);

    if (auto* running = getRunningSync())
        running->handleReply (msg.command, msg.payload, msg.payloadSize);
    if (auto* transfer = getRunningSeqSync())
        transfer->handleMessage (msg.command, msg.payload, msg.payloadSize);
}

} // namespace Lumenstation
