/*
 * Holds a device's parameter values in models made on first use, shows them in pages and exchanges
 * them with the device. An incoming message first passes frameDataOf; processIncomingMidi then
 * sorts it by command and length, stores a reported value in its model and calls answerArrived,
 * which lets a waiting sync go on. Syncs, bootloader requests and firmware transfers are steppers
 * handed to the task runner and kept here as tasks. Starting one needs both a sender and a device,
 * so setDevice has to come first. Tasks use state owned here, so the destructor stops them before
 * it releases pages and models.
 */
#include "VersionedStandardImp.h"
#include "devices/versioned/protocol/VersionedFrame.h"
#include "devices/versioned/protocol/SevenBitCodec.h"
#include "devices/versioned/threads/VersionedSyncStepper.h"
#include "devices/versioned/threads/SequenceSyncStepper.h"
#include "devices/versioned/threads/VersionedBootloaderStepper.h"
#include "devices/versioned/threads/VersionedFirmwareStepper.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include "devices/versioned/pages/SettingsModel.h"
#include "devices/core/tasks/WindowedTaskRunner.h"

namespace Lumenstation
{

// The family is kept by reference, so it has to outlive this object. No model is made here: the
// factories are virtual, and a call from this constructor would reach this class's versions
// instead of a derived family's.
VersionedStandardImp::VersionedStandardImp (AppEnvironment* s, const VersionedFamilyInfo& f)
    : VersionedDeviceImp (s), family (f), runner (&WindowedTaskRunner::getInstance())
{
}

VersionedStandardImp::~VersionedStandardImp()
{
    // Threads first: they read the pages and the device until they have stopped.
    stopAndDelete (syncThread);
    stopAndDelete (firmwareThread);
    stopAndDelete (bootloaderThread);
    // getPage binds the pages to the models, so the pages have to go before the values they show.
    settingsPage.reset();
    secondPage.reset();
    settingsModel.reset();
    secondModel.reset();
}

std::unique_ptr<VersionedParameterModel> VersionedStandardImp::createSettingsModel()
{
    if (family.settingsCatalogue == nullptr)
        return nullptr;
    return SettingsModel::create (*family.settingsCatalogue, sender);
}

std::unique_ptr<VersionedParameterModel> VersionedStandardImp::createSecondModel()
{
    if (family.favouritesCatalogue == nullptr)
        return nullptr;
    return SettingsModel::create (*family.favouritesCatalogue, sender);
}

VersionedParameterModel* VersionedStandardImp::getModel (int section)
{
    if (section != 0 && section != 1)
        return nullptr;

    auto& model = section == 0 ? settingsModel : secondModel;
    // The flag records the attempt, not its success: a family without a table gets null once and
    // the factory is not asked again. It is set before the factory runs, so a nested call for the
    // same section returns null instead of recursing.
    if (! modelsMade[section])
    {
        modelsMade[section] = true;
        model = section == 0 ? createSettingsModel() : createSecondModel();
    }
    return model.get();
}

void VersionedStandardImp::stopAndDelete (std::unique_ptr<VersionedTask>& thread)
{
    if (thread != nullptr)
    {
        thread->stop();
        thread.reset();
    }
}

//==============================================================================
juce::String VersionedStandardImp::getPageName (int index)
{
    juce::Logger::writeToLog ("Creating " + family.className + " Page idx = " + juce::String (index));
    return index == 0 ? family.firstPageName : family.otherPageName;
}

juce::Component* VersionedStandardImp::getPage (int index)
{
    // A page shows the implementation's model, which already holds what the device reported.
    auto made = [this] (std::unique_ptr<VersionedSettingsPage>& page, int section)
    {
        // A page is bound once, when it is made. Unlike a model, a page whose factory returned
        // null is asked for again on the next request.
        if (page == nullptr)
        {
            page = section == 0 ? createSettingsPage() : createSecondPage();
            if (page != nullptr)
                if (auto* model = getModel (section))
                    page->bindTo (*model);
        }
        return page.get();
    };

    if (index == 0)
        return made (settingsPage, 0);

    // With lastSecondPageIndex 0 no index passes this test; with 2, indexes 1 and 2 both give the
    // same second page.
    if (index >= 1 && index <= family.lastSecondPageIndex)
        return made (secondPage, 1);

    return nullptr;
}

void VersionedStandardImp::setPageEnabled (bool enabled)
{
    if (settingsPage != nullptr)
        settingsPage->setEnabled (enabled);
}

juce::var VersionedStandardImp::getParameterValue (int section, int id)
{
    // The result is masked to the width the device uses. A stored 300 (0x12c) comes back as 300
    // from the settings of a family with wide values, but as 44 (0x2c) where only one byte is
    // kept. A section without a model gives a void var.
    auto* model = getModel (section);
    if (model == nullptr)
        return {};

    // The second page's values (Zorvin favourites) are single bytes.
    return model->getParameterValue (id) & (section == 0 && family.frame.hasWideValues() ? 0xffff : 0xff);
}

//==============================================================================
void VersionedStandardImp::saveState (juce::ValueTree& tree, bool defaults)
{
    // A device that has not been set up yet holds no settings, only the table's defaults.
    auto* model = getModel (0);
    if (model == nullptr || (! defaults && ! model->holdsSettings()))
        return;

    model->getValueTree (tree, defaults);
    if (defaults)
        tree.setProperty ("name", "default", nullptr);
}

bool VersionedStandardImp::treeHasPageIds (const juce::ValueTree& tree)
{
    // A scratch tree filled with the defaults supplies the property names this family uses. One
    // name in common is enough to accept the tree. The model is used unchecked, so the caller has
    // to test it first, as loadState does by the order of its conditions.
    juce::ValueTree ids ("ids");
    getModel (0)->getValueTree (ids, true);

    for (int i = 0; i < ids.getNumProperties(); ++i)
        if (tree.hasProperty (ids.getPropertyName (i)))
            return true;

    return false;
}

bool VersionedStandardImp::loadState (const juce::ValueTree& tree)
{
    // A tree that is empty, unreadable or written by another family would set every control
    // to 0 and send it to the device; such a tree is refused.
    if (getModel (0) == nullptr || ! tree.isValid() || ! treeHasPageIds (tree))
    {
        juce::Logger::writeToLog (family.className + "::loadState : the project holds no "
                                  + family.modelName + " settings");
        return false;
    }

    getModel (0)->setFromValueTree (tree, juce::sendNotification);
    return true;
}

void VersionedStandardImp::resetToDefaults()
{
    if (auto* model = getModel (0))
        model->setDefaults (-1);
}

void VersionedStandardImp::startNewProject()
{
    if (auto* model = getModel (0))
    {
        // The defaults go in before sendAll, so that the device receives the new values and not
        // the old ones.
        model->setDefaults (-1);
        model->sendAll();
    }
}

juce::String VersionedStandardImp::saveJson (juce::DynamicObject& root, const juce::ValueTree& treeOrNone)
{
    juce::ValueTree tree (treeOrNone);
    if (! tree.isValid())
    {
        // This points the local handle at a new tree holding the current values; the caller's
        // invalid tree stays as it was.
        tree = juce::ValueTree ("root");
        if (auto* model = getModel (0))
            model->getValueTree (tree, false);
    }

    auto* settings = new juce::DynamicObject();
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        settings->setProperty (name, tree.getProperty (name));
    }

