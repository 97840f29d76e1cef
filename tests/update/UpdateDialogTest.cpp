/*
 * Checks the two update dialogs without a service: their texts, the layout they share, and the
 * result a hosting window reports for its buttons and the Escape key. The layout is compared with
 * fixed rectangles at the default size. Results come through the message loop, so they are waited
 * for.
 */
#include "UpdateTestSupport.h"
#include "update/FirmwareUpdateDialog.h"
#include "update/UpdateDialog.h"

using namespace Lumenstation;

TEST (UpdateDialogs, TextsAndLayoutOfTheFamily)
{
    UpdateDialog program ("1.12.0", "Faster sync");
    FirmwareUpdateDialog firmware ("Halvo", "2.1.0", "");

    EXPECT_EQ (program.headingLabel.getText(), "Lumen Station version 1.12.0");
    EXPECT_EQ (program.questionLabel.getText(), "A new version of Lumen Station is available - would you like to download it?");
    EXPECT_EQ (program.acceptButton.getButtonText(), "Choose Location...");
    EXPECT_EQ (firmware.headingLabel.getText(), "Halvo firmware version 2.1.0");
    EXPECT_EQ (firmware.questionLabel.getText(), "A new version of Halvo firmware is available - would you like to download it?");
    EXPECT_EQ (firmware.acceptButton.getButtonText(), "OK");
    EXPECT_EQ (firmware.cancelButton.getButtonText(), "Cancel");
    EXPECT_TRUE (firmware.notesView.isReadOnly() && firmware.notesView.isMultiLine());
    EXPECT_EQ (firmware.notesView.getText(), "");

    for (UpdateDialogBase* d : { (UpdateDialogBase*) &program, (UpdateDialogBase*) &firmware })
    {
        // Expected values at 500 by 280: the heading ends at 74 + 416 = 490, which leaves 10 on
        // the right, and the buttons span 30 to 230 and 270 to 470, so the side margins are equal.
        EXPECT_EQ (d->getBounds(), juce::Rectangle<int> (0, 0, 500, 280));
        EXPECT_EQ (d->headingLabel.getBounds(), juce::Rectangle<int> (74, 10, 416, 25));
        EXPECT_EQ (d->questionLabel.getBounds(), juce::Rectangle<int> (74, 40, 416, 25));
        EXPECT_EQ (d->notesView.getBounds(), juce::Rectangle<int> (10, 84, 480, 116));
        EXPECT_EQ (d->acceptButton.getBounds(), juce::Rectangle<int> (30, 210, 200, 35));
        EXPECT_EQ (d->cancelButton.getBounds(), juce::Rectangle<int> (270, 210, 200, 35));
    }

    // a tiny size clamps every width and height at zero
    program.setSize (30, 30);
    // The notes take 164 less than the dialog's height, 116 of 280; at a height of 30 that would
    // come to -134.
    EXPECT_GE (program.notesView.getHeight(), 0);
    EXPECT_GE (program.acceptButton.getWidth(), 0);

    juce::Image image (juce::Image::ARGB, 500, 280, true);
    juce::Graphics g (image);
    firmware.paintEntireComponent (g, false);
    EXPECT_EQ (image.getPixelAt (40, 40).getARGB(), 0xff505050u) << "the picture corner stays the plain background";
}

TEST (UpdateDialogs, ButtonsEndTheModalStateOfTheirWindow)
{
    UpdateEnvironment::setWindowsOnDesktop (false);

    struct Case { const char* how; int expected; };
    for (const Case c : { Case { "accept", 1 }, Case { "cancel", -1 }, Case { "escape", 0 } })
    {
        // 99 is none of the expected results, so the wait below can tell a callback that hasn't
        // run from Escape's 0.
        int result = 99;
        auto window = UpdateDialog::openWindow ("1.12.0", "notes", [&] (int r) { result = r; });
        ASSERT_EQ (window->getName(), "Download Lumen Station version 1.12.0?");
        auto* dialog = dynamic_cast<UpdateDialogBase*> (window->getContentComponent());
        ASSERT_NE (dialog, nullptr);

        // The key goes in through the Component base, where keyPressed is public.
        if (juce::String (c.how) == "accept")      dialog->acceptButton.triggerClick();
        else if (juce::String (c.how) == "cancel") dialog->cancelButton.triggerClick();
        else                                       EXPECT_TRUE (static_cast<juce::Component*> (window.get())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));

        EXPECT_TRUE (test::pumpUntil ([&] { return result != 99; })) << c.how;
        EXPECT_EQ (result, c.expected) << c.how;
    }

    // without a host window the buttons do nothing
    FirmwareUpdateDialog loose ("Halvo", "2.1.0", "");
    // Passes if the click and its posted messages run through without a window to close.
    loose.acceptButton.triggerClick();
    LumenTest::handOverPostedMessages();
    UpdateEnvironment::setWindowsOnDesktop (true);
}
