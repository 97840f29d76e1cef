/*
 * Runs the Quenta device code against an emulated device and checks reading, writing, retries,
 * refusal of malformed messages and the fixed identity data. Traffic is observed from two sides:
 * the command bytes that reached the emulated device, and the descriptions collected by the owner.
 * Values are compared between the program's state, addressed by catalogue row, and the emulated
 * device, addressed by code, element and flag. Many tests first complete a full sync and then
 * clear the logs or change the emulated device's behaviour, so that what they count belongs to the
 * second pass.
 */
#include "QuentaTestSupport.h"
#include "devices/quenta/QuentaProtocol.h"

using namespace Lumenstation;
using namespace QuentaTest;

namespace
{
    /** The commands the program sent to the emulated device, in order. */
    std::vector<int> commandsSent (const EmulatedQuenta& e)
    {
        std::vector<int> commands;
        // The data excludes the leading F0, so bytes 0 to 4 are the header 00 20 32 7F 64 and byte
        // 5 is the command. The size check keeps shorter messages from being read past their end.
        for (auto& m : e.getReceivedMessages())
            if (m.isSysEx() && m.getSysExDataSize() > 5)
                commands.push_back (m.getSysExData()[5]);
        return commands;
    }

    /** The descriptions of the messages sent while the condition ran, as the MIDI monitor shows them. */
    int countOf (const juce::StringArray& a, const juce::String& s)
    {
        // Counts whole, case-sensitive matches, so "Get LedLuminosity" is not counted for "Set
        // LedLuminosity".
        int n = 0;
        for (auto& x : a)
            n += x == s ? 1 : 0;
        return n;
    }

    /** The value the emulated device holds for a catalogue row. */
    int deviceValue (const EmulatedQuenta& e, Quenta::Parameter row)
    {
        // The catalogue translates between the two address forms: row 5, for instance, is code
        // 0x40 on the device.
        const auto& info = quentaParameterTable()[(size_t) row];
        return e.getParameter (info.code, info.elementIndex, info.flag);
    }
}

TEST_F (QuentaOnTheDeviceManager, IsRecognisedAndReadsTheDeviceInListOrder)
{
    ASSERT_NE (device, nullptr);
    // Values are placed before the connection so that the first sync has to fetch them. Element
    // indices count from zero, so 2 is Track3, and 255 fills the places a code does not use.
    emulated.setParameter (0x40, 255, 255, 7);     // LedLuminosity
    emulated.setParameter (0x2c, 2, 0, 55);        // Track3CtrlAlphaValue
    emulated.setParameter (0x2d, 3, 1, 126);       // Track4CtrlBeta
    emulated.setParameter (0x23, 255, 255, 127);   // Scale USER

    ASSERT_TRUE (connectAndSync());
    EXPECT_EQ (device->getBootloaderState(), 2);
    EXPECT_EQ (manager->getCurrentDevice()->firmwareVersion, 0x010000);

    // Product info, the status check, then one get per row of the full list.
    auto sent = commandsSent (emulated);
    // Protects the indexing below: two leading commands plus 37 parameters, the same number the
    // write test counts.
    ASSERT_GE (sent.size(), 39u);
    EXPECT_EQ (sent[0], 0x00);
    EXPECT_EQ (sent[1], 0x74);
    const auto& list = Quenta::fullSyncList();
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ (sent[2 + i], quentaParameterTable()[(size_t) list[i]].code) << i;

    const auto descriptions = owner.descriptions();
    EXPECT_TRUE (descriptions.contains ("Product Info Request"));
    EXPECT_TRUE (descriptions.contains ("Get LedLuminosity"));
    EXPECT_TRUE (descriptions.contains ("Get Track4CtrlBeta"));

    // Walks the rows themselves rather than the sync list, so a row the list omits is still
    // compared with the device.
    for (Quenta::Parameter row = 0; row < Quenta::firstElementSetting; ++row)
        EXPECT_EQ (imp().getState().getValue (row), deviceValue (emulated, row)) << quentaParameterTable()[(size_t) row].name;
    // The same setting looked up by its device code instead of its row.
    EXPECT_EQ (device->getParameterValue (0, 0x40), juce::var (7));
}

