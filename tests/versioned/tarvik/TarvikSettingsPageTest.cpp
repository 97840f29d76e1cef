/*
 * Checks the Tarvik settings page from the widget side and from the device side, against one table
 * of 27 controls. In most tests a slider is moved or a value is pushed in, and the recorded SysEx
 * bytes, the parameter values and the value tree are compared. A page has to be filled with
 * setDefaults before slider changes are sent, so the fixture tests that expect messages call it
 * first. Messages that follow a tree load appear once pump has run. One test puts the page behind
 * a real TarvikDevice instead of the fixture.
 */
#include "../pages/PageTestSupport.h"
#include "devices/core/DeviceStatus.h"
#include "devices/versioned/tarvik/TarvikDeviceSettingsV010000.h"
#include "devices/versioned/core/TarvikDevice.h"
#include "devices/versioned/core/TarvikDeviceImpV010000.h"

using namespace Lumenstation;
using pagetest::hex;

namespace
{

// One panel control as the page must build it. The digits in key count in decimal while command is
// written in hex, so they agree up to 0x19 and then part: 0x1A is stored under tarvik-0020. In
// numbers, key is command minus 6, as with 0x2A = 42, stored under 0036.
struct Row
{
    const char* name;
    const char* label;
    int command;
    const char* key;
    // Goes to the sender along with the message: row name and control name joined without an
    // underscore, as in upfadersUP_1.
    const char* description;
    bool rotary;
};

// The 27 controls in panel order.
const Row rows[] = {
    { "mp_encoders_top_row_TE_1", "1", 0x10, "tarvik-0010", "top_rowTE_1", true },
    { "mp_encoders_top_row_TE_2", "2", 0x11, "tarvik-0011", "top_rowTE_2", true },
    { "mp_encoders_top_row_TE_3", "3", 0x12, "tarvik-0012", "top_rowTE_3", true },
    { "mp_encoders_top_row_TE_4", "4", 0x13, "tarvik-0013", "top_rowTE_4", true },
    { "mp_encoders_top_row_TE_5", "5", 0x14, "tarvik-0014", "top_rowTE_5", true },
    { "mp_encoders_top_row_TE_6", "6", 0x15, "tarvik-0015", "top_rowTE_6", true },
    { "mp_encoders_top_row_TE_7", "7", 0x16, "tarvik-0016", "top_rowTE_7", true },
    { "mp_encoders_top_row_TE_8", "8", 0x17, "tarvik-0017", "top_rowTE_8", true },
    { "mp_encoders_left_row_LE_1", "1", 0x18, "tarvik-0018", "left_rowLE_1", true },
    { "mp_encoders_left_row_LE_2", "2", 0x19, "tarvik-0019", "left_rowLE_2", true },
    { "mp_encoders_left_row_LE_3", "3", 0x1A, "tarvik-0020", "left_rowLE_3", true },
    { "mp_encoders_left_row_LE_4", "4", 0x1B, "tarvik-0021", "left_rowLE_4", true },
    { "mp_encoders_left_row_LE_5", "5", 0x1C, "tarvik-0022", "left_rowLE_5", true },
    { "mp_encoders_right_row_RE_1", "6", 0x1D, "tarvik-0023", "right_rowRE_1", true },
    { "mp_encoders_right_row_RE_2", "7", 0x1E, "tarvik-0024", "right_rowRE_2", true },
    { "mp_encoders_right_row_RE_3", "8", 0x1F, "tarvik-0025", "right_rowRE_3", true },
    { "mp_encoders_right_row_RE_4", "9", 0x20, "tarvik-0026", "right_rowRE_4", true },
    { "mp_encoders_right_row_RE_5", "10", 0x21, "tarvik-0027", "right_rowRE_5", true },
    { "up_faders_upfaders_UP_1", "1", 0x22, "tarvik-0028", "upfadersUP_1", false },
    { "up_faders_upfaders_UP_2", "2", 0x23, "tarvik-0029", "upfadersUP_2", false },
    { "up_faders_upfaders_UP_3", "3", 0x24, "tarvik-0030", "upfadersUP_3", false },
    { "up_faders_upfaders_UP_4", "4", 0x25, "tarvik-0031", "upfadersUP_4", false },
    { "up_faders_upfaders_UP_5", "5", 0x26, "tarvik-0032", "upfadersUP_5", false },
    { "up_faders_upfaders_UP_6", "6", 0x27, "tarvik-0033", "upfadersUP_6", false },
    { "up_faders_upfaders_UP_7", "7", 0x28, "tarvik-0034", "upfadersUP_7", false },
    { "up_faders_upfaders_UP_8", "8", 0x29, "tarvik-0035", "upfadersUP_8", false },
    { "touch_slider_touchSlider_UP_1", "1", 0x2A, "tarvik-0036", "touchSliderUP_1", false },
};

using TarvikPage = pagetest::PageFixture<TarvikDeviceSettingsV010000>;

} // namespace

