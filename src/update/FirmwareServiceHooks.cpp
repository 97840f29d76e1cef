/*
 * Fills the device manager's two callbacks and builds the handler that carries a finished firmware
 * download back to it. A check runs in a thread object handed to the manager, while an upgrade
 * goes through the shared downloader, which reports to the handler from deliverTo. The panel and
 * the manager are held by SafePointer in between, so an answer that comes after their deletion is
 * dropped.
 */
#include "FirmwareServiceHooks.h"
#include "DalvesterLatestFirmwareVersionChecker.h"
#include "devices/core/LumenstationPanel.h"
#include "platform/DialogLayer.h"

namespace Lumenstation::FirmwareServiceHooks
{

void install (LumenstationComponent& manager)
{
    // The names and the version are read here, on the message thread, so the checker's thread
    // never touches the device; its answer reaches the panel only while the panel exists.
    manager.createFirmwareChecker = [] (ConnectedDevice::Ptr record, LumenstationPanel& panel) -> std::unique_ptr<juce::Thread>
    {
        // Without a device there are no names to look up, so no thread is made and the caller gets
        // an empty pointer.
        if (record == nullptr || record->device == nullptr)
            return {};

        juce::Component::SafePointer<LumenstationPanel> safePanel (&panel);

        return std::make_unique<DalvesterLatestFirmwareVersionChecker> (
            record->device->getModelName(), record->device->getProductName(), record->firmwareVersion,
            [safePanel] (bool newer)
            {
                if (auto* p = safePanel.getComponent())
                    p->newFirmwareAvailable = newer;
            });
    };

    manager.onUpdateFirmwareFromService = [safe = juce::Component::SafePointer<LumenstationComponent> (&manager)]
        (const juce::String& model, const juce::String& product, const juce::String& version)
    {
        if (auto* m = safe.getComponent())
            DalvesterLatestFirmwareDownloaderAndUpdater::getInstance()->checkForNewFirmware (deliverTo (*m), model, product, version, true);
    };
}

DalvesterLatestFirmwareDownloaderAndUpdater::FinishedCallback deliverTo (LumenstationComponent& manager)
{
    return [safe = juce::Component::SafePointer<LumenstationComponent> (&manager)]
        (int ok, const juce::String& path, const FirmwareRequest& request)
    {
        auto* m = safe.getComponent();

        if (m == nullptr)
            return;

        const auto current = m->getCurrentDevice();

        // The selection can change while a download runs, so the names stored in the request are
        // compared, ignoring case, with the device that is current now.
        if (current != nullptr && current->device != nullptr
            && request.isFor (current->device->getModelName(), current->device->getProductName()))
            return m->firmwareDownloadFinished (ok, path);

        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Firmware Not Installed",
                                                "The downloaded firmware is for " + request.modelName
                                                    + ", which is no longer the selected device.");
        // Result 0 and an empty path end the upgrade in the manager without offering it the file.
        m->firmwareDownloadFinished (0, {});
    };
}

} // namespace Lumenstation::FirmwareServiceHooks
