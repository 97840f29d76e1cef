/*
 * Tests the versioned devices directly, without a hub or a device manager. Each facade owns an
 * implementation, and a recording environment collects the messages sent and the versions
 * reported. Replies are queued on the facade and handled at once, after which the tests read the
 * status, the page updates and the reports. Many checks follow a status hand-over: a fitting reply
 * takes 5 or 6 to 4, 8 to 7, and 11 or 12 to 10. The environment is passed as a plain pointer, so
 * each test declares it before the devices that use it.
 */
#include <gtest/gtest.h>
#include "support/VersionedTestSupport.h"
#include "devices/versioned/core/TarvikDevice.h"
#include "devices/versioned/core/DovrinDevice.h"
#include "devices/versioned/core/OrvaneDevice.h"
#include "devices/versioned/core/ZorvinDevice.h"
#include "devices/versioned/core/HalvoDevice.h"
#include "devices/versioned/core/MerrowDevice.h"
#include "devices/versioned/core/TarvikDeviceImpV010000.h"
#include "devices/versioned/core/DovrinDeviceImpV010000.h"
#include "devices/versioned/core/OrvaneDeviceImpV010000.h"
#include "devices/versioned/core/ZorvinDeviceImpV010000.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"
#include "devices/versioned/core/VersionedDevice.h"
#include "devices/versioned/threads/VersionedStepper.h"

using namespace Lumenstation;
using namespace LumenTest;

namespace
{
    template <typename Dev, typename Imp>
    std::unique_ptr<VersionedDevice> make (AppEnvironment& env)
    {
        // The facade takes ownership of the implementation, which keeps only the address of env;
        // env therefore has to outlive the returned device.
        return std::make_unique<Dev> (std::make_unique<Imp> (&env));
    }

    /** Collects the log lines written while it exists. */
    struct LogCapture : public juce::Logger
    {
        LogCapture()  { juce::Logger::setCurrentLogger (this); }
        // The logger is installed by address and not owned, so it has to be removed before it is
        // destroyed. This leaves no logger at all, so captures should not be nested.
        ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& m) override { lines.add (m); }
        juce::StringArray lines;
    };

    /** Delivers queued messages to the device's implementation on the message thread. */
    void deliver (Device& device, std::initializer_list<juce::MidiMessage> messages)
    {
        // All messages are queued before the single handling pass, so a status read afterwards is
        // the result of the whole list.
        for (auto& m : messages)
            device.addMidiMessage (m);
        // Runs the pending asynchronous update now instead of waiting for the message loop, so the
        // caller can check the effects on its next line.
        device.handleUpdateNowIfNeeded();
    }
}