TEST_F (QuentaOnTheDeviceManager, AnotherFirmwareReplacesTheImplementation)
{
    ASSERT_TRUE (connectAndSync());
    auto* first = device->getImplementation();
    // Asking for a page beforehand makes the later replacement happen while a page is already in
    // use.
    auto* page = device->getPage (1);
    ASSERT_NE (page, nullptr);

    // The same firmware again keeps everything.
    device->setFirmwareVersion (0x010000);
    EXPECT_EQ (device->getImplementation(), first);

    // An answer with another version, as the device sends it, brings a fresh implementation.
    imp().getState().setValue (Quenta::ledLuminosity, 3);
    emulated.setVersions (1, 0x010100);
    // The status goes back to waiting before the request, so that the answer is taken as a version
    // report; pump() has to run before the result is checked.
    device->setStatus (DeviceStatus::WAITING_FIRMWARE_VERSION);
    device->requestProductInfo();
    pump();
    // The old pointer is compared but not dereferenced, since its object may no longer exist.
    EXPECT_NE (device->getImplementation(), first);
    // imp() now refers to the new implementation. The 3 written above belonged to the old state,
    // so reading 15 shows that nothing was carried over.
    EXPECT_EQ (imp().getState().getValue (Quenta::ledLuminosity), 15);
    EXPECT_NE (device->getPage (1), nullptr);
}

TEST_F (QuentaOnTheDeviceManager, DeviceInItsBootloaderStopsTheRead)
{
    // A normal sync reports state 2; here the device answers 1.
    emulated.setBootloaderStatusAnswer (1);
    ASSERT_TRUE (runUntil ([this] { return status() == DeviceStatus::DEVICE_IN_BOOTLOADER_MODE; }));
    EXPECT_FALSE (device->isSyncedFromDevice());
    EXPECT_EQ (device->getBootloaderState(), 1);
    // Product info and the status check are the only commands allowed here, so no parameter was
    // requested from a device in its bootloader.
    for (auto c : commandsSent (emulated))
        EXPECT_TRUE (c == 0x00 || c == 0x74) << c;
}

TEST_F (QuentaOnTheDeviceManager, SilentDeviceGetsThreeStatusRequestsThenIsNotResponding)
{
    ASSERT_TRUE (connectAndSync());
    // Silenced after a complete sync, so that the failure arises in a running session and has to
    // clear the synced flag set earlier.
    emulated.setSilent (true);
    owner.clear();

    device->startSyncFromDevice();
    ASSERT_EQ (status(), DeviceStatus::DEVICE_BUSY);

    std::vector<int> requestTicks;
    for (int stepNo = 1; stepNo <= 20; ++stepNo)
    {
        // Taken afresh on every tick, so a request sent by startSyncFromDevice itself is not
        // recorded as a repeat.
        const auto before = countOf (owner.descriptions(), "BootLoader Status");
        poll();
        if (countOf (owner.descriptions(), "BootLoader Status") > before)
            requestTicks.push_back (stepNo);
        // The device has to remain busy through tick 19 and give up exactly on tick 20, five ticks
        // after the last request at 15.
        if (stepNo < 20)
        {
            EXPECT_EQ (status(), DeviceStatus::DEVICE_BUSY) << stepNo;
        }
    }

    EXPECT_EQ (requestTicks, (std::vector<int> { 5, 10, 15 }));
    EXPECT_EQ (status(), DeviceStatus::DEVICE_NOT_RESPONDING);
    EXPECT_FALSE (device->isSyncedFromDevice());
    // The pass itself must have ended too; otherwise a later one could not start.
    EXPECT_FALSE (imp().getSync()->isRunning());
}