TEST_F (TarvikPage, EveryControlSendsItsSetMessageWithItsDescription)
{
    // Filling the page makes it ready to send but must itself send nothing, or the device would be
    // overwritten with zeros.
    page.setDefaults();
    ASSERT_TRUE (sender.sent.empty());

    // Steps by 5 and wraps to the 7-bit range: 74, 79, up to 124, then 129 % 128 = 1. None of the
    // 27 values is 0, where the sliders stand after setDefaults, so each setValue is a real change
    // and triggers a message.
    int value = 74;
    for (const auto& row : rows)
    {
        auto& s = slider (row.name);
        EXPECT_EQ (s.getSliderStyle(), row.rotary ? juce::Slider::Rotary : juce::Slider::LinearVertical) << row.name;
        EXPECT_EQ (s.getMaximum(), 127.0);
        EXPECT_EQ (s.getTextBoxWidth(), 60);
        auto* label = dynamic_cast<juce::Label*> (page.getPanel().findChild (juce::String (row.name) + "Label"));
        ASSERT_NE (label, nullptr) << row.name;
        EXPECT_EQ (label->getText(), row.label);
        EXPECT_EQ (label->getAttachedComponent(), &s);

        sender.sent.clear();
        s.setValue (value, juce::sendNotificationSync);
        ASSERT_EQ (sender.sent.size(), 1u) << row.name;
        // The five bytes after F0 are the same for each control; command and value follow as one
        // byte each.
        EXPECT_EQ (sender.sent[0].bytes, (std::vector<int> { 0xF0, 0x00, 0x20, 0x32, 0x01, 0x4F, row.command, value, 0xF7 }))
            << row.name << ": " << hex (sender.sent[0].bytes);
        EXPECT_EQ (sender.sent[0].description, row.description);
        EXPECT_EQ (page.getParameterValue (row.command), value);

        juce::ValueTree tree ("root");
        page.getValueTree (tree, false);
        EXPECT_EQ ((double) tree[row.key], (double) value) << row.key;
        value = (value + 5) % 128;
    }

    // The example of the command set: fader 1 to 74.
    sender.sent.clear();
    // The loop left this fader at (74 + 18 * 5) % 128 = 36, so 74 is a change and gets sent, as
    // 0x4A.
    slider ("up_faders_upfaders_UP_1").setValue (74, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (hex (sender.sent[0].bytes), "F0 00 20 32 01 4F 22 4A F7");
    EXPECT_EQ (sender.sent[0].description, "upfadersUP_1");

    // While a sync runs a slider change is still sent.
    device.setStatus (DeviceStatus::DEVICE_BUSY);
    slider ("mp_encoders_top_row_TE_3").setValue (64, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 2u);
    EXPECT_EQ (hex (sender.sent[1].bytes), "F0 00 20 32 01 4F 12 40 F7");
    // 0x0F and 0x2B lie just outside the range 0x10 to 0x2A; a command without a control reads as
    // 0.
    EXPECT_EQ (page.getParameterValue (0x0F), 0);
    EXPECT_EQ (page.getParameterValue (0x2B), 0);
}

// Values from the device go through updateParameter. They must move the slider without a send,
// even when called with sendNotification, or the device would get its own values back.
TEST_F (TarvikPage, DeviceValuesMoveTheControlsWithoutSending)
{
    page.setDefaults();

    page.updateParameter (0x2A, 0x40, juce::sendNotification);
    page.updateParameter (0x1A, 7, juce::sendNotification);
    // 200 is above the slider's maximum and ends as 127. The command after it, 0x2B, belongs to no
    // control and is ignored.
    page.updateParameter (0x10, 200, juce::sendNotification);
    page.updateParameter (0x2B, 99, juce::sendNotification);
    // Runs posted work first, so that a message sent late would be caught by the empty check too.
    pagetest::pump();

    EXPECT_EQ (slider ("touch_slider_touchSlider_UP_1").getValue(), 64.0);
    EXPECT_EQ (slider ("mp_encoders_left_row_LE_3").getValue(), 7.0);
    EXPECT_EQ (slider ("mp_encoders_top_row_TE_1").getValue(), 127.0);
    EXPECT_TRUE (sender.sent.empty());

    juce::ValueTree tree ("root");
    page.getValueTree (tree, false);
    EXPECT_EQ ((double) tree["tarvik-0020"], 7.0);
    EXPECT_EQ ((double) tree["tarvik-0036"], 64.0);
}

TEST_F (TarvikPage, DefaultsRestoreWithoutOverwritingTheDevice)
{
    // The device's values were synced in; then the device reconnects and the defaults are restored.
    page.setDefaults();
    for (auto command : { 0x10, 0x1A, 0x2A })
        page.updateParameter (command, 33, juce::dontSendNotification);

    // Three sliders drop from 33 to 0 here, a real change that must still stay unsent.
    page.setDefaults();
    EXPECT_TRUE (sender.sent.empty());
    for (const auto& row : rows)
        EXPECT_EQ (slider (row.name).getValue(), 0.0) << row.name;

    juce::ValueTree defaults ("root");
    page.getValueTree (defaults, true);
    ASSERT_EQ (defaults.getNumProperties(), 27);
    for (int i = 0; i < 27; ++i)
    {
        EXPECT_EQ (defaults.getPropertyName (i).toString(), rows[i].key);
        EXPECT_TRUE (defaults[rows[i].key].isInt());
        EXPECT_EQ ((int) defaults[rows[i].key], 0);
    }
}

// Without setDefaults the page is not ready, and a slider change on it is dropped.
TEST_F (TarvikPage, FreshPageSendsNothingBeforeItIsFilled)
{
    slider ("mp_encoders_top_row_TE_1").setValue (10, juce::sendNotificationSync);
    EXPECT_FALSE (page.isReady());
    EXPECT_TRUE (sender.sent.empty());
}

// Loading a tree sends just the values that differ from those shown, in control order. Two of the
// 27 differ here: 0x10 goes from 0 to 5 and 0x1A from 0 to 9, while 0x11 is 20 on both sides.
TEST_F (TarvikPage, LoadedValuesThatDifferAreSentOnceAfterTheLoad)
{
    page.setDefaults();
    page.updateParameter (0x11, 20, juce::dontSendNotification);

    juce::ValueTree tree ("root");
    page.getValueTree (tree, false);
    tree.setProperty ("tarvik-0010", 5.0, nullptr);   // differs
    tree.setProperty ("tarvik-0011", 20.0, nullptr);  // the same as shown
    tree.setProperty ("tarvik-0020", 9.0, nullptr);   // LE_3, command 0x1A
    tree.removeProperty ("tarvik-0036", nullptr);     // missing: 0, as already shown

    page.setFromValueTree (tree, juce::sendNotification);
    EXPECT_TRUE (sender.sent.empty());
    pagetest::pump();

    ASSERT_EQ (sender.sent.size(), 2u);
    EXPECT_EQ (hex (sender.sent[0].bytes), "F0 00 20 32 01 4F 10 05 F7");
    EXPECT_EQ (hex (sender.sent[1].bytes), "F0 00 20 32 01 4F 1A 09 F7");
    EXPECT_EQ (sender.sent[1].description, "left_rowLE_3");
}

TEST_F (TarvikPage, PanelLayoutFollowsTheWidth)
{
    // Before its first layout a panel reports a content height of 0 and a required size of 200 by
    // 200.
    TarvikDevSetV010000Types::TarvikDevSetV010000Panel unlaid (nullptr);
    EXPECT_EQ (unlaid.calculateSize(), 0);
    EXPECT_EQ (unlaid.getRequiredWidth(), 200);
    EXPECT_EQ (unlaid.getRequiredHeight(), 200);

    auto& panel = page.getPanel();

    // Heights of the eight bands: title, top, left, right rows, title, faders, title, touch slider.
    struct Case { int width; int required; std::vector<int> bands; };
    // The required height is the sum of the bands plus 8 for each band and 20 more: at 1000 the
    // bands add up to 622, and 622 + 64 + 20 = 706. At 600 and 560 the encoder bands grow from 86
    // to 180 and the fader band from 146 to 300, while the band of the single touch slider stays
    // at 146.
    const Case cases[] = {
        { 1000, 706, { 24, 86, 86, 86, 24, 146, 24, 146 } },
        { 600, 20 + 3 * 32 + 3 * 188 + 308 + 154, { 24, 180, 180, 180, 24, 300, 24, 146 } },
        { 560, 20 + 3 * 32 + 3 * 188 + 308 + 154, { 24, 180, 180, 180, 24, 300, 24, 146 } },
    };
    for (const auto& c : cases)
    {
        for (int pass = 0; pass < 2; ++pass) // the same on every layout
        {
            panel.setSize (c.width, 400);
            EXPECT_EQ (panel.calculateSize(), c.required) << c.width;
            EXPECT_EQ (panel.getRequiredWidth(), c.width - 20);
            const auto& items = panel.getMainBox().items;
            ASSERT_EQ (items.size(), 8);
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ ((int) items[i].currentBounds.getHeight(), c.bands[(size_t) i]) << c.width << " band " << i;
        }
    }

    // Wide enough for every row: the top encoders stand in one line, 90 apart.
    panel.setSize (1000, 706);
    EXPECT_EQ (slider ("mp_encoders_top_row_TE_2").getX() - slider ("mp_encoders_top_row_TE_1").getX(), 90);
    EXPECT_EQ (slider ("mp_encoders_top_row_TE_8").getY(), slider ("mp_encoders_top_row_TE_1").getY());

    // A width of 10 is less than the 20 taken off for the border, so the band width must end at 0
    // and not at -10.
    panel.setSize (10, 100);
    EXPECT_EQ (panel.getMainBox().items[1].currentBounds.getWidth(), 0.0f);
}

TEST_F (TarvikPage, PanelPaintsAlternatingBands)
{
    auto& panel = page.getPanel();
    panel.setSize (1000, 706);
    const auto image = pagetest::paintOf (panel);

    const auto& items = panel.getMainBox().items;
    for (int i = 0; i < items.size(); ++i)
    {
        const auto centre = items[i].currentBounds.getCentre().toInt();
        EXPECT_EQ (image.getPixelAt (centre.x, centre.y).getARGB(), i % 2 == 0 ? 0xff505050u : 0xff716e6eu) << i;
    }
    // The bands run from 10 to 990 and meet without gaps; the border shows the background.
    EXPECT_EQ (image.getPixelAt (500, 5).getARGB(), 0xff605e5fu);
    EXPECT_EQ (image.getPixelAt (5, 300).getARGB(), 0xff605e5fu);
    // At y 46 the second band's colour begins, and y 45 still has the first one's, so no
    // background row lies between them.
    EXPECT_EQ (image.getPixelAt (500, 46).getARGB(), 0xff716e6eu);
    EXPECT_EQ (image.getPixelAt (500, 45).getARGB(), 0xff505050u);
}

TEST_F (TarvikPage, PageShowsThePanelThroughItsViewport)
{
    EXPECT_EQ (page.getWidth(), 600);
    EXPECT_EQ (page.getHeight(), 400);
    auto* viewport = dynamic_cast<finchwork::widgets::PanelViewport*> (page.getChildComponent (0));
    ASSERT_NE (viewport, nullptr);
    EXPECT_EQ (viewport->getViewedComponent(), &page.getPanel());

    // At 600 x 400 the panel takes the visible width and its content height, and scrolls.
    page.setSize (1000, 500);
    // 706 is what the layout test requires at this width. It exceeds the 500 visible, so the panel
    // scrolls, and the width is checked as at least 980 to leave room for a scroll bar.
    EXPECT_EQ (page.getPanel().getHeight(), 706);
    EXPECT_GE (page.getPanel().getWidth(), 980);
}

TEST (TarvikPageOnItsDevice, TheImplementationDrivesThePageWithoutOverwritingTheDevice)
{
    // Declared before the device so that it outlives the implementation, which is given a pointer
    // to it.
    pagetest::RecordingSender sender;
    TarvikDevice tarvik (std::make_unique<TarvikDeviceImpV010000> (&sender));
    auto* page = dynamic_cast<TarvikDeviceSettingsV010000*> (tarvik.getPage (0));
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (tarvik.getPage (0), page);
    auto* touch = page->getPanel().findControl (0x2A)->slider;

    // Connected: defaults, then the device's values arrive through the reply parser.
    tarvik.setStatus (DeviceStatus::DEVICE_READY);
    tarvik.resetToDefaults();
    // The payload without F0 and F7, which createSysExMessage adds: five header bytes, command
    // 0x2A, value 0x40 = 64.
    const juce::uint8 reply[] = { 0x00, 0x20, 0x32, 0x01, 0x4F, 0x2A, 0x40 };
    tarvik.addMidiMessage (juce::MidiMessage::createSysExMessage (reply, (int) sizeof (reply)));
    // Handles the received message now instead of waiting for the message loop.
    tarvik.handleUpdateNowIfNeeded();
    pagetest::pump();
    EXPECT_EQ (touch->getValue(), 64.0);
    EXPECT_EQ ((int) tarvik.getParameterValue (0, 0x2A), 64);

    // Reconnected: the defaults are restored on the page only.
    tarvik.resetToDefaults();
    pagetest::pump();
    EXPECT_EQ (touch->getValue(), 0.0);
    EXPECT_TRUE (sender.sent.empty());

    // A project load sends what it changed once the load has returned; a user change goes at once.
    juce::ValueTree project ("root");
    // The state saved after the reset holds 0 for the touch slider, so 100 (0x64) under key 0036
    // is the one difference and gives one message, for command 0x2A.
    tarvik.saveState (project, false);
    project.setProperty ("tarvik-0036", 100.0, nullptr);
    ASSERT_TRUE (tarvik.loadState (project));
    pagetest::pump();
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (hex (sender.sent[0].bytes), "F0 00 20 32 01 4F 2A 64 F7");

    // No pump comes before the check, because a user's change must be sent within setValue.
    page->getPanel().findControl (0x22)->slider->setValue (74, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 2u);
    EXPECT_EQ (hex (sender.sent[1].bytes), "F0 00 20 32 01 4F 22 4A F7");
    EXPECT_EQ (sender.sent[1].description, "upfadersUP_1");
}

// Text counts as a number in full or not at all: "12abc" is refused rather than read as 12, while
// outer spaces and a plus sign are accepted. Refused text leaves the value at 20.
TEST_F (TarvikPage, TypedTextThatIsNotANumberChangesAndSendsNothing)
{
    page.setDefaults();
    auto& s = slider ("mp_encoders_top_row_TE_1");
    s.setValue (20, juce::sendNotificationSync);
    juce::Label* box = nullptr;
    // A Slider's text box is a Label among its children; setting its text with a notification acts
    // like typed input.
    for (auto* child : s.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);

    struct Case { const char* typed; double shown; size_t sent; };
    const Case cases[] = { { "abc", 20, 0 }, { "", 20, 0 }, { "12abc", 20, 0 }, { "1.2.3", 20, 0 }, { "-", 20, 0 },
                           { " 42 ", 42, 1 }, { "+7", 7, 1 } };
    for (const auto& c : cases)
    {
        // An accepted text has moved the slider, so each case starts from 20 again. This step can
        // send a message itself, hence the clear after it.
        s.setValue (20, juce::sendNotificationSync);
        sender.sent.clear();
        box->setText (c.typed, juce::sendNotificationSync);
        EXPECT_EQ (s.getValue(), c.shown) << c.typed;
        ASSERT_EQ (sender.sent.size(), c.sent) << c.typed;
        if (c.sent > 0)
        {
            EXPECT_EQ (page.getParameterValue (0x10), (int) c.shown) << c.typed;
        }
    }
    EXPECT_EQ (SettingsPanel::valueFromText ("5.5 V", " V", 1.0), 5.5);
}