TEST (VersionedDevice, IdentityOfTheSixFamilies)
{
    RecordingAppEnvironment env;
    struct Row { std::unique_ptr<VersionedDevice> device; const char* model; const char* extension; const char* port;
                 const char* usbId; int pictureMode; int version; int pages; const char* page0; const char* page1; };
    // Versions hold one part per byte: 0x10400 is 1.4.0. Merrow reports 0x10801 although its class
    // name ends in 010800, so the expected number cannot be derived from the name.
    Row rows[] = {
        { make<TarvikDevice, TarvikDeviceImpV010000> (env), "Tarvik", ".tarvik", "Dalvester Tarvik", "", 2, 0x10000, 1, "Device Settings", "NoName" },
        { make<DovrinDevice, DovrinDeviceImpV010000> (env), "Dovrin", ".dovrin", "Dalvester Dovrin", "", 2, 0x10000, 1, "Device Status", "NoName" },
        { make<OrvaneDevice, OrvaneDeviceImpV010000> (env), "Orvane", ".orvane", "Dalvester Orvane", "", 2, 0x10000, 1, "Device Status", "NoName" },
        { make<ZorvinDevice, ZorvinDeviceImpV010000> (env), "Zorvin", ".zorvin", "Dalvester Zorvin", "", 0, 0x10000, 2, "Global Settings", "Fav settings" },
        { make<HalvoDevice, HalvoDeviceImpV010400> (env),   "HALVO",  ".halvo",  "HALVO",            "pid_128f", -1, 0x10400, 2, "Device Settings", "Sequencer" },
        { make<MerrowDevice, MerrowDeviceImpV010800> (env), "MERROW", ".merrow", "Dalvester MERROW", "pid_1291", -1, 0x10801, 2, "Device Settings", "Sequencer" },
    };

    for (auto& row : rows)
    {
        auto& d = *row.device;
        EXPECT_EQ (d.getModelName(), row.model);
        EXPECT_EQ (d.getProductName(), row.model);
        EXPECT_EQ (d.getProjectFileExtension(), row.extension);
        EXPECT_EQ (d.getMidiInputName(), row.port);
        EXPECT_EQ (d.getMidiOutputName(), row.port);
        EXPECT_EQ (d.getMidiInputIdentifier(), row.usbId);
        EXPECT_EQ (d.getMidiOutputIdentifier(), row.usbId);
        EXPECT_EQ (d.getPictureMode(), row.pictureMode) << row.model;
        EXPECT_EQ (d.getImplementationVersion(), row.version) << row.model;
        EXPECT_EQ (d.getNumPages(), row.pages) << row.model;
        EXPECT_EQ (d.getPageName (0), row.page0) << row.model;
        EXPECT_EQ (d.getPageName (1), row.page1) << row.model;
        // Index 9 lies past every page. Only Zorvin has both two pages and version 0x10000, and it
        // still answers with the name of its second page; Halvo and Merrow also have two pages but
        // fall back to NoName.
        EXPECT_EQ (d.getPageName (9), juce::String (row.pages == 2 && row.version == 0x10000 ? "Fav settings" : "NoName")) << row.model;
        EXPECT_EQ (d.getFirmwareFileFilter(), "*.bin");
        EXPECT_EQ (d.getResponseTimeout(), 5000);
        EXPECT_EQ (d.getFirstResponseTimeout(), 5000);

        // Starts at -1 so that the 0 expected after the null result proves getPicture() writes the
        // size even when it has no picture.
        int size = -1;
        const bool hasPictures = juce::String (row.model) != "Zorvin";
        EXPECT_EQ (d.getPicture (1, size), nullptr);
        EXPECT_EQ (size, 0);
        for (int kind : { 0, 2 })
        {
            const char* data = d.getPicture (kind, size);
            EXPECT_EQ (data != nullptr, hasPictures) << row.model << kind;
            if (hasPictures)
            {
                // Decoding the picture checks that data and size belong together, which a null
                // check alone would not show.
                EXPECT_TRUE (juce::ImageFileFormat::loadFrom (data, (size_t) size).isValid()) << row.model;
            }
        }
    }

    // What Merrow keeps of the device defaults.
    auto& merrow = *rows[5].device;
    // Merrow was built with an implementation and reports that one's version, yet
    // hasImplementation() is false. It therefore cannot be used as a null test for
    // getImplementation().
    EXPECT_FALSE (merrow.hasImplementation());
    EXPECT_FALSE (merrow.isSupportedFirmwareVersion (0x10801));
    EXPECT_EQ (merrow.saveJson(), "");
    // Halvo accepts a version far from its own 1.4.0, whereas Tarvik accepts 1.0.0 and refuses
    // 1.1.0.
    EXPECT_TRUE (rows[4].device->isSupportedFirmwareVersion (0x20000));
    EXPECT_TRUE (rows[0].device->isSupportedFirmwareVersion (0x10000));
    EXPECT_FALSE (rows[0].device->isSupportedFirmwareVersion (0x10100));
    EXPECT_EQ (bytesOf (rows[0].device->createCommand72Message()),
               (std::vector<int> { 0xf0, 0x00, 0x20, 0x32, 0x01, 0x4f, 0x72, 0x00, 0xf7 }));
}

TEST (VersionedDevice, PageNamesAreLoggedAndZorvinSharesItsFavouritesPage)
{
    RecordingAppEnvironment env;
    LogCapture log;
    ZorvinDevice zorvin (std::make_unique<ImpWithFakePages<ZorvinDeviceImpV010000>> (&env, "Zorvin-"));

    EXPECT_EQ (zorvin.getPageName (2), "Fav settings");
    EXPECT_TRUE (log.lines.contains ("Creating ZorvinDeviceImpV010000 Page idx = 2"));

    auto* favourites = zorvin.getPage (1);
    ASSERT_NE (favourites, nullptr);
    // Indices 1, 5 and 8 give the same page object and 9 gives none, so a caller must be ready for
    // null even at an index that still has a name.
    EXPECT_EQ (zorvin.getPage (5), favourites);
    EXPECT_EQ (zorvin.getPage (8), favourites);
    EXPECT_EQ (zorvin.getPage (9), nullptr);
    EXPECT_NE (zorvin.getPage (0), favourites);

    // Only page 0 follows the switch; the favourites page stays enabled.
    zorvin.setPageEnabled (false);
    EXPECT_FALSE (zorvin.getPage (0)->isEnabled());
    EXPECT_TRUE (favourites->isEnabled());
}

