/*
 * Joins the device manager to the firmware update service by filling two of its callbacks. One
 * asks the service for firmware and passes the finished download back to the manager; the other
 * builds a thread that looks for a newer version and flags the panel. Results may arrive after the
 * component is gone, so both hold safe pointers and test them.
 */
#include "UpdateServiceHooks.h"
#include "devices/core/LumenstationComponent.h"
#include "update/DalvesterLatestFirmwareDownloaderAndUpdater.h"
#include "update/DalvesterLatestFirmwareVersionChecker.h"

namespace Lumenstation
{

void connectUpdateService (LumenstationComponent& deviceManager)
{
    juce::Component::SafePointer<LumenstationComponent> manager (&deviceManager);

    deviceManager.onUpdateFirmwareFromService = [manager] (const juce::String& modelName, const juce::String& productName,
                                                           const juce::String& currentVersion)
    {
        auto onFinished = [manager] (int ok, const juce::String& path, const FirmwareRequest& request)
        {
            if (manager == nullptr)
                return;

            // Read when the download ends, not when it was requested, because another device may
            // be current by then.
            auto current = manager->getCurrentDevice();
            auto* device = current != nullptr ? current->device : nullptr;

            if (device == nullptr || ! request.isFor (device->getModelName(), device->getProductName()))
            {
                juce::Logger::writeToLog ("LumenstationComponent::firmwareDownloadFinished : the firmware for "
                                          + request.modelName + " is not for the current device, not installed");
                return;
            }

            manager->firmwareDownloadFinished (ok, path);
        };

        DalvesterLatestFirmwareDownloaderAndUpdater::getInstance()->checkForNewFirmware (onFinished, modelName, productName,
                                                                                         currentVersion, true);
    };

    deviceManager.createFirmwareChecker = [] (ConnectedDevice::Ptr record, LumenstationPanel& panel) -> std::unique_ptr<juce::Thread>
    {
        // An empty pointer tells the caller that there is nothing to check.
        if (record == nullptr || record->device == nullptr)
            return {};

        juce::Component::SafePointer<LumenstationPanel> safePanel (&panel);
        return std::make_unique<DalvesterLatestFirmwareVersionChecker> (
            record->device->getModelName(), record->device->getProductName(), record->firmwareVersion,
            [safePanel] (bool newerAvailable)
            {
                // The flag is raised here but not lowered: a negative result leaves the panel as
                // it was.
                if (newerAvailable && safePanel != nullptr)
                    safePanel->newFirmwareAvailable = true;
            });
    };
}

} // namespace Lumenstation
