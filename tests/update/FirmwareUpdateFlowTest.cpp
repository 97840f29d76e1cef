/*
 * Runs the firmware check, the offer window and the download against the loopback service, from
 * lookup to the file handed to the requester. The fixture publishes release 2.1.0 before each
 * test, and the tests vary the current version and the service's fault. The work happens on
 * threads and in posted messages, so the tests pump the message loop until a result shows.
 * Callbacks land in finished, which must stay empty when no download completes.
 */
#include "UpdateTestSupport.h"
#include "update/DalvesterLatestFirmwareDownloaderAndUpdater.h"
#include "update/DalvesterLatestFirmwareVersionChecker.h"
#include "update/UpdateDialogBase.h"

#include <juce_cryptography/juce_cryptography.h>

using namespace Lumenstation;
using Fault = test::LoopbackUpdateService::Fault;

namespace
{
class FirmwareUpdateFlow : public test::UpdateFlowFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, so downloader is deleted while the
        // rest of the set-up still stands.
        UpdateFlowFixture::SetUp();
        setFirmware ("2.1.0", "orbit-2.1.0.bin", test::testBytes (5000, 9));
        downloader = DalvesterLatestFirmwareDownloaderAndUpdater::getInstance();
    }

    void TearDown() override
    {
        delete downloader;
        UpdateFlowFixture::TearDown();
    }

    void setFirmware (const juce::String& version, const juce::String& filename, const juce::MemoryBlock& data)
    {
        firmware = data;
        // The empty last field makes the service report the MD5 of data as the checksum. The key
        // must equal what the client's request path unescapes to, in lower case here although the
        // tests ask for "Halvo" and "Orbit".
        service.setRelease ("dalvester/orbit/halvo", { version, "Fixes", filename, data, {} });
    }

    DalvesterLatestFirmwareDownloaderAndUpdater::FinishedCallback recorder()
    {
        return [this] (int ok, const juce::String& path, const FirmwareRequest& request)
        {
            finished.push_back ({ ok, path, request });
        };
    }

    // With 2.0.3 as the current version the published 2.1.0 is newer, so a window is due. The
    // result is null when none shows in time or its content has another type, hence the callers
    // assert it before clicking.
    UpdateDialogBase* requestAndWaitForOffer()
    {
        downloader->checkForNewFirmware (recorder(), "Halvo", "Orbit", "2.0.3", true);

        if (! test::pumpUntil ([&] { return downloader->getOfferWindow() != nullptr; }))
            return nullptr;

        return dynamic_cast<UpdateDialogBase*> (downloader->getOfferWindow()->getContentComponent());
    }

    struct Finished { int ok; juce::String path; FirmwareRequest request; };
    std::vector<Finished> finished;
    juce::MemoryBlock firmware;
    DalvesterLatestFirmwareDownloaderAndUpdater* downloader = nullptr;
};
}

TEST_F (FirmwareUpdateFlow, VersionCheckComparesTheReportedVersionAsNumbers)
{
    // The reported version packs one number per byte, so 0x010A00 is 1.10.0. As text it would sort
    // before "1.9.9"; as numbers 10 beats 9 and the release is not newer. Two-part releases are
    // covered too: 1.3 beats 1.2.3, 1.2 does not.
    struct Case { int reported; const char* release; bool newer; };
    const Case cases[] = {
        { 0x010203, "1.2.3", false }, { 0x010203, "1.2.4", true }, { 0x010203, "1.3", true },
        { 0x010203, "1.2", false },   { 0x010A00, "1.9.9", false },
    };

    EXPECT_EQ (DalvesterLatestFirmwareVersionChecker::versionText (0x010A03), "1.10.3");

    for (const auto& c : cases)
    {
        service.setRelease ("dalvester/orbit/halvo", { c.release, "", "x.bin", {}, {} });
        // Declared before checker, so that it outlives the object whose callback writes to it.
        std::optional<bool> result;
        DalvesterLatestFirmwareVersionChecker checker ("Halvo", "Orbit", c.reported, [&] (bool newer) { result = newer; });
        checker.startThread();
        EXPECT_TRUE (test::pumpUntil ([&] { return result.has_value(); })) << c.release;
        // A missing result is turned into the wrong answer, so a timeout fails this comparison
        // too.
        EXPECT_EQ (result.value_or (! c.newer), c.newer) << c.release;
    }

    // a failed lookup reports nothing
    service.fault = Fault::notFound;
    bool called = false;
    DalvesterLatestFirmwareVersionChecker failing ("Halvo", "Orbit", 0x010203, [&] (bool) { called = true; });
    failing.startThread();
    ASSERT_TRUE (test::pumpUntil ([&] { return ! failing.isThreadRunning(); }));
    LumenTest::handOverPostedMessages();   // whatever the ended thread posted
    EXPECT_FALSE (called);
}