TEST (VersionedDevice, FirmwareVersionSwapReplacesTheImplementationAndItsPages)
{
    RecordingAppEnvironment env;
    TarvikDevice tarvik (std::make_unique<ImpWithFakePages<TarvikDeviceImpV010000>> (&env, "tarvik-"));

    auto* page = tarvik.getPage (0);
    auto* imp = tarvik.getImplementation();
    // Setting the version that is already running has to keep both the implementation and its
    // page, so pointers to them stay valid.
    tarvik.setFirmwareVersion (0x10000);
    EXPECT_EQ (tarvik.getImplementation(), imp);
    EXPECT_EQ (tarvik.getPage (0), page);

    // A swap frees the old implementation, so imp and page must not be used from here on.
    // Comparing addresses would prove nothing, as a new object can land where the old one was.
    tarvik.setFirmwareVersion (0x10100);
    auto* swapped = tarvik.getImplementation();
    EXPECT_NE (swapped, nullptr);
    // The requested 0x10100 decides that a swap happens, but the new implementation still reports
    // its own 0x10000.
    EXPECT_EQ (swapped->getImplementationVersion(), 0x10000);
    // The replacement has to be given the same environment, or it could no longer send or report.
    EXPECT_EQ (swapped->getSender(), &env);

    // A fresh 1.0.0 implementation at every other version.
    tarvik.setFirmwareVersion (0x10100);
    EXPECT_NE (tarvik.getImplementation(), nullptr);
    EXPECT_EQ (tarvik.getImplementationVersion(), 0x10000);

    HalvoDevice halvo (std::make_unique<HalvoDeviceImpV010400> (&env));
    MerrowDevice merrow (std::make_unique<MerrowDeviceImpV010800> (&env));
    // These two keep their implementation even for a version that differs from their own.
    for (VersionedDevice* d : { (VersionedDevice*) &halvo, (VersionedDevice*) &merrow })
    {
        auto* before = d->getImplementation();
        d->setFirmwareVersion (0x20000);
        EXPECT_EQ (d->getImplementation(), before);
    }
}