    root.setProperty ("MidiControllerSettings", juce::var (settings));
    // The temporary var takes a counted reference to root and drops it again. The caller must
    // therefore already hold a reference of its own, or root would be deleted here.
    return juce::JSON::toString (juce::var (&root), false, 15);
}

//==============================================================================
void VersionedStandardImp::requestProductInfo()
{
    if (sender != nullptr)
        sender->sendToMidiOutputs (family.frame.build (0x00, 0, true), "Product Info Request");
}

juce::MidiMessage VersionedStandardImp::createCommand72Message()
{
    return family.frame.build (0x72, 0, false);
}

void VersionedStandardImp::startSync (bool readDirection)
{
    syncThread.reset();
    if (sender == nullptr || device == nullptr)
        return;

    // The sync gets a pointer to awaitedAnswer, through which the parser ends its waits; the task
    // must therefore be gone before this object is. The lists have to be complete, family items
    // included, before they are moved into the stepper.
    VersionedSyncLists lists { family.frame, family.settingsIds, family.favouritesFrame, family.favouriteIds, &awaitedAnswer };
    lists.pollIntervalMs = family.syncPollIntervalMs;
    addSyncItems (lists, readDirection);
    syncThread = start (readDirection ? "Syncing..." : "Loading", true, makeSyncStepper (std::move (lists), readDirection));
}

