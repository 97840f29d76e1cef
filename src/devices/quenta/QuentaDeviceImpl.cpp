#include "QuentaDeviceImpl.h"
#include "QuentaController.h"
#include "QuentaDeviceSettings.h"
#include "QuentaTrellon.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceIdentity.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/tasks/BootloaderModeRequest.h"
#include "devices/core/tasks/ThreadTaskRunner.h"
#include "devices/core/tasks/WindowedTaskRunner.h"
#include "devices/core/PageDialogs.h"
#include "devices/core/PageRequestClock.h"

#include <memory>
#include <optional>

namespace Lumenstation
{

namespace
{
    const char* const pageNames[] { "Trellon", "Controller", "Device Settings" };

    ThreadTaskRunner& plainRunner()
    {
        static ThreadTaskRunner runner;
        return runner;
    }

    /** The settings-page guard's question, asked for the settings page: the answer decides which
        page the shell shows, so the message loop runs here until the box is answered (a quitting
        program counts as Cancel). True for OK; nothing once the page went or its device is no
        longer the current one. */
    std::optional<bool> askToStopTrellon (juce::Component& settingsPage, AppEnvironment* sender)
    {
        return PageDialogs (settingsPage, sender, "QuentaDeviceImpl::getPage")
            .confirmAndWait (DialogLayer::Icon::warning, {}, "Please stop trellon in order to modify the device settings",
                             "OK", "Cancel");
    }
}

//==============================================================================
/** Asks the device to restart into its bootloader: two bootloader-mode requests 10 ms apart
    while the status is 7, then, once the status has left 7, up to three status requests 300 ms
    apart; 200 ms after the third without the device going away, status 17. */
class QuentaDeviceImpl::BootloaderRequest : public BootloaderRequestStepper
{
public:
    BootloaderRequest (AppEnvironment& s, Device& d) : BootloaderRequestStepper (d), sender (s) {}

    bool poll() override
    {
        if (device.getStatus() == DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED)
        {
            if (step == 0)
            {
                sender.sendToMidiOutputs (quentaBootloaderModeRequest(), "Request BootLoader Mode");
                step = 1;
                juce::Thread::sleep (10);
                sender.sendToMidiOutputs (quentaBootloaderModeRequest(), "Request BootLoader Mode");
                ++requestsSent;
            }
        }
        else if (step == 1)
        {
            sender.sendToMidiOutputs (quentaBootloaderStatusRequest(), "Get BootLoader Status");
            step = 2;
            ++requestsSent;
        }
        else if (step == 2)
        {
            if (countdown == 1)
            {
                step = 1;
                if (attemptsLeft == 1)
                {
                    device.setStatus (DeviceStatus::DEVICE_NOT_RESPONDING);
                    ended = true;
                }
                else
                {
                    countdown = 2;
                    --attemptsLeft;
                }
            }
            else
            {
                --countdown;
            }
        }

        return ! ended;
    }

    void endRequests() override { ended = true; }