TEST (VersionedDevice, RepliesReachTheImplementationAndHandOverTheStatus)
{
    RecordingAppEnvironment env;
    // The device owns this object; the raw pointer is kept to look inside it and is valid as long
    // as no version swap replaces it.
    auto* imp = new ImpWithFakePages<TarvikDeviceImpV010000> (&env, "tarvik-");
    // The additional parentheses are needed: without them the line would declare a function with a
    // parameter called imp.
    TarvikDevice tarvik ((std::unique_ptr<VersionedDeviceImp> (imp)));
    // Asks for the page before any reply is delivered, since the updates checked at the end are
    // read from imp->settings.
    tarvik.getPage (0);

    // Product information: versions reported, no status change.
    tarvik.setStatus (DeviceStatus::WAITING_FIRMWARE_VERSION);
    // The last four bytes are what gets reported: 01 is the first number of the pair, and 01 00 00
    // becomes 0x10000.
    deliver (tarvik, { sysEx ({ 0x00, 0x20, 0x32, 0x01, 0x4f, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00 }) });
    ASSERT_EQ (env.versions.size(), 1u);
    EXPECT_EQ (env.versions[0], std::make_pair (1, 0x10000));
    EXPECT_EQ (tarvik.getStatus(), DeviceStatus::WAITING_FIRMWARE_VERSION);

    // A waiting request (5, 6) is released by its own answer alone: the reply to the request
    // whose answer is awaited (its command, the mode key for 74).
    const int mode = VersionedStepper::modeAnswerKey;
    struct Row { std::vector<int> reply; int before; int awaited; int after; };
    // Each row gives the reply without F0 and F7, the status before, the awaited key and the
    // status after, where -1 means that nothing is awaited. The first row awaits 0x2a and receives
    // it, so 6 becomes 4; the second awaits 0x10, so the same reply leaves 6.
    const Row rows[] = {
        { { 0x00, 0x20, 0x32, 0x01, 0x4f, 0x2a, 0x40 }, 6, 0x2a, 4 },     // parameter
        { { 0x00, 0x20, 0x32, 0x01, 0x4f, 0x2a, 0x40 }, 6, 0x10, 6 },     // another parameter's value
        { { 0x00, 0x20, 0x32, 0x01, 0x4f, 0x2a, 0x40 }, 6, -1, 6 },       // a value no request awaits
        { { 0x00, 0x20, 0x32, 0x01, 0x4f, 0x2b, 0x05 }, 5, 0x2b, 4 },     // unknown parameter, when asked for
        { { 0x00, 0x20, 0x32, 0x01, 0x4f, 0x74, 0x00 }, 6, mode, 4 },     // bootloader status
        { { 0x00, 0x20, 0x32, 0x01, 0x4f, 0x74, 0x00 }, 6, 0x10, 6 },
        { { 0x00, 0x20, 0x32, 0x01, 0x4f, 0x74, 0x01 }, 8, -1, 7 },
        { { 0x00, 0x20, 0x32, 0x01, 0x4f, 0x68, 0x00 }, 12, -1, 10 },     // above 0x67: acknowledgement
        { { 0x00, 0x20, 0x32, 0x01, 0x4f, 0x01, 0x00 }, 11, -1, 10 },
        { { 0x00, 0x20, 0x32, 0x01, 0x4f, 0x01, 0x00 }, 6, 0x01, 6 },     // an acknowledgement releases no sync
        { { 0x00, 0x20, 0x32, 0x01, 0x4f, 0x10 }, 6, 0x10, 6 },           // command only: no answer
        { { 0x00, 0x20, 0x32, 0x01, 0x4f, 0x10, 1, 2, 3, 4, 5, 6 }, 6, 0x10, 6 }, // 12 bytes: no answer
        { { 0x00, 0x20, 0x32, 0x7f, 0x47, 0x10, 0x05 }, 6, 0x10, 6 },     // another family's tag
        { { 0x00, 0x20, 0x32, 0x01, 0x4f }, 6, 0x10, 6 },                 // too short
        { { 0x00, 0x20, 0x32 }, 6, 0x10, 6 },
    };

    for (const auto& row : rows)
    {
        tarvik.setStatus (row.before);
        // Starts a new wait for each row, which also clears the answered mark a former row may
        // have left.
        imp->getAwaitedAnswer().expect (row.awaited);
        // The temporary vector lives until the end of the statement, and createSysExMessage()
        // copies its bytes, so m does not refer to freed memory.
        juce::MidiMessage m = juce::MidiMessage::createSysExMessage (std::vector<juce::uint8> (row.reply.begin(), row.reply.end()).data(), (int) row.reply.size());
        deliver (tarvik, { m });
        EXPECT_EQ (tarvik.getStatus(), row.after) << juce::String::toHexString (row.reply.data(), (int) row.reply.size()).toStdString();
        // In this table a status of 4 is reached only through an answered request, so the after
        // column also predicts this flag.
        EXPECT_EQ (imp->getAwaitedAnswer().wasAnswered(), row.after == 4);
    }

    // A second answer to a request already answered releases nothing.
    imp->getAwaitedAnswer().expect (0x2a);
    tarvik.setStatus (6);
    deliver (tarvik, { sysEx ({ 0x00, 0x20, 0x32, 0x01, 0x4f, 0x2a, 0x40 }) });
    // Puts the status back to 6 without a new expect(). The request counts as answered already, so
    // the identical reply that follows must leave 6 in place.
    tarvik.setStatus (6);
    deliver (tarvik, { sysEx ({ 0x00, 0x20, 0x32, 0x01, 0x4f, 0x2a, 0x40 }) });
    EXPECT_EQ (tarvik.getStatus(), 6);

    EXPECT_EQ (env.versions.size(), 1u);
    EXPECT_EQ (imp->settings->values[0x2a], 0x40);
    imp->settings->values[0x10] = 200;
    // 200 was written straight into the page and does not fit in a 7-bit reply, so getting it back
    // shows that the value is read from the page.
    EXPECT_EQ ((int) tarvik.getParameterValue (0, 0x10), 200);
    EXPECT_TRUE (tarvik.getParameterValue (1, 0x10).isVoid());
    // A value reaches the page whether or not a request awaits it: all three table rows with 2A
    // count here, although two of them left the status at 6.
    ASSERT_EQ (imp->settings->updates.size(), 6u);    // 2A (five times) and 2B; never the acknowledgements
    EXPECT_EQ (imp->settings->updates[0].notification, juce::sendNotification);
    // Index 3 follows the three 2A rows; the two 2A replies sent after the table come last.
    EXPECT_EQ (imp->settings->updates[3].command, 0x2b);

    // Zorvin: 0x68 is a parameter, favourites go to the favourites page, the tempo is 16 bits.
    auto* zimp = new ImpWithFakePages<ZorvinDeviceImpV010000> (&env, "Zorvin-");
    ZorvinDevice zorvin ((std::unique_ptr<VersionedDeviceImp> (zimp)));
    zorvin.getPage (0);
    // Both pages are requested before the replies, because the third reply has to land on the
    // favourites page.
    zorvin.getPage (1);
    zorvin.setStatus (12);
    // The second reply carries 00 01 2C, and its last two bytes give 0x012c = 300. In the third,
    // 7F leads to the favourites, so 0x18 is the command and 0x4a its value. The fourth has no
    // value and must not be taken for a setting 0x7f with value 0x18.
    deliver (zorvin, { sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x46, 0x68, 0x03 }),
                       sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x46, 0x16, 0x00, 0x01, 0x2c }),
                       sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x46, 0x7f, 0x18, 0x4a }),
                       sysEx ({ 0x00, 0x20, 0x32, 0x7f, 0x46, 0x7f, 0x18 }) });
    // The 0x68 reply that would take Tarvik from 12 to 10 leaves Zorvin's status alone.
    EXPECT_EQ (zorvin.getStatus(), 12);
    ASSERT_EQ (zimp->settings->updates.size(), 2u);
    EXPECT_EQ (zimp->settings->updates[0].command, 0x68);
    // Zorvin's page is updated without notification, whereas Tarvik's update was sent with one.
    EXPECT_EQ (zimp->settings->updates[0].notification, juce::dontSendNotification);
    EXPECT_EQ (zimp->settings->updates[1].command, 0x16);
    EXPECT_EQ (zimp->settings->updates[1].value, 300);
    ASSERT_EQ (zimp->favourites->updates.size(), 1u);
    EXPECT_EQ (zimp->favourites->updates[0].command, 0x18);
    EXPECT_EQ (zimp->favourites->updates[0].value, 0x4a);
    EXPECT_EQ ((int) zorvin.getParameterValue (0, 0x16), 300);
}

