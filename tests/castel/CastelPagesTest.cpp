/*
 * Drives the settings page and the name dialog as a user would and checks what ends up in the
 * parameter state, on the controls and in the sent messages. A change on a control goes through
 * the page into the state and out as a block message, while a block from the device goes into the
 * state and onto the control without being sent back. Questions to the user are answered by a
 * scripted dialog layer, so an answer has to be queued before the action that asks.
 */
#include "CastelTestSupport.h"
#include "devices/castel/CastelDeviceMap.h"
#include "devices/castel/CastelDeviceSettings.h"
#include "devices/castel/CastelEditDialog.h"

using namespace Lumenstation;
using namespace CastelTest;

namespace
{
    struct GlobalPageFixture : KeyboardFixture
    {
        GlobalPageFixture()
        {
            device->setStatus (DeviceStatus::DEVICE_READY);
            page = dynamic_cast<CastelDeviceSettings*> (device->getPage (1));
            page->setSize (900, 600);
        }

        juce::ComboBox& combo (const char* name) { return *dynamic_cast<juce::ComboBox*> (page->findControl (indexOf (name))); }
        // Runs the message loop for 20 ms. JUCE's triggerClick() only posts the click, so its
        // effect cannot be checked until the loop has run.
        void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

        CastelDeviceSettings* page = nullptr;
    };
}

TEST_F (GlobalPageFixture, AControlChangeStoresItsValueAndSendsItsBlock)
{
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (device->getPage (1), page);
    // Item indexes count from 0 and channels from 1, so item 15 stores 16, and the incoming value
    // 3 further down selects item 2.
    combo ("UserMidiChannel").setSelectedItemIndex (15, juce::sendNotificationSync);   // "16"
    EXPECT_EQ (value ("UserMidiChannel"), 16);
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (sender.sent[0].description, "");
    // getSysExData() starts after F0, so bytes 0 to 6 are the header, 7 is the command and 8 the
    // block index. The channel is at position 2 of its block, hence byte 10.
    EXPECT_EQ (sender.sent[0].message.getSysExData()[7], 0x42);
    EXPECT_EQ (sender.sent[0].message.getSysExData()[10], 16);

    // A value from the device shows on the control without sending anything.
    receive (fromKeyboard ({ 0x42, 0x00, 0x00, 0x03 }));
    EXPECT_EQ (combo ("UserMidiChannel").getSelectedItemIndex(), 2);
    EXPECT_EQ (sender.sent.size(), 1u);
}

TEST_F (GlobalPageFixture, APresetChangeSendsItsSetAndReadsEverythingAgain)
{
    auto* map = dynamic_cast<CastelDeviceMap*> (device->getPage (0));
    map->setSize (800, 600);
    map->selectControl (22);
    ASSERT_EQ (map->getSelectedControl(), 22);

    combo ("PresetIndex").setSelectedItemIndex (3, juce::sendNotificationSync);   // "M 3"
    EXPECT_EQ (value ("PresetIndex"), 3);
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (sender.sent[0].message.getSysExData()[11], 3);
    EXPECT_EQ (device->getStatus(), DeviceStatus::DEVICE_BUSY);
    EXPECT_EQ (runner.getTitles(), juce::StringArray ("Syncing..."));
    // The sync is about to replace the values the map shows, and the selection made above is gone
    // as soon as it starts.
    EXPECT_EQ (map->getSelectedControl(), -1);
    runner.pollAll();
    EXPECT_EQ (sender.sent.back().description, "Get Knob1Mode");
}

TEST_F (GlobalPageFixture, AnsweringNoToTheUsbHostModeKeepsTheStoredMode)
{
    state().setValue (indexOf ("USBMode"), 1);   // "Device"
    dialogs.addOkCancelAnswer (false);
    combo ("USBMode").setSelectedItemIndex (2, juce::sendNotificationSync);
    pump();
    EXPECT_EQ (value ("USBMode"), 1);
    // The combo box has to go back to item 1 as well. If it stayed on item 2, selecting that item
    // again below would be no change and JUCE would notify nobody.
    EXPECT_EQ (combo ("USBMode").getSelectedItemIndex(), 1);
    EXPECT_TRUE (sender.sent.empty());

    dialogs.addOkCancelAnswer (true);
    combo ("USBMode").setSelectedItemIndex (2, juce::sendNotificationSync);
    pump();
    EXPECT_EQ (value ("USBMode"), 2);
    EXPECT_EQ (sender.sent.size(), 1u);
}

