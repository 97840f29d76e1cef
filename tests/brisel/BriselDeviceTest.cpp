/*
 * These tests hand MIDI messages to a device and check what its implementation does with them:
 * version answers go to the environment, layout replies move the running transfer on, and answers
 * to a program save raise a message box. Setting a firmware version replaces the implementation
 * together with its pages and its sync. Several tests check that this also works during a dispatch
 * or with a progress window open. A reference to the implementation, a page or the sync must
 * therefore be fetched again after a version change.
 */
#include "BriselTestSupport.h"
#include "devices/brisel/BriselDevice.h"
#include "devices/brisel/BriselDeviceImpl.h"
#include "devices/brisel/BriselProtocol.h"

using namespace Lumenstation;
using namespace BriselTest;

namespace
{
    // The device owns its implementation, which sends through the environment passed in here. The
    // tests declare the sender before the device so that it outlives both.
    std::unique_ptr<BriselDevice> makeBrisel (AppEnvironment& sender)
    {
        return std::make_unique<BriselDevice> (std::make_unique<BriselDeviceImpl> (&sender));
    }

    // Looks the implementation up on each call, so it still gives the current one after a version
    // change. The reference cast throws if the device holds another type.
    BriselDeviceImpl& impOf (BriselDevice& d) { return dynamic_cast<BriselDeviceImpl&> (d.getImplementation()); }

    // Queues all the messages first and then runs the pending update at once on this thread, so
    // one dispatch handles them together and its effects can be checked as soon as this returns.
    void deliver (Device& device, std::initializer_list<juce::MidiMessage> messages)
    {
        for (auto& m : messages)
            device.addMidiMessage (m);
        device.handleUpdateNowIfNeeded();
    }

    // Builds eight data bytes, the last being the command, and appends the payload. The framing F0
    // and F7 are added by JUCE and are not part of the count, so six payload bytes make a 14-byte
    // answer.
    juce::MidiMessage answer (int command, std::initializer_list<int> payload = {}, int seventh = 0x7F)
    {
        std::vector<juce::uint8> b { 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, (juce::uint8) seventh, (juce::uint8) command };
        for (int v : payload)
            b.push_back ((juce::uint8) v);
        return juce::MidiMessage::createSysExMessage (b.data(), (int) b.size());
    }

    // Installs the scripted dialogs for the length of a test. It is declared before the device, so
    // the device is destroyed while the dialogs are still in place.
    struct DialogScope
    {
        DialogScope()  { DialogLayer::set (&dialogs); }
        ~DialogScope() { DialogLayer::set (nullptr); }
        ScriptedDialogLayer dialogs;
    };
}

TEST (BriselDevice, Identity)
{
    Sender sender;
    auto device = makeBrisel (sender);
    auto& d = *device;

    EXPECT_EQ (d.getModelName(), "Brisel");
    EXPECT_EQ (d.getProductName(), "Brisel");
    EXPECT_EQ (d.getProjectFileExtension(), ".brisel");
    EXPECT_EQ (d.getMidiInputName(), "Brisel");
    EXPECT_EQ (d.getMidiOutputName(), "Brisel");
    EXPECT_EQ (d.getMidiInputIdentifier(), "pid_12E0");
    EXPECT_EQ (d.getMidiOutputIdentifier(), "pid_12E0");
    EXPECT_EQ (d.getFirmwareFileFilter(), "*.bin");
    EXPECT_EQ (d.getResponseTimeout(), 5000);
    EXPECT_EQ (d.getPictureMode(), 2);
    // Kinds 0 and 2 have a picture that must decode as an image. For the others both the null
    // pointer and a size that is not positive are checked, since a caller may look at either.
    for (int kind : { 0, 1, 2, 3 })
    {
        int size = -1;
        const char* picture = d.getPicture (kind, size);
        const bool has = kind == 0 || kind == 2;
        EXPECT_EQ (picture != nullptr, has) << kind;
        EXPECT_EQ (size > 0, has) << kind;
        if (has)
        {
            EXPECT_TRUE (juce::ImageFileFormat::loadFrom (picture, (size_t) size).isValid()) << kind;
        }
    }
    EXPECT_EQ (d.getImplementationVersion(), -1);
    EXPECT_EQ (impOf (d).getImplementationVersion(), 0x10000);

    EXPECT_EQ (d.getNumPages(), 3);
    const char* names[] { "Custom Mode", "Program Mode", "Light Effects", "NoName" };
    // Index 3 is one past the last page: its name is the fallback \"NoName\" and its page is null.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (d.getPageName (i), names[i]);
    EXPECT_EQ (d.getPage (3), nullptr);
    ASSERT_NE (d.getPage (2), nullptr);
    // Asking twice must return the same component, so a page keeps its state between calls.
    EXPECT_EQ (d.getPage (2), d.getPage (2));

    d.requestProductInfo();
    ASSERT_EQ (sender.getSent().size(), 1u);
    EXPECT_EQ (sender.getSent()[0].description, "Product Info Request");
    EXPECT_EQ (rawOf (sender.getSent()[0].message), rawOf (briselProductInfoRequest()));
}