    double getProgress() const override { return ended ? 1.0 : juce::jlimit (0.0, 1.0, requestsSent / 3.0); }
    juce::String getStatusText() const override { return step > 0 ? "Request Bootloader Mode to Device" : juce::String(); }
    int getPollInterval() const override { return 100; }

private:
    AppEnvironment& sender;
    int step = 0, requestsSent = 0, countdown = 2, attemptsLeft = 3;
    bool ended = false;
};

//==============================================================================
QuentaDeviceImpl::QuentaDeviceImpl (AppEnvironment& s)
    : FamilyDeviceImp (&s), windowedRunner (&WindowedTaskRunner::getInstance()), silentRunner (&plainRunner())
{
    guardClock = [] { return PageRequestClock::now(); };
    guardConfirm = [this] { return askToStopTrellon (*pages[2], sender); };
}

void QuentaDeviceImpl::setGuard (std::function<juce::int64()> clock, std::function<std::optional<bool>()> confirm)
{
    guardClock = std::move (clock);
    if (confirm != nullptr)
        guardConfirm = std::move (confirm);
}

QuentaDeviceImpl::~QuentaDeviceImpl()
{
    presetTask.reset();
    factoryResetTask.reset();
    if (bootloaderTask != nullptr)
        bootloaderTask->stop();
    bootloaderTask.reset();
    for (auto& p : pages)
        p.reset();
    sync.reset();
}

void QuentaDeviceImpl::setDevice (Device* owner)
{
    device = owner;
    sync.reset();
    if (device != nullptr)
        sync = std::make_unique<QuentaParamSync> (*sender, *device, state, *windowedRunner, *silentRunner);
}

juce::String QuentaDeviceImpl::getPageName (int index)
{
    return juce::isPositiveAndBelow (index, numPages) ? pageNames[index] : "";
}

juce::Component* QuentaDeviceImpl::getPage (int index)
{
    if (! juce::isPositiveAndBelow (index, numPages))
        return nullptr;

    auto& page = pages[(size_t) index];
    if (page == nullptr && device != nullptr)
    {
        if (index == 0)
        {
            page = std::make_unique<QuentaTrellon> (*sender, *device, state, *this);
        }
        else if (index == 1)
        {
            auto controller = std::make_unique<QuentaController> (*sender, *device, state, *this);
            controller->readCallback = [this] (Quenta::Parameter first, int count) { return readRange (first, count); };
            page = std::move (controller);
        }
        else
        {
            page = std::make_unique<QuentaDeviceSettings> (*sender, *device, state, *this);
        }
    }

    if (index != 2 || device == nullptr || device->getStatus() != DeviceStatus::DEVICE_READY)
        return page.get();

    // The shell asks for a page twice when it switches to it: a second request within 10 ms is
    // the user opening the page, while the Trellon may be playing. The two requests of a switch
    // read one time from the page-request clock, so a busy machine does not skip the question.
    const auto now = guardClock();
    if (now - lastSettingsPageRequest >= 10)
    {
        lastSettingsPageRequest = now;
        return page.get();
    }

    // The question runs the message loop: an answer with another firmware version meanwhile
    // replaces this implementation and deletes it with its pages, and the device may be lost and
    // another one become current: then nothing is sent and there is no page to give.
    const juce::WeakReference<QuentaDeviceImpl> self (this);
    const auto confirm = guardConfirm;   // a copy: the member may go with this during the loop
    const auto confirmed = confirm();
    if (self == nullptr || ! confirmed.has_value())
        return nullptr;

    if (*confirmed)
    {
        sender->sendToMidiOutputs (quentaTrellonPlayStateMessage(), "Trellon Play state");
        return page.get();
    }

    sender->sendToMidiOutputs (quentaTrellonModeMessage(), "Trellon Mode");
    return getPage (0);
}

void QuentaDeviceImpl::setPageEnabled (bool enabled)
{
    for (auto& p : pages)
        if (p != nullptr)
            p->setEnabled (enabled);
}

//==============================================================================
void QuentaDeviceImpl::saveState (juce::ValueTree& tree, bool defaults)
{
    tree.setProperty ("format", "QuentaProject", nullptr);
    tree.setProperty ("formatVersion", 1, nullptr);
    tree.setProperty ("device", "Quenta", nullptr);

    const auto& table = quentaParameterTable();
    for (Quenta::Parameter row = 0; row < Quenta::firstElementSetting; ++row)
        tree.setProperty (table[(size_t) row].name,
                          defaults ? (int) table[(size_t) row].defaultValue : state.getValue (row), nullptr);
}

bool QuentaDeviceImpl::loadState (const juce::ValueTree& tree)
{
    const bool versionFits = (int) tree.getProperty ("formatVersion", 0) == 1;

    if (tree.getProperty ("format").toString() != "QuentaProject"
        || tree.getProperty ("device").toString() != "Quenta" || ! versionFits)
    {
        juce::Logger::writeToLog ("QuentaDeviceImpl::loadState : project refused");
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Load Project",
            "This file was not written by this application for a Quenta, or was written by a newer version of it.Nothing has been changed.");
        return false;
    }

    const auto& table = quentaParameterTable();
    for (Quenta::Parameter row = 0; row < Quenta::firstElementSetting; ++row)
    {
        const auto& info = table[(size_t) row];
        const auto value = tree.getProperty (info.name);
        if (value.isVoid())
            continue;

        // The signed file value is limited to the row's range before it becomes a device value,
        // so a negative number lands on the minimum.
        const auto v = juce::jlimit ((juce::int64) info.minimum, (juce::int64) info.maximum, (juce::int64) value);
        state.setValue (row, (int) v);
    }
    return true;
}

juce::var QuentaDeviceImpl::getParameterValue (int, int parameterId, bool defaultValue) const
{
    const auto row = Quenta::parameterFromId (parameterId);
    if (row == Quenta::parameterCount)
        return {};
    return defaultValue ? (int) quentaParameterTable()[(size_t) row].defaultValue : state.getValue (row);
}

//==============================================================================
void QuentaDeviceImpl::startSyncFromDevice() { if (sync != nullptr) sync->start (false, "Syncing..."); }
void QuentaDeviceImpl::stopSync()            { if (sync != nullptr) sync->cancel(); }
void QuentaDeviceImpl::startSendToDevice()   { if (sync != nullptr) sync->start (true, "Loading"); }