TEST (VersionedDevice, HalvoAndMerrowReportTheirVersionsFromTheFullReplyOnly)
{
    RecordingAppEnvironment env;
    HalvoDevice halvo (std::make_unique<HalvoDeviceImpV010400> (&env));
    MerrowDevice merrow (std::make_unique<MerrowDeviceImpV010800> (&env));

    // Halvo: the facade and the implementation both report a 14-byte reply.
    deliver (halvo, { sysEx ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x55, 0x00, 0x00, 0x00, 0x02, 0x01, 0x04, 0x00 }) });
    // The same pair is expected twice, so whatever receives these reports has to cope with a
    // repeat. The reply ends in 02 01 04 00, which gives 2 and 0x10400.
    EXPECT_EQ (env.versions, (std::vector<std::pair<int, int>> { { 2, 0x10400 }, { 2, 0x10400 } }));

    // 15 bytes or a wrong eighth byte: not by the facade; the short 12-byte form not at all.
    env.versions.clear();
    deliver (halvo, { sysEx ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x00, 0x00, 0x00, 0x02, 0x01, 0x04, 0x00, 0x00 }),
                      sysEx ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x40, 0x7f, 0x01, 0x00, 0x00, 0x02, 0x01, 0x04, 0x00 }),
                      sysEx ({ 0x00, 0x20, 0x32, 0x00, 0x40, 0x40, 0x7f, 0x00, 0x00, 0x00, 0x02, 0x01 }) });
    EXPECT_EQ (env.versions, (std::vector<std::pair<int, int>> { { 2, 0x10400 } }));

    env.versions.clear();
    deliver (merrow, { sysEx ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x41, 0x7f, 0x00, 0x00, 0x00, 0x03, 0x01, 0x08, 0x01 }) });
    // Merrow's full reply is reported once, unlike Halvo's. Its ending 03 01 08 01 gives 3 and
    // 0x10801.
    EXPECT_EQ (env.versions, (std::vector<std::pair<int, int>> { { 3, 0x10801 } }));

    // Status hand-overs: a settings reply releases a sync waiting for that setting, and no other;
    // Halvo's also acknowledges a block.
    for (auto [device, ackAfter] : { std::make_pair ((Device*) &halvo, 10), std::make_pair ((Device*) &merrow, 12) })
    {
        const int family = device == &halvo ? 0x40 : 0x41;
        // The reference casts throw if a device or implementation is of another type, so the test
        // fails here instead of going on with a bad pointer.
        auto& answers = dynamic_cast<VersionedStandardImp&> (*dynamic_cast<VersionedDevice&> (*device).getImplementation()).getAwaitedAnswer();
        device->setStatus (6);
        // Awaits 0x07 while the reply carries 0x16, so the status has to stay at 6; the next step
        // awaits 0x16 and sends the same reply again.
        answers.expect (0x07);
        deliver (*device, { sysEx ({ 0x00, 0x20, 0x32, 0x00, 0x01, family, 0x7f, 0x16, 0x05 }) });
        EXPECT_EQ (device->getStatus(), 6);
        answers.expect (0x16);
        deliver (*device, { sysEx ({ 0x00, 0x20, 0x32, 0x00, 0x01, family, 0x7f, 0x16, 0x05 }) });
        EXPECT_EQ (device->getStatus(), 4);
        device->setStatus (12);
        deliver (*device, { sysEx ({ 0x00, 0x20, 0x32, 0x00, 0x01, family, 0x7f, 0x16, 0x05 }) });
        // The identical reply counts as a block acknowledgement for Halvo, 12 to 10, but leaves
        // Merrow at 12.
        EXPECT_EQ (device->getStatus(), ackAfter);
        device->setStatus (8);
        deliver (*device, { sysEx ({ 0x00, 0x20, 0x32, 0x00, 0x01, family, 0x7f, 0x74, 0x01 }) });
        EXPECT_EQ (device->getStatus(), 7);
    }

    halvo.requestProductInfo();
    ASSERT_FALSE (env.sent.empty());
    EXPECT_EQ (env.sent.back().description, "Product Info Request");
}