std::unique_ptr<TaskStepper> VersionedStandardImp::makeSyncStepper (VersionedSyncLists lists, bool readDirection)
{
    return std::make_unique<VersionedSyncStepper> (*sender, *device, std::move (lists), readDirection);
}

void VersionedStandardImp::startSyncTask (const juce::String& title, std::unique_ptr<TaskStepper> stepper)
{
    stopAndDelete (syncThread);
    syncThread = start (title, true, std::move (stepper));
}

std::unique_ptr<VersionedTask> VersionedStandardImp::start (const juce::String& title, bool cancellable,
                                                            std::unique_ptr<TaskStepper> stepper)
{
    return runner->start (title, cancellable, std::move (stepper));
}

void VersionedStandardImp::startSyncFromDevice() { startSync (true); }
void VersionedStandardImp::startSendToDevice()   { startSync (false); }
void VersionedStandardImp::stopSync()            { stopAndDelete (syncThread); }

void VersionedStandardImp::requestBootloaderMode()
{
    bootloaderThread.reset();
    if (sender == nullptr || device == nullptr)
        return;

    bootloaderThread = start (family.modelName + " Booloader Mode...", true,
                              std::make_unique<VersionedBootloaderStepper> (*sender, *device, family.frame, family.modelName));
}

void VersionedStandardImp::stopBootloaderRequest() { stopAndDelete (bootloaderThread); }

void VersionedStandardImp::startFirmwareUpdate (const juce::String& path)
{
    firmwareThread.reset();
    if (sender == nullptr || device == nullptr)
        return;

    const auto threadName = family.modelName + "FirmwareUpdateThreadV010000";
    // Unlike the sync and the bootloader request, this task is started as not cancellable;
    // stopFirmwareUpdate can still end it.
    firmwareThread = start ("Firmware Update", false,
                            std::make_unique<VersionedFirmwareStepper> (*sender, *device, family.frame, path,
                                                                        family.blockSize, threadName));
}

void VersionedStandardImp::stopFirmwareUpdate() { stopAndDelete (firmwareThread); }

//==============================================================================
void VersionedStandardImp::passModeAnswer (juce::uint8 answer)
{
    for (auto* task : { syncThread.get(), bootloaderThread.get() })
    {
        if (task == nullptr)
            continue;
        auto* stepper = dynamic_cast<VersionedStepper*> (&task->getStepper());
        // In a chained sync the answer belongs to the stepper that is running now, not to the
        // chain itself. A stepper of another kind, or a chain with no current one, is passed over.
        if (auto* chain = dynamic_cast<ChainedStepper*> (&task->getStepper()))
            stepper = chain->current();
        if (stepper != nullptr)
            stepper->setAnswer (answer);
    }
}

const juce::uint8* VersionedStandardImp::frameDataOf (const juce::MidiMessage& message, int& size) const
{
    if (family.logsIncoming)
        juce::Logger::writeToLog (family.className + " processIncomingMidi " + message.getDescription());

    // The returned pointer points into the message and is valid only as long as the message is.
    // The size may be set even when the result is null, so callers test the pointer.
    if (! message.isSysEx())
        return nullptr;

    const auto* d = message.getSysExData();
    size = message.getSysExDataSize();

    // The family's frame checks the header (the bytes it compares) and that a command follows it
    // before anything else is read.
    return d != nullptr && family.frame.parse (d, size) ? d : nullptr;
}