TEST (BriselDevice, DispatchReportsVersionsOnlyForFourteenByteAnswers)
{
    Sender sender;
    auto device = makeBrisel (sender);

    // Only the first message qualifies. The last three bytes of its payload, 1, 2 and 3, become
    // firmware version 0x010203. The others fail by length, by a different sixth byte, by having
    // no command byte, or by not being SysEx at all.
    deliver (*device, { answer (0x00, { 0, 0, 1, 1, 2, 3 }, 0x12),         // any seventh byte
                        answer (0x00, { 0, 0, 1, 1, 2 }),                 // 13 bytes
                        answer (0x00, { 0, 0, 1, 1, 2, 3, 4 }),           // 15 bytes
                        sysex ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6E, 0x7F, 0x00, 0, 0, 1, 1, 2, 3 }),
                        sysex ({ 0x00, 0x20, 0x32, 0x00, 0x01, 0x6D, 0x7F }),
                        juce::MidiMessage::noteOn (1, 81, (juce::uint8) 100) });

    ASSERT_EQ (sender.versions.size(), 1u);
    EXPECT_EQ (sender.versions[0], std::make_pair (1, 0x010203));
}

TEST (BriselDevice, RepliesInTheLayoutRangeAcknowledgeTheTransfer)
{
    Sender sender;
    auto device = makeBrisel (sender);
    auto& sync = impOf (*device).getCustomSync();
    sync.setShowsWindow (false);

    impOf (*device).startCustomSync (0, 0);
    // A reply counts only while a message is waiting for one, so the first message has to go out
    // before any answer is delivered.
    sync.timerCallback();
    ASSERT_TRUE (sync.isWaitingForReply());

    struct Row { int command; bool acknowledges; };
    // The range runs from 0x10 to 0x20 with both ends included. The commands outside it come first
    // and must leave the same message waiting. The reply need not repeat the command that was
    // sent: the opening message is 0x17, yet an answer of 0x10 confirms it.
    for (auto row : { Row { 0x0F, false }, Row { 0x21, false }, Row { 0x25, false }, Row { 0x10, true },
                      Row { 0x20, true }, Row { 0x17, true } })
    {
        const int before = sync.getNextIndex();
        deliver (*device, { answer (row.command) });
        EXPECT_EQ (sync.getNextIndex(), before + (row.acknowledges ? 1 : 0)) << std::hex << row.command;
        if (row.acknowledges)
            sync.timerCallback();   // the next message goes out and waits
    }
    sync.stop();
}

TEST (BriselDevice, SaveProgramAnswerShowsItsBoxOnlyWithThePageAndAStatusByte)
{
    DialogScope scope;
    Sender sender;
    auto device = makeBrisel (sender);
    // Runs the message loop briefly before looking, so that a box shown asynchronously has time to
    // appear. Without this, the checks for no box would prove little.
    auto boxes = [&]
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        return scope.dialogs.getMessageBoxes();
    };

    deliver (*device, { answer (0x73, { 1 }) });
    EXPECT_TRUE (boxes().empty());   // no program page yet

    device->getPage (1);
    deliver (*device, { answer (0x73) });
    EXPECT_TRUE (boxes().empty());   // no status byte

    // Only status 1 means success. Both 0 and 2 are reported as failures, so the test is for
    // exactly 1 and not for any nonzero value.
    deliver (*device, { answer (0x73, { 1 }), answer (0x73, { 0 }), answer (0x73, { 2 }) });
    const auto shown = boxes();
    ASSERT_EQ (shown.size(), 3u);
    EXPECT_EQ (shown[0].title, "Save to Device");
    EXPECT_EQ (shown[0].text, "The preset was saved to the device successfully.");
    for (int i : { 1, 2 })
    {
        EXPECT_EQ (shown[(size_t) i].title, "Save Failed");
        EXPECT_EQ (shown[(size_t) i].text, "Failed to save the preset to the device.");
        EXPECT_EQ (shown[(size_t) i].icon, DialogLayer::Icon::warning);
    }
}