TEST_F (GlobalPageFixture, ModesEnableTheirCurvesAndAResetNamesThePresetThatWasSent)
{
    auto* keyCurve = page->findControl (indexOf ("VelocityKeyBoardCurve"));
    auto* touchDrum = page->findControl (indexOf ("AfterTouchDrum"));
    EXPECT_FALSE (keyCurve->isEnabled());
    EXPECT_FALSE (touchDrum->isEnabled());
    combo ("VelocityMode").setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_TRUE (keyCurve->isEnabled());
    EXPECT_FALSE (touchDrum->isEnabled());

    // This list starts at preset 1 while the PresetIndex list has "M 3" at item 3, so item 2 is
    // sent as 0x03.
    page->getPresetChoice().setSelectedItemIndex (2, juce::dontSendNotification);   // "M 3"
    dialogs.addOkCancelAnswer (true);
    page->getResetButton().triggerClick();
    pump();
    EXPECT_EQ (bytesOf (sender.sent.back().message), bytesOf (fromKeyboard ({ 0x44, 0x03 })));

    page->getPresetChoice().setSelectedItemIndex (10, juce::dontSendNotification);   // changed after sending
    // The last byte is the result, 1 for a failure and 0 for success. The text must name the
    // preset that was sent, although the choice now stands on another item.
    receive (fromKeyboard ({ 0x44, 0x03, 0x01 }));
    const auto boxes = dialogs.getMessageBoxes();
    ASSERT_FALSE (boxes.empty());
    EXPECT_EQ (boxes.back().title, "Device reset Failed");
    EXPECT_EQ (boxes.back().text, "The M 3 preset is reseted");
}

TEST_F (GlobalPageFixture, RowsAreLaidOutOnCardsBelowTheTitle)
{
    page->resized();
    // Four rows; at 900 wide two captioned pairs share a line (width 738 for the controls).
    EXPECT_EQ (page->getPreferredHeight (900), 50 + (3 * 34 + 4) + (3 * 34 + 4) + (2 * 34 + 4) + (34 + 4));
    // The sum above is 50 + 106 + 106 + 72 + 38 = 372 pixels, which leaves the height set by the
    // fixture untouched.
    EXPECT_EQ (page->getHeight(), 600);   // the global page never grows itself
    auto* first = page->findControl (indexOf ("UserMidiChannel"));
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (10 + 12 + 150 + 150, 40 + 2 + 4, 128, 26));
}

TEST (CastelNameOptions, TheDialogChecksCapitalisesAndLimitsTheName)
{
    ScriptedDialogLayer dialogs;
    std::vector<juce::String> accepted;
    Castel::CastelEditNameOptions options (nullptr, "Bass", [&] (const juce::String& n) { accepted.push_back (n); });
    options.resized();
    EXPECT_EQ (options.hint.getBounds(), juce::Rectangle<int> (20, 20, 320, 20));
    EXPECT_EQ (options.editor.getBounds(), juce::Rectangle<int> (20, 50, 320, 30));
    EXPECT_EQ (options.okButton.getBounds(), juce::Rectangle<int> (160, 110, 80, 30));
    EXPECT_EQ (options.cancelButton.getBounds(), juce::Rectangle<int> (260, 110, 80, 30));

    options.editor.setText ("Sub-Bass", false);
    options.okButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (accepted.empty());
    ASSERT_EQ (dialogs.getMessageBoxes().size(), 1u);
    EXPECT_EQ (dialogs.getMessageBoxes()[0].title, "Invalid Characters");
    EXPECT_EQ (dialogs.getMessageBoxes()[0].text, "Only numbers, letters and _ characters are allowed.");
    EXPECT_EQ (options.editor.getText(), "Sub-Bass");

    options.editor.setText ({}, false);
    // Inserted at the caret because JUCE applies a text editor's input restrictions there and not
    // in setText(). The ninth character is cut off; the blank passes the check and the name is
    // handed on in capitals.
    options.editor.insertTextAtCaret ("lead two9");
    EXPECT_EQ (options.editor.getText(), "lead two");
    options.okButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (accepted, std::vector<juce::String> { "LEAD TWO" });
}

TEST_F (GlobalPageFixture, ANameIsStoredAndSentOnceAndNotAgainWhenUnchanged)
{
    page->applyName (indexOf ("Pad2Char1"), "Bass");
    EXPECT_EQ (Castel::nameText (state(), indexOf ("Pad2Char1")), "Bass");
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (sender.sent[0].message.getSysExData()[7], 0x39);
    EXPECT_EQ (sender.sent[0].message.getSysExData()[8], 1);
    page->applyName (indexOf ("Pad2Char1"), "Bass");
    EXPECT_EQ (sender.sent.size(), 1u);
}