TEST (VersionedDevice, FacadeStatusRules)
{
    RecordingAppEnvironment env;
    TarvikDevice tarvik (std::make_unique<TarvikDeviceImpV010000> (&env));

    tarvik.setStatus (DeviceStatus::DEVICE_BUSY);
    tarvik.setSyncedFromDevice (true);
    // On a busy device this call must neither clear the synced flag nor send anything, so a sync
    // cannot cut into running work.
    tarvik.startSyncFromDevice();
    EXPECT_TRUE (tarvik.isSyncedFromDevice());
    EXPECT_TRUE (env.sent.empty());

    // An argument of 1 leaves the busy status alone, while -1 resets it to DEVICE_INIT.
    tarvik.initialise (1);
    EXPECT_EQ (tarvik.getStatus(), DeviceStatus::DEVICE_BUSY);
    tarvik.initialise (-1);
    EXPECT_EQ (tarvik.getStatus(), DeviceStatus::DEVICE_INIT);

    // The firmware update marks the device ready for the first block before the thread starts;
    // Merrow leaves the status alone.
    tarvik.startFirmwareUpdate (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("none.bin"));
    EXPECT_EQ (tarvik.getStatus(), DeviceStatus::FIRMWARE_UPDATING_READY);
    // Ends the update before the environment is shared with the next device.
    tarvik.stopFirmwareUpdate();

    MerrowDevice merrow (std::make_unique<MerrowDeviceImpV010800> (&env));
    merrow.setStatus (3);
    merrow.startFirmwareUpdate (juce::File());
    EXPECT_EQ (merrow.getStatus(), 3);

    // Nothing is asserted here: the calls only have to return when no work is running. Tarvik's
    // update is stopped for the second time, and Merrow's status showed no sign of a start.
    for (Device* d : { (Device*) &tarvik, (Device*) &merrow })
    {
        d->stopSync();
        d->stopBootloaderRequest();
        d->stopFirmwareUpdate();
    }
}