TEST_F (FirmwareUpdateFlow, AcceptedFirmwareIsDownloadedAndHandedToTheRequester)
{
    auto* offer = requestAndWaitForOffer();
    ASSERT_NE (offer, nullptr);
    EXPECT_EQ (downloader->getOfferWindow()->getName(), "Download Halvo Firmware version 2.1.0?");
    EXPECT_EQ (offer->acceptButton.getButtonText(), "OK");
    offer->acceptButton.triggerClick();

    // triggerClick only posts the click, so the download starts while this pumps.
    ASSERT_TRUE (test::pumpUntil ([&] { return ! finished.empty(); }));
    EXPECT_EQ (finished[0].ok, 1);
    EXPECT_TRUE (finished[0].request.isFor ("Halvo", "Orbit"));
    EXPECT_FALSE (finished[0].request.isFor ("Tarvik", "Orbit"));

    const juce::File file (finished[0].path);
    EXPECT_EQ (file.getParentDirectory(), juce::File::getSpecialLocation (juce::File::tempDirectory));
    EXPECT_EQ (file.getFileExtension(), ".bin");
    juce::MemoryBlock onDisk;
    file.loadFileAsData (onDisk);
    EXPECT_EQ (onDisk, firmware);
    EXPECT_EQ (downloader->getDownloadThread(), nullptr);
    EXPECT_EQ (downloader->getOfferWindow(), nullptr);
    EXPECT_TRUE (dialogs.getMessageBoxes().empty());
    file.deleteFile();
}

TEST_F (FirmwareUpdateFlow, OutcomesWithoutAnOfferAreBoxesAndNeverCallBack)
{
    struct Case { const char* currentVersion; Fault fault; const char* title; const char* text; };
    const Case cases[] = {
        { "2.0.3", Fault::noAnswer, "Update Server Communication Error",
          "Failed to communicate with the Lumen Station update server.\nPlease try again in a few minutes.\n\n"
          "If this problem persists you can download the latest version of Halvo Firmware from the maker's website" },
        { "2.1.0", Fault::none, "No New Version Available", "Your Halvo Firmware version is up to date." },
    };

    for (const auto& c : cases)
    {
        dialogs.clear();
        service.fault = c.fault;
        downloader->checkForNewFirmware (recorder(), "Halvo", "Orbit", c.currentVersion, true);
        ASSERT_TRUE (test::pumpUntil ([&] { return ! dialogs.getMessageBoxes().empty(); }));
        EXPECT_EQ (dialogs.getMessageBoxes()[0].title, c.title);
        EXPECT_EQ (dialogs.getMessageBoxes()[0].text, c.text);
        service.fault = Fault::none;
    }

    // a request while a lookup runs is dropped, callback and all
    service.answerDelayMs = 300;
    dialogs.clear();
    downloader->checkForNewFirmware (recorder(), "Halvo", "Orbit", "2.1.0", true);
    bool droppedCalled = false;
    // Version 0.0.0 would earn an offer of 2.1.0 if this request ran, so the missing offer window
    // shows that it was dropped. The 300 ms delay keeps the first lookup busy meanwhile.
    downloader->checkForNewFirmware ([&] (int, const juce::String&, const FirmwareRequest&) { droppedCalled = true; },
                                     "Halvo", "Orbit", "0.0.0", true);
    ASSERT_TRUE (test::pumpUntil ([&] { return ! dialogs.getMessageBoxes().empty(); }));
    test::pumpFor (50);
    EXPECT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "No New Version Available");
    EXPECT_EQ (downloader->getOfferWindow(), nullptr);
    EXPECT_FALSE (droppedCalled);
    EXPECT_TRUE (finished.empty());
}

TEST_F (FirmwareUpdateFlow, CancelledOrFailedDownloadsNeverReachTheDevice)
{
    struct Case { Fault fault; const char* text; };
    for (const Case c : { Case { Fault::slowBody, "Unknown Error" }, Case { Fault::truncatedBody, nullptr } })
    {
        dialogs.clear();
        // At 2048 bytes every 20 ms the slow body takes 147 steps, about 3 seconds, which leaves
        // room to cancel it. The truncated one stops after 150000 bytes.
        setFirmware ("2.1.0", "orbit-2.1.0.bin", test::testBytes (300000, 9));
        auto* offer = requestAndWaitForOffer();
        ASSERT_NE (offer, nullptr);
        service.fault = c.fault;
        offer->acceptButton.triggerClick();

        if (c.fault == Fault::slowBody)
        {
            // Waiting for progress above zero makes the cancel hit a transfer under way. The
            // thread pointer can still be null just after the click.
            ASSERT_TRUE (test::pumpUntil ([&] { auto* t = downloader->getDownloadThread(); return t != nullptr && t->getProgress() > 0; }));
            downloader->getDownloadThread()->cancel();
        }

        ASSERT_TRUE (test::pumpUntil ([&] { return ! dialogs.getMessageBoxes().empty(); }));
        EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "Installation Failed");
        if (c.text != nullptr)
        {
            EXPECT_EQ (dialogs.getMessageBoxes()[0].text, c.text);   // a truncated answer fails in curl or in our length check
        }
        service.fault = Fault::none;
        test::pumpFor (50);
        EXPECT_TRUE (finished.empty());
    }
}