bool QuentaDeviceImpl::readRange (Quenta::Parameter first, int count)
{
    return sync != nullptr && sync->readRange (first, count);
}

void QuentaDeviceImpl::requestProductInfo()
{
    sender->sendToMidiOutputs (quentaProductInfoRequest(), "Product Info Request");
}

void QuentaDeviceImpl::requestBootloaderMode()
{
    if (device == nullptr)
        return;

    if (bootloaderTask != nullptr)
        bootloaderTask->stop();
    bootloaderTask.reset();
    bootloaderTask = windowedRunner->start ("Bootloader Mode...", true, std::make_unique<BootloaderRequest> (*sender, *device));
}

void QuentaDeviceImpl::stopBootloaderRequest()
{
    if (bootloaderTask != nullptr)
        bootloaderTask->stop();
    bootloaderTask.reset();
}

bool QuentaDeviceImpl::isBootloaderRequestRunning() const
{
    return bootloaderTask != nullptr && bootloaderTask->isRunning();
}

void QuentaDeviceImpl::startFirmwareUpdate (const juce::File& firmware)
{
    quentaFirmwarePath = firmware.getFullPathName();
    if (device != nullptr)
        device->setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
    requestBootloaderMode();
}

//==============================================================================
void QuentaDeviceImpl::startFactoryReset()
{
    sender->sendToMidiOutputs (quentaFactoryResetMessage(), "Factory Reset");
    factoryResetTask.reset();
    auto stepper = std::make_unique<QuentaFactoryReset> (*sender);
    factoryReset = stepper.get();
    factoryResetTask = windowedRunner->start ("Factory Reset...", true, std::move (stepper));
}

bool QuentaDeviceImpl::isFactoryResetRunning() const
{
    return factoryResetTask != nullptr && factoryResetTask->isRunning();
}

bool QuentaDeviceImpl::startPresetTransfer (int mode, const juce::File& file, const juce::String& title)
{
    if (! juce::isPositiveAndBelow (mode, (int) importExportDone) || isPresetTransferRunning())
        return false;

    // An import file is checked before the mode message goes: a file that is not the device's
    // SysEx (no message in it, or one that is not MIDI) sends nothing at all.
    const bool isImport = mode >= importTrellonPresets;
    if (isImport && (! file.existsAsFile() || ! acceptPresetImportFile (file, title)))
        return false;

    if (QuentaPresetTransfer::kindOf (mode) == QuentaProtocol::trellonData)
        sender->sendToMidiOutputs (quentaTrellonModeMessage(), "Trellon Mode");
    else
        sender->sendToMidiOutputs (quentaControllerModeMessage(), "Controller Mode");

    presetTask.reset();
    auto stepper = std::make_unique<QuentaPresetTransfer> (*sender, mode, file, title);
    presetTransfer = stepper.get();
    presetTask = windowedRunner->start (title, true, std::move (stepper));
    return true;
}

bool QuentaDeviceImpl::isPresetTransferRunning() const
{
    return presetTask != nullptr && presetTask->isRunning();
}

//==============================================================================
void QuentaDeviceImpl::processIncomingMidi (const juce::MidiMessage& message)
{
    const auto reply = QuentaProtocol::read (message);
    if (! reply)
        return;

    const int cmd = reply.command;
    state.applySysEx (cmd, reply.data, reply.size);

    switch (cmd)
    {
        case QuentaProtocol::productInfo:
        {
            // Only a whole answer is read; this call may replace this implementation, so
            // nothing of it is touched afterwards.
            if (reply.size < 6)
            {
                juce::Logger::writeToLog ("QuentaDeviceImpl::processIncomingMidi : short product info ignored");
                return;
            }
            const int product = SysExSevenBit::read24 (reply.data);
            const int firmware = SysExSevenBit::read24 (reply.data + 3);
            sender->setDeviceFirmwareVersion (product, firmware);
            return;
        }

        case QuentaProtocol::pageData:
            if (isPresetTransferRunning())
                presetTransfer->handlePresetReply (message);
            break;

        case QuentaProtocol::bootloaderStatus:
            if (sync != nullptr && sync->isCheckingStatus())
                sync->handleDeviceMode (reply.data[0]);
            if (device != nullptr && device->getStatus() == DeviceStatus::BOOTLOADER_STATUS_REQUESTED)
                device->setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
            break;

        case QuentaProtocol::factoryReset:
            if (factoryReset != nullptr && isFactoryResetRunning())
                factoryReset->answered = true;
            if (device != nullptr)
                device->startSyncFromDevice();
            break;

        default:
            if (device != nullptr)
                device->releaseFirmwareWait();
            break;
    }

    if (sync != nullptr)
        sync->handleReply (cmd, reply.data, reply.size);
}

} // namespace Lumenstation