TEST_F (QuentaOnTheDeviceManager, UnansweredRowIsResentThriceThenSkipped)
{
    ASSERT_TRUE (connectAndSync());
    emulated.setUnansweredCode (0x40);   // LedLuminosity
    owner.clear();

    device->startSyncFromDevice();
    ASSERT_TRUE (runUntil ([this] { return status() == DeviceStatus::DEVICE_READY; }, 4));

    const auto d = owner.descriptions();
    const int get = d.indexOf ("Get LedLuminosity");
    ASSERT_GE (get, 0);
    // Three resends must follow the get directly, and the next row's get comes right after them.
    // An index past the end of a StringArray yields an empty string, so a short log fails the
    // comparison instead of crashing.
    EXPECT_EQ (d[get + 1], "Resend Request");
    EXPECT_EQ (d[get + 2], "Resend Request");
    EXPECT_EQ (d[get + 3], "Resend Request");
    EXPECT_EQ (d[get + 4], "Get ControllerOutPort");
    EXPECT_TRUE (device->isSyncedFromDevice());
    // One skipped row is tolerated: the pass still counts as synced and the gap shows only in this
    // number.
    EXPECT_EQ (imp().getSync()->getNumSkipped(), 1);
}

TEST_F (QuentaOnTheDeviceManager, PassWhoseParametersNeverAnswerIsAFailure)
{
    ASSERT_TRUE (connectAndSync());
    // Silences the parameter codes but not product info or the status check, so the pass gets
    // beyond its start and fails for lack of any parameter answer.
    for (int code = 0x17; code <= 0x40; ++code)
        emulated.setUnansweredCode ((juce::uint8) code);

    device->startSyncFromDevice();
    // Waits for the pass to stop rather than for a status, and with a larger limit than the other
    // tests, because every row goes through its resends.
    ASSERT_TRUE (runUntil ([this] { return ! imp().getSync()->isRunning(); }, 15));
    EXPECT_EQ (status(), DeviceStatus::DEVICE_NOT_RESPONDING);
    EXPECT_FALSE (device->isSyncedFromDevice());
}

TEST_F (QuentaOnTheDeviceManager, WriteSendsTheListAndTheDeviceHoldsTheState)
{
    ASSERT_TRUE (connectAndSync());
    auto& state = imp().getState();
    state.setValue (5, 9);        // LedLuminosity
    // Row 20 at 0 means that row 21 supplies the value, so the device ends up with 64 at code
    // 0x2c, element 0, flag 0.
    state.setValue (20, 0);       // Track1CtrlAlpha "CC": travels as its value row
    state.setValue (21, 64);
    state.setValue (22, 125);     // Track1CtrlBeta
    state.setValue (11, 127);     // Scale USER
    // Gets and sets use the same command codes, so the gets of the first sync would be counted as
    // sets if the log were kept.
    emulated.clearMessageLog();
    owner.clear();

    device->startSendToDevice();
    ASSERT_TRUE (runUntil ([this] { return device->isSentToDevice() && status() == DeviceStatus::DEVICE_READY; }, 4));

    EXPECT_EQ (countOf (owner.descriptions(), "Set LedLuminosity"), 1);
    EXPECT_EQ (countOf (owner.descriptions(), "Set Track1CtrlAlpha"), 1);
    int sets = 0;
    for (auto c : commandsSent (emulated))
        sets += (c >= 0x17 && c <= 0x40) ? 1 : 0;
    // The range from 0x17 to 0x40 leaves out the status check at 0x74, so this is the number of
    // parameters sent.
    EXPECT_EQ (sets, 37);

    EXPECT_EQ (emulated.getParameter (0x40), 9);
    EXPECT_EQ (emulated.getParameter (0x2c, 0, 0), 64);
    // Row 22 holds 125 and went out under code 0x2d, so the 0x2c entry for the same control keeps
    // its old 124.
    EXPECT_EQ (emulated.getParameter (0x2c, 0, 1), 124);   // the number row was not sent
    EXPECT_EQ (emulated.getParameter (0x2d, 0, 1), 125);
    EXPECT_EQ (emulated.getParameter (0x23), 127);
}

TEST_F (QuentaOnTheDeviceManager, GroupReadTakesTheElementSettingsSilently)
{
    ASSERT_TRUE (connectAndSync());
    emulated.setParameter (0x33, 3, 255, 100);      // Btn4Param, 16-bit
    emulated.setParameter (0x37, 15, 255, 127);     // Btn16Option
    emulated.setParameter (0x32, 0, 255, 9);        // Btn1Channel

    // Covers rows 45 to 172, the range compared at the end.
    EXPECT_TRUE (imp().readRange (45, 128));
    // Row 173 is where the next group would begin (45 + 128). Both this read and the full sync
    // below are refused while the first is running, and neither may disturb it.
    EXPECT_FALSE (imp().readRange (173, 128));     // one pass at a time
    EXPECT_FALSE (device->getImplementation()->getSync()->start (false, "Syncing..."));
    ASSERT_TRUE (runUntil ([this] { return ! imp().getSync()->isRunning(); }, 10));

    EXPECT_EQ (status(), DeviceStatus::DEVICE_READY);
    for (Quenta::Parameter row = 45; row < 173; ++row)
        EXPECT_EQ (imp().getState().getValue (row), deviceValue (emulated, row)) << quentaParameterTable()[(size_t) row].name;
}

