#pragma once

#include "DalvesterLatestFirmwareDownloaderAndUpdater.h"
#include "devices/core/LumenstationComponent.h"

namespace Lumenstation
{

/** Connects the device manager to the update service. */
namespace FirmwareServiceHooks
{
    /** Installs the device manager's two hooks: the per-model firmware check (a silent
        DalvesterLatestFirmwareVersionChecker whose answer sets the side panel's
        newFirmwareAvailable on the message thread) and the Upgrade path through the firmware
        downloader. Message thread. */
    void install (LumenstationComponent& manager);

    /** The downloader's completion for the device manager: a downloaded firmware goes to
        firmwareDownloadFinished only while the current device is the model and product it was
        looked up for; otherwise the user is told and the Upgrade button comes back. */
    DalvesterLatestFirmwareDownloaderAndUpdater::FinishedCallback deliverTo (LumenstationComponent& manager);
}

} // namespace Lumenstation
