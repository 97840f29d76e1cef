/*
 * Checks the device object as its callers see it: identity, pages, pictures, status changes, and
 * the replacement of the implementation behind it. The first four tests use a recording sender and
 * leave queued tasks unpolled, so they see the state straight after each call. The last one goes
 * through the device manager to an emulated keyboard and has to tick until messages have arrived.
 */
#include "KelpinTestSupport.h"
#include <set>

using namespace Lumenstation;
using namespace KelpinTest;

TEST (KelpinDevice, IdentityAndPages)
{
    KelpinOnASender k;
    auto& d = k.device;
    EXPECT_EQ (d.getModelName(), "Kelpin");
    EXPECT_EQ (d.getProductName(), "Kelpin");
    EXPECT_EQ (d.getMidiInputName(), "Dalvester Kelpin");
    EXPECT_EQ (d.getMidiOutputName(), "Dalvester Kelpin");
    EXPECT_EQ (d.getMidiInputIdentifier(), "");
    EXPECT_EQ (d.getProjectFileExtension(), ".Kelpin");
    EXPECT_EQ (d.getFirmwareFileFilter(), "*.bin");
    EXPECT_EQ (d.getPictureMode(), 4);
    // The implementation's own version and the firmware versions it supports are separate numbers,
    // so neither can be derived from the other.
    EXPECT_EQ (d.getImplementationVersion(), 0x10100);
    EXPECT_TRUE (d.isSupportedFirmwareVersion (0x10000));
    EXPECT_FALSE (d.isSupportedFirmwareVersion (0x10100));

    EXPECT_EQ (d.getNumPages(), 2);
    EXPECT_EQ (d.getPageName (0), "Settings");
    EXPECT_EQ (d.getPageName (1), "Sequences");
    EXPECT_EQ (d.getPageName (2), "NoName");
    // Asking twice gives the same page object, not a new one; an index past the last page gives a
    // null pointer.
    EXPECT_EQ (d.getPage (1), d.getPage (1));
    EXPECT_EQ (d.getPage (2), nullptr);

    d.requestProductInfo();
    ASSERT_EQ (k.sender.sent.size(), 1u);
    EXPECT_EQ (bytesOf (k.sender.sent[0].message), (std::vector<int> { 0xf0, 0x00, 0x20, 0x32, 0x7f, 0x42, 0x00, 0xf7 }));
    EXPECT_EQ (k.sender.sent[0].description, "Product Info Request");
}

TEST (KelpinDevice, PicturesAreDrawnPngsOfTheirByteSizes)
{
    KelpinOnASender k;
    for (auto [kind, bytes] : { std::pair { 0, 6687 }, std::pair { 2, 43567 } })
    {
        // Starts at -1 so that a call which leaves the size unwritten is noticed, also in the null
        // case below, where 0 is expected.
        int size = -1;
        const char* data = k.device.getPicture (kind, size);
        ASSERT_NE (data, nullptr) << kind;
        EXPECT_EQ (size, bytes);

        const auto image = juce::PNGImageFormat().loadFrom (data, (size_t) size);
        ASSERT_TRUE (image.isValid()) << kind;

        // Not blank: opaque pixels of more than one colour.
        std::set<juce::uint32> colours;
        // Sampling every third pixel in both directions reads about a ninth of the image, enough
        // to tell a drawing from a flat fill.
        for (int y = 0; y < image.getHeight(); y += 3)
            for (int x = 0; x < image.getWidth(); x += 3)
                if (const auto c = image.getPixelAt (x, y); c.getAlpha() == 255)
                    colours.insert (c.getARGB());
        EXPECT_GT (colours.size(), 2u) << kind;
    }

    int size = -1;
    EXPECT_EQ (k.device.getPicture (1, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (KelpinDevice, StatusHandOffsOfTheFacade)
{
    KelpinOnASender k;
    auto& d = k.device;

    d.setStatus (DeviceStatus::DEVICE_READY);
    // Set to true first, so that the check below proves that starting a sync clears it.
    d.setSyncedFromDevice (true);
    d.startSyncFromDevice();
    EXPECT_EQ (d.getStatus(), DeviceStatus::DEVICE_BUSY);
    EXPECT_FALSE (d.isSyncedFromDevice());
    EXPECT_EQ (k.runner.getTitles(), juce::StringArray { "Syncing..." });

    d.startSyncFromDevice();   // busy: nothing
    d.startSendToDevice();
    // Still the one task from the first sync: neither call queued another while the device was
    // busy.
    EXPECT_EQ (k.runner.getTitles().size(), 1);

    d.initialise (1);
    EXPECT_EQ (d.getStatus(), DeviceStatus::DEVICE_BUSY);
    d.initialise (-1);
    EXPECT_EQ (d.getStatus(), DeviceStatus::DEVICE_INIT);

    // The status changes and the task is queued at once, even for an empty file. Its title is at
    // index 1 because the unpolled sync task is still at index 0.
    d.startFirmwareUpdate (juce::File());
    EXPECT_EQ (d.getStatus(), DeviceStatus::FIRMWARE_UPDATING_READY);
    EXPECT_EQ (k.runner.getTitles()[1], "Firmware Update");
}

TEST (KelpinDevice, AnotherFirmwareVersionGetsAFreshImplementationAfterTheHandOver)
{
    KelpinOnASender k;
    auto* first = &k.device.getImplementation();
    auto* page = k.device.getPage (0);

    k.device.setFirmwareVersion (0x10100);
    EXPECT_EQ (&k.device.getImplementation(), first);
    EXPECT_EQ (k.device.getPage (0), page);

    // The versions arrive in a batch with a setting behind them; the shell replaces the
    // implementation while the old one reports the versions. The old one must survive the
    // report, and the message after it goes to the new one.
    k.sender.onVersions = [&k] (int firmware) { k.device.setFirmwareVersion (firmware); };
    // After command 0x00 come two versions of three bytes each: 01 00 00 is read as 0x10000,
    // twice. The second message sets parameter 0x16 to 5.
    k.device.receiveMidiMessages ({ sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x42, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00 }),
                                    sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x42, 0x16, 0x05 }) });

    ASSERT_EQ (k.sender.versions.size(), 1u);
    EXPECT_EQ (k.sender.versions[0], std::make_pair (0x10000, 0x10000));
    // Only the addresses are compared; the first implementation is not used again after the
    // hand-over.
    EXPECT_NE (&k.device.getImplementation(), first);
    EXPECT_EQ (k.imp().getSettings().getParameterValue (0x16), 5);
    EXPECT_EQ (k.device.getImplementationVersion(), 0x10100);
}

TEST (KelpinDevice, RecognisedAndAskedForItsVersionsThroughTheDeviceManager)
{
    KelpinOnTheDeviceManager m;
    ASSERT_NE (m.device, nullptr);
    ASSERT_TRUE (m.connectAndSync());

    const auto record = m.manager->getCurrentDevice();
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->firmwareVersion, 0x10100);
    EXPECT_EQ (m.device->getBootloaderState(), 2);

    // The keyboard's own read-outs: clock source and BPM, packed.
    m.emulated.sendClockSource (3);
    m.emulated.sendBpm (120.0f);
    // The BPM is sent after the clock source, so once its text has changed the clock source has
    // been handled too and needs no wait of its own.
    ASSERT_TRUE (m.tickUntil ([&m] { return m.imp().getSettings().getBpmText() == "120.0"; }, 10));
    EXPECT_EQ (m.imp().getSettings().getSyncModeText(), "USB");
}