TEST_F (QuentaOnTheDeviceManager, ShortAndForeignMessagesChangeNothing)
{
    ASSERT_TRUE (connectAndSync());
    // In this status a complete product info would be acted upon, so an unchanged status shows
    // that the truncated one was rejected.
    device->setStatus (DeviceStatus::WAITING_FIRMWARE_VERSION);

    const Bytes bodies[] {
        { 0x00, 0x20, 0x32, 0x7f, 0x64, 0x00, 0x00, 0x00 },        // product info cut short
        { 0x00, 0x20, 0x32, 0x7f, 0x64, 0x40 },                    // no payload
        { 0x00, 0x20, 0x32, 0x7f, 0x63, 0x40, 0x01 },              // another family
        { 0x00, 0x20, 0x32, 0x7f, 0x64, 0x33, 0x01 },              // 16-bit value missing
    };
    auto* before = device->getImplementation();
    for (auto& b : bodies)
        emulated.sendToProgram (EmulatedDevice::makeSysEx (b));
    pump();

    EXPECT_EQ (device->getImplementation(), before);
    EXPECT_EQ (status(), DeviceStatus::WAITING_FIRMWARE_VERSION);
    // The message of the other family carries the LED code with value 1; had it been accepted,
    // this would no longer be 15.
    EXPECT_EQ (imp().getState().getValue (Quenta::ledLuminosity), 15);
}

TEST (QuentaDevice, Identity)
{
    // Declared before the device, whose implementation is built with it, so that it is destroyed
    // last.
    AppEnvironment sender;
    QuentaDevice device (std::make_unique<QuentaDeviceImpl> (sender));
    EXPECT_EQ (device.getModelName(), "Dalvester Quenta");
    EXPECT_EQ (device.getProductName(), "Quenta");
    EXPECT_EQ (device.getMidiInputName(), "Dalvester Quenta");
    EXPECT_EQ (device.getMidiOutputIdentifier(), "pid_12cf");
    EXPECT_EQ (device.getProjectFileExtension(), ".quenta");
    EXPECT_EQ (device.getFirmwareFileFilter(), "*.bin");
    EXPECT_EQ (device.getNumPages(), 3);
    EXPECT_EQ (device.getPageName (0), "Trellon");
    EXPECT_EQ (device.getPageName (1), "Controller");
    EXPECT_EQ (device.getPageName (2), "Device Settings");
    EXPECT_EQ (device.getPage (3), nullptr);
    EXPECT_EQ (device.getImplementationVersion(), 0x10000);
    EXPECT_TRUE (device.isSupportedFirmwareVersion (0x10000));
    // Support is an exact match here: even the next higher version is refused.
    EXPECT_FALSE (device.isSupportedFirmwareVersion (0x10001));
    EXPECT_EQ (hex (device.createCommand72Message()), "F00020327F647200F7");

    juce::ValueTree project ("root");
    device.initDefaultProject (project);
    EXPECT_EQ (project["slot-0"].toString(), "Working Project");
    EXPECT_EQ ((int) project["slots"], 1);

    for (int kind : { 0, 2 })
    {
        int size = 0;
        const auto* png = device.getPicture (kind, size);
        ASSERT_NE (png, nullptr);
        // An image that cannot be decoded has width 0, so this proves more than a non-null pointer
        // does.
        EXPECT_NE (juce::ImageFileFormat::loadFrom (png, (size_t) size).getWidth(), 0);
    }
    // Starts at -1 so that the 0 below must have been written by getPicture, even though it
    // returned null.
    int size = -1;
    EXPECT_EQ (device.getPicture (1, size), nullptr);
    EXPECT_EQ (size, 0);
}