TEST (BriselDevice, TheSavingWindowsLateCallbackDoesNothingOnceItsTransferIsGone)
{
    // The framework calls the "Saving..." window back after the window is gone; the dialog layer
    // hands that call to the test, which makes it as late as it likes.
    DialogScope scope;
    auto& dialogs = scope.dialogs;
    Sender sender;
    auto device = makeBrisel (sender);
    auto cancelledBoxes = [&]
    {
        int n = 0;
        for (auto& b : dialogs.getMessageBoxes())
            n += b.title == "Save Cancelled" ? 1 : 0;
        return n;
    };

    auto& sync = impOf (*device).getCustomSync();
    sync.setShowsWindow (true);
    impOf (*device).startCustomSync (0, 0);
    ASSERT_EQ (dialogs.getProgressWindows().size(), 1u);
    EXPECT_EQ (dialogs.getProgressWindows()[0].title, "Saving...");
    EXPECT_EQ (dialogs.getProgressWindows()[0].button, "Cancel");
    EXPECT_TRUE (dialogs.getProgressWindows()[0].open);

    // A transfer cancelled and started again before the first window was called back: the late
    // call leaves the new transfer running.
    sync.cancel();
    EXPECT_FALSE (dialogs.getProgressWindows()[0].open);
    EXPECT_EQ (cancelledBoxes(), 1);
    impOf (*device).startCustomSync (1, 0);
    ASSERT_EQ (dialogs.getProgressWindows().size(), 2u);
    // Makes the late call of the first window, whose transfer is already cancelled. The second
    // transfer must not take it as its own Cancel.
    dialogs.dismissProgressWindow (0);
    EXPECT_TRUE (sync.isRunning());
    EXPECT_EQ (cancelledBoxes(), 1);

    // The open window's own Cancel ends its transfer.
    dialogs.dismissProgressWindow (1);
    EXPECT_FALSE (sync.isRunning());
    EXPECT_FALSE (dialogs.getProgressWindows()[1].open);
    EXPECT_EQ (cancelledBoxes(), 2);

    // A firmware version change replaces the implementation, and with it the page and its sync,
    // while "Saving..." is up: the window's call comes after they are gone.
    impOf (*device).getCustomSync().setShowsWindow (true);
    impOf (*device).startCustomSync (0, 0);
    ASSERT_EQ (dialogs.getProgressWindows().size(), 3u);
    // A safe pointer turns null when its component is deleted, so the test can see that the old
    // page has gone without touching freed memory.
    juce::Component::SafePointer<juce::Component> oldPage (device->getPage (0));
    device->setFirmwareVersion (0x010203);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (oldPage.getComponent(), nullptr);
    EXPECT_FALSE (dialogs.getProgressWindows()[2].open);
    dialogs.dismissProgressWindow (2);
    EXPECT_FALSE (impOf (*device).getCustomSync().isRunning());
    // The count stays at 2: a transfer that ends because its implementation was replaced shows no
    // cancel message, and neither does the late window call.
    EXPECT_EQ (cancelledBoxes(), 2);
}

TEST (BriselDevice, AVersionReportFromInsideTheDispatchReplacesTheImplementationSafely)
{
    // The device manager answers a version report by telling the device its version, from inside
    // the implementation's own message handling.
    struct ReportingSender : Sender
    {
        // Changes the version while the old implementation is still on the call stack, then asks
        // for a page at once. The old objects therefore have to survive until the dispatch
        // returns, while the page handed out must already be the new one's.
        void setDeviceFirmwareVersion (int product, int firmware) override
        {
            Sender::setDeviceFirmwareVersion (product, firmware);
            device->setFirmwareVersion (firmware);
            page = device->getPage (0);
        }
        juce::Component* page = nullptr;
    };

    ReportingSender sender;
    auto brisel = makeBrisel (sender);
    sender.device = brisel.get();

    // Kept only to compare addresses. The object behind it may be gone after the delivery, so it
    // must not be used through this pointer.
    auto* oldImplementation = &brisel->getImplementation();
    juce::Component::SafePointer<juce::Component> oldPage (brisel->getPage (0));
    impOf (*brisel).getCustomSync().setShowsWindow (false);

    // The report and a reply behind it in one hand-over: the reply reaches the new implementation.
    deliver (*brisel, { answer (0x00, { 0, 0, 1, 1, 0, 0 }), answer (0x10) });

    EXPECT_NE (&brisel->getImplementation(), oldImplementation);
    EXPECT_EQ (oldPage.getComponent(), nullptr);          // the old pages went after the dispatch
    EXPECT_EQ (sender.page, brisel->getPage (0));          // the page asked for is the new one's
    ASSERT_EQ (sender.versions.size(), 1u);
}

TEST (BriselDevice, IsRecognisedAndReportsItsVersionsThroughTheDeviceManager)
{
    ManagerWithBrisel fixture;
    Device* device = fixture.connect();
    ASSERT_NE (device, nullptr);

    auto record = fixture.manager->getCurrentDevice();
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->device, device);
    // These versions come from the emulated device's own answer, passed through the manager to the
    // record, and not from a value set by the test.
    EXPECT_EQ (record->firmwareVersion, 0x010203);
    EXPECT_EQ (record->productVersion, 1);

    // The page on show belongs to the implementation that took over after the report.
    ASSERT_NE (device->getPage (0), nullptr);
    EXPECT_EQ (device->getPage (0)->getParentComponent(), fixture.manager.get());
    EXPECT_EQ (fixture.emulated.getNumBadFrames(), 0);
}