void VersionedStandardImp::processIncomingMidi (const juce::MidiMessage& message)
{
    int n = 0;
    const auto* d = frameDataOf (message, n);
    if (d == nullptr)
        return;

    const int command = d[5];
    // Five header bytes put the command at d[5] and a short reply's value at d[6]. In a family
    // with acknowledgesAboveParameters, 0x67 is still a parameter and 0x68 an acknowledgement; in
    // the others everything from 0x07 up is a parameter.
    const bool isParameter = command >= 0x07 && (! family.acknowledgesAboveParameters || command <= 0x67);

    // While a firmware block waits for its acknowledgement, an acknowledgement of another length
    // is none: the update has failed (sending on would write a broken image).
    if (device != nullptr && n != 7 && ! isParameter && command != 0x00 && command != 0x74
        && (device->getStatus() == DeviceStatus::FIRMWARE_UPDATING_WAIT_FIRST_RESPONSE
            || device->getStatus() == DeviceStatus::FIRMWARE_UPDATING_WAIT_RESPONSE))
    {
        juce::Logger::writeToLog (family.className + "::processIncomingMidi : block acknowledgement of "
                                  + juce::String (n) + " bytes, firmware update failed");
        // The transfer is stopped before the status changes, so its task is gone by the time the
        // failure is reported.
        stopFirmwareUpdate();
        device->setStatus (DeviceStatus::FIRMWARE_UPDATE_FAILED);
        return;
    }

    // This has to precede the general cases, where 0x7f could count as a settings parameter. A
    // favourites message of another length is dropped without ending a wait.
    if (family.favouritesFrame != nullptr && command == 0x7f)
    {
        if (n == 8)
        {
            if (auto* model = getModel (1))
                model->updateParameter (d[6], d[7], juce::dontSendNotification);
            // A command is one byte, at most 0xff, so the offset keeps the keys apart: favourite 5
            // waits under 0x105, setting 5 would be 0x05.
            answerArrived (0x100 + d[6]);
        }
        return;
    }

    if (n == 12 && command == 0x00)
    {
        // Six bytes of header and command plus two packed numbers of three bytes each make the 12
        // bytes tested above, so both reads stay inside the data.
        if (sender != nullptr)
            sender->setDeviceFirmwareVersion (SevenBitCodec::read24 (d + 6), SevenBitCodec::read24 (d + 9));
        return;
    }

    if (n == 7 && command == 0x74)
    {
        // The steppers get the answer before the wait ends; in the other order a task could wake
        // up and find no answer yet.
        passModeAnswer (d[6]);

        answerArrived (VersionedStepper::modeAnswerKey);
        if (device != nullptr && device->getStatus() == DeviceStatus::BOOTLOADER_STATUS_REQUESTED)
            device->setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
        return;
    }

    if (n == 7)
    {
        if (! isParameter)
        {
            // A firmware block's acknowledgement hands the next block to the transfer, or ends it.
            if (device != nullptr)
                device->releaseFirmwareWait();
            return;
        }

        if (auto* model = getModel (0))
            model->updateParameter (command, d[6], family.replyNotification);
        // The wait ends only after the model has taken the value, so a sync that moves on finds it
        // stored.
        answerArrived (command);
    }
    else if (n > 7)
    {
        // The handler gets the whole frame, header included, and runs before the wait ends. The
        // default does nothing, so a family with wide values has to unpack and store them in its
        // override. Nine bytes are the header, the command and three packed bytes; a value up to
        // 127 fits the 7-byte reply handled above.
        handleLongReply (d, n);

        // A wide value of 128 and more travels packed in three bytes.
        if (n == 9 && family.frame.hasWideValues())
            answerArrived (command);
    }

    // Nothing else ends a request's wait: a report, a message of another length or a value for
    // which no request waits leaves it running until its answer comes or the device manager
    // gives up.
}

} // namespace Lumenstation
