/*
 * Runs the hooks between the device manager and the update service against a service on the local
 * machine. A device's version report leads to a lookup, whose answer sets a flag in the side
 * panel; an upgrade request leads to an offer window, a download and an update started on the
 * device. The fixture configures the client before it installs the hooks, and afterwards deletes
 * the shared downloader and resets the client.
 */
#include "UpdateTestSupport.h"
#include "core/DeviceManagerFixture.h"
#include "update/FirmwareServiceHooks.h"
#include "update/UpdateDialogBase.h"

using namespace Lumenstation;

namespace
{
struct FirmwareHooks : test::DeviceManagerFixture
{
    FirmwareHooks()
    {
        // Keeps requests to the local service from going through a proxy set in the environment.
        setenv ("no_proxy", "127.0.0.1,localhost", 1);
        UpdateServiceClient::configure (service.settings());
        UpdateEnvironment::setWindowsOnDesktop (false);
        service.setRelease ("dalvester/product halvo/halvo", { "1.5.0", "Fixes", "halvo-1.5.0.bin", test::testBytes (3000), {} });
        FirmwareServiceHooks::install (*manager);
    }

    ~FirmwareHooks() override
    {
        delete DalvesterLatestFirmwareDownloaderAndUpdater::getInstance();
        UpdateServiceClient::configure ({});
    }

    // Counts lookups only; a download's path does not end in /latest.
    int lookups() const
    {
        int n = 0;
        for (auto& r : service.requests())
            n += r.path.endsWith ("/latest") ? 1 : 0;
        return n;
    }

    int updatesStarted (test::ScriptedDevice& device) const
    {
        int n = 0;
        for (auto& call : device.calls)
            n += call.startsWith ("startFirmwareUpdate lumenstation_firmware") ? 1 : 0;
        return n;
    }

    test::LoopbackUpdateService service;
};
}

TEST_F (FirmwareHooks, EachModelIsCheckedOnceAndTheAnswerReachesTheSidePanel)
{
    selectHalvo();
    // 0x010400 is 1.4.0, one byte to a part, and so older than the 1.5.0 on offer.
    manager->setDeviceFirmwareVersion (1, 0x010400);
    EXPECT_TRUE (test::pumpUntil ([&] { return manager->getSidePanel().newFirmwareAvailable.load(); }));
    EXPECT_EQ (service.requests().back().path, "/api/v2/firmware/dalvester/product%20halvo/halvo/latest");

    manager->setDeviceFirmwareVersion (1, 0x010400);   // the same model again in this run
    // That nothing happens can only be seen by waiting a set time.
    test::pumpFor (300);
    EXPECT_EQ (lookups(), 1);
}

TEST_F (FirmwareHooks, UpgradeDownloadsAndStartsTheUpdateOnTheDeviceItWasLookedUpFor)
{
    auto& halvo = selectHalvo();
    manager->setDeviceFirmwareVersion (1, 0x010400);
    manager->updateFirmwareFromService ("HALVO", "Product HALVO", "1.4.0");

    auto* downloader = DalvesterLatestFirmwareDownloaderAndUpdater::getInstance();
    ASSERT_TRUE (test::pumpUntil ([&] { return downloader->getOfferWindow() != nullptr; }));
    dynamic_cast<UpdateDialogBase*> (downloader->getOfferWindow()->getContentComponent())->acceptButton.triggerClick();
    // triggerClick acts later, through the message loop, so the click and the download both need
    // pumping.
    ASSERT_TRUE (test::pumpUntil ([&] { return updatesStarted (halvo) == 1; }));

    // a download for another model is not given to the current device
    juce::TemporaryFile other (".bin");
    other.getFile().replaceWithText ("other firmware");
    dialogs.clear();
    // The file is for TARVIK while the HALVO is still selected, so it must end in a message box
    // and not in an update.
    FirmwareServiceHooks::deliverTo (*manager) (1, other.getFile().getFullPathName(), { "TARVIK", "Product TARVIK", "1.0.0" });
    LumenTest::handOverPostedMessages();
    EXPECT_EQ (updatesStarted (halvo), 1);
    // The count above matches only names with the download's prefix, so this file is looked for by
    // its own name.
    EXPECT_EQ (halvo.count ("startFirmwareUpdate " + other.getFile().getFileName()), 0);
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "Firmware Not Installed");
}
