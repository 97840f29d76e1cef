/*
 * Checks the Zorvin favourites page, which has 64 pad controls in four groups of 16 and one
 * selector for the favourite. User changes are made on the widgets and compared with the recorded
 * SysEx messages; device values are pushed in through updateParameter and must not go back out. A
 * counting device shows when the page asks for a sync and holds the busy state, in which combo
 * changes are dropped but slider changes are still sent. The last test uses a real ZorvinDevice to
 * check that replies reach this page and stay out of the settings page and the project file.
 */
#include "../pages/PageTestSupport.h"
#include "devices/core/DeviceStatus.h"
#include "devices/versioned/zorvin/ZorvinDeviceFavsV010000.h"
#include "devices/versioned/core/ZorvinDevice.h"
#include "devices/versioned/core/ZorvinDeviceImpV010000.h"

using namespace Lumenstation;
using pagetest::hex;

namespace
{

/** A device that counts the syncs it is asked to start. */
struct CountingDevice : Device
{
    // Counts the request and goes busy without reading anything. The status stays busy until a
    // test sets it back, so a test can act while a sync seems to run.
    void startSyncFromDevice() override
    {
        ++syncs;
        setStatus (DeviceStatus::DEVICE_BUSY);
    }

    int syncs = 0;
};

// Builds the expected message as text, in the form hex gives for sent bytes, with command and
// value as two upper-case digits: favMessage (0x18, 74) ends in "18 4A F7".
juce::String favMessage (int command, int value)
{
    auto h = [] (int b) { return juce::String::toHexString (b).paddedLeft ('0', 2).toUpperCase(); };
    return "F0 00 20 32 7F 46 7F " + h (command) + " " + h (value) + " F7";
}

using ZorvinFavourites = pagetest::PageFixture<ZorvinDeviceFavsV010000, CountingDevice>;

} // namespace

TEST_F (ZorvinFavourites, EveryPadControlSendsItsMessageFromConstructionOn)
{
    // Nothing else ever fills this page, so it sends from the start.
    EXPECT_TRUE (page.isReady());

    // One group of 16 controls. The command of pad 1 is first and the other pads follow on, so the
    // mode of pad 16 is 0x30 + 15 = 0x3F.
    struct Kind { const char* group; const char* suffix; int first; bool combo; };
    const Kind kinds[] = { { "Note", "_note", 0x00, true }, { "cc", "_cc", 0x10, false },
                           { "pc", "_pc", 0x20, false }, { "pmode", "_mode", 0x30, true } };

    for (int pad = 1; pad <= 16; ++pad)
    {
        // Pads 9 to 16 count from 1 again with the suffix -B, so pad 9 reads PAD1-B.
        const juce::String label = "PAD" + juce::String (pad <= 8 ? pad : pad - 8) + (pad <= 8 ? "-A" : "-B");

        for (const auto& kind : kinds)
        {
            const auto param = "pad" + juce::String (pad) + kind.suffix;
            const auto name = juce::String ("fav_") + kind.group + "_" + param;
            const int command = kind.first + pad - 1;
            EXPECT_EQ (child<juce::Label> (name + "Label").getText(), label) << name;

            // note: item pad + 40 (note pad + 40); knobs: pad * 7; mode: the item other than the shown one
            const int item = kind.first == 0 ? pad + 40 : pad % 2;
            // A note's value is its item index, while a mode's value is the index plus 1, which
            // leaves 0 for no mode. Pad 3 gives note 43, knob value 21 and mode item 1, sent as 2.
            const int expected = ! kind.combo ? pad * 7 : (kind.first == 0 ? item : item + 1);

            // The device's value is shown without being sent back; then the user picks it.
            sender.sent.clear();
            page.updateParameter (command, expected, juce::sendNotificationSync);
            EXPECT_EQ (page.getParameterValue (command), expected) << name;
            EXPECT_TRUE (sender.sent.empty()) << name;

            if (kind.combo)
            {
                auto& box = child<juce::ComboBox> (name);
                EXPECT_EQ (box.getSelectedItemIndex(), item) << name;
                // The update above already made the box show this item, and choosing it again
                // would be no change. Clearing it silently first makes the choice trigger a
                // message.
                box.setSelectedItemIndex (-1, juce::dontSendNotification);
                box.setSelectedItemIndex (item, juce::sendNotificationSync);
            }
            else
            {
                auto& knob = child<juce::Slider> (name);
                knob.setValue (0, juce::dontSendNotification);
                knob.setValue (expected, juce::sendNotificationSync);
            }

            ASSERT_EQ (sender.sent.size(), 1u) << name;
            EXPECT_EQ (hex (sender.sent[0].bytes), favMessage (command, expected)) << name;
            EXPECT_EQ (sender.sent[0].description, juce::String (kind.group) + param);
            EXPECT_EQ (page.getParameterValue (command), expected);
        }
    }
    // The pad controls must not start a sync; that belongs to the favourite selector.
    EXPECT_EQ (device.syncs, 0);

    // The examples: note names, modes, pad 9's numbers; the sliders also go while the device is busy.
    struct Case { int command; juce::String item; double value; const char* bytes; const char* description; };
    // An empty item marks a slider case, which uses value; the other cases find their item by its
    // text. Notes are named from C-2 = 0, so C3 is 60 (0x3C) and G8 is 127.
    const Case cases[] = {
        { 0x00, "C3", 0, "F0 00 20 32 7F 46 7F 00 3C F7", "Notepad1_note" },
        { 0x0F, "G8", 0, "F0 00 20 32 7F 46 7F 0F 7F F7", "Notepad16_note" },
        { 0x02, "C-2", 0, "F0 00 20 32 7F 46 7F 02 00 F7", "Notepad3_note" },
        { 0x3F, " Toggle", 0, "F0 00 20 32 7F 46 7F 3F 02 F7", "pmodepad16_mode" },
        { 0x30, "Gate", 0, "F0 00 20 32 7F 46 7F 30 01 F7", "pmodepad1_mode" },
        { 0x18, {}, 74, "F0 00 20 32 7F 46 7F 18 4A F7", "ccpad9_cc" },
        { 0x28, {}, 5, "F0 00 20 32 7F 46 7F 28 05 F7", "pcpad9_pc" },
        { 0x2F, {}, 127, "F0 00 20 32 7F 46 7F 2F 7F F7", "pcpad16_pc" },
    };
    for (const auto& c : cases)
    {
        sender.sent.clear();
        if (c.item.isNotEmpty())
        {
            auto& box = combo (c.command);
            box.setSelectedItemIndex (-1, juce::dontSendNotification);
            // The text has to match exactly, including the leading space of " Toggle". Without a
            // match nothing is sent and the count below fails.
            for (int i = 0; i < box.getNumItems(); ++i)
                if (box.getItemText (i) == c.item)
                    box.setSelectedItemIndex (i, juce::sendNotificationSync);
        }
        else
        {
            slider (c.command).setValue (0, juce::dontSendNotification);
            slider (c.command).setValue (c.value, juce::sendNotificationSync);
        }
        ASSERT_EQ (sender.sent.size(), 1u) << c.description;
        EXPECT_EQ (hex (sender.sent[0].bytes), c.bytes);
        EXPECT_EQ (sender.sent[0].description, c.description);
    }

    device.setStatus (DeviceStatus::DEVICE_BUSY);
    sender.sent.clear();
    slider (0x18).setValue (64, juce::sendNotificationSync);
    // The note box moves from C3 to its first item, a real change, yet the busy device makes the
    // page drop it. The one message comes from the slider, with 64 as 0x40.
    combo (0x00).setSelectedItemIndex (0, juce::sendNotificationSync);
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (hex (sender.sent[0].bytes), "F0 00 20 32 7F 46 7F 18 40 F7");
}

TEST_F (ZorvinFavourites, ChoosingAFavouriteSendsItThenReadsItBack)
{
    auto& selector = child<juce::ComboBox> ("fav_SelFavourite_fav_select");
    EXPECT_EQ (child<juce::Label> ("fav_SelFavourite_fav_selectLabel").getText(), "Fav Select");

    // The item index is sent, so favourite 3 goes out as 02. The choice also makes the page ask
    // for a sync, which leaves the counting device busy for the next steps.
    selector.setSelectedItemIndex (2, juce::sendNotificationSync);   // "3"
    ASSERT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (hex (sender.sent[0].bytes), "F0 00 20 32 7F 46 7F 5F 02 F7");
    EXPECT_EQ (sender.sent[0].description, "SelFavouritefav_select");
    EXPECT_EQ (device.syncs, 1);

    // While that sync runs, combo changes are dropped.
    selector.setSelectedItemIndex (4, juce::sendNotificationSync);
    combo (0x31).setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (sender.sent.size(), 1u);
    EXPECT_EQ (device.syncs, 1);

    // A note or mode change starts no sync.
    device.setStatus (DeviceStatus::DEVICE_READY);
    combo (0x31).setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (sender.sent.size(), 2u);
    EXPECT_EQ (device.syncs, 1);
}

TEST_F (ZorvinFavourites, DeviceValuesAreShownWithoutBeingSentBack)
{
    // Before the device has answered: C3 everywhere, no mode, sliders at 0.
    EXPECT_EQ (page.getParameterValue (0x00), 60);
    // Follows from the index plus 1 rule: an empty mode box has index -1 and reads as 0.
    EXPECT_EQ (page.getParameterValue (0x30), 0);
    EXPECT_EQ (page.getParameterValue (0x5F), 0);
    // 0x40 lies just past the pad commands and has no control, so it reads as 0.
    EXPECT_EQ (page.getParameterValue (0x40), 0);
    EXPECT_EQ (combo (0x30).getSelectedItemIndex(), -1);

    struct Case { int command; int value; const char* shown; };
    // The order of the cases matters. A value outside a box's list leaves the item set by the case
    // before it, so favourite 8 keeps "8" and the modes 0 and 3 keep Gate and Toggle. A knob given
    // 200 goes to its maximum of 127 instead.
    const Case cases[] = {
        { 0x5F, 2, "3" }, { 0x5F, 7, "8" }, { 0x5F, 8, "8" },       // 8 is no favourite: unchanged
        { 0x00, 60, "C3" }, { 0x00, 61, "C#3" }, { 0x0F, 127, "G8" }, { 0x07, 0, "C-2" }, { 0x03, 70, "Bb3" },
        { 0x31, 1, "Gate" }, { 0x31, 0, "Gate" }, { 0x39, 2, " Toggle" }, { 0x39, 3, " Toggle" },
        { 0x10, 64, "64" }, { 0x2F, 127, "127" }, { 0x1A, 200, "127" },
    };
    for (const auto& c : cases)
    {
        page.updateParameter (c.command, c.value, juce::sendNotification);
        const auto* control = page.getPanel().findControl (c.command);
        ASSERT_NE (control, nullptr);
        const auto shown = control->combo != nullptr ? control->combo->getText()
                                                     : juce::String ((int) control->slider->getValue());
        EXPECT_EQ (shown, c.shown) << c.command << " = " << c.value;
    }
    page.updateParameter (0x40, 1, juce::sendNotification);
    pagetest::pump();
    EXPECT_TRUE (sender.sent.empty());
    EXPECT_EQ (device.syncs, 0);
}

TEST_F (ZorvinFavourites, ValueTreeAndWidgetValues)
{
    juce::ValueTree defaults ("root");
    page.getValueTree (defaults, true);
    // The selector plus 64 pad values. The selector comes first although its command 0x5F is the
    // highest; the pads follow from 0x00 to 0x3F.
    ASSERT_EQ (defaults.getNumProperties(), 65);
    EXPECT_EQ (defaults.getPropertyName (0).toString(), "Zorvin-005F");
    EXPECT_EQ (defaults.getPropertyName (1).toString(), "Zorvin-0000");
    EXPECT_EQ (defaults.getPropertyName (64).toString(), "Zorvin-003F");
    EXPECT_EQ (defaults["Zorvin-005F"].toString(), "0");
    EXPECT_EQ (defaults["Zorvin-0000"].toString(), "C3");
    EXPECT_TRUE (defaults["Zorvin-0010"].isInt());
    EXPECT_EQ (defaults["Zorvin-003F"].toString(), "Momentary");

    juce::ValueTree current ("root");
    page.getValueTree (current, false);
    // The current tree holds the text the box shows, here none, while the defaults tree names a
    // mode.
    EXPECT_EQ (current["Zorvin-0030"].toString(), "");
    EXPECT_EQ (current["Zorvin-0000"].toString(), "C3");

    // Widget indexes start at 1 with the selector, so a pad control has its command plus 2: 0x10
    // is 18 and 0x3F is 65. The indexes 0 and 66 lie outside and give a void var.
    EXPECT_EQ (page.getWidgetValue (1, true).toString(), "0");
    EXPECT_EQ (page.getWidgetValue (2, false).toString(), "C3");
    EXPECT_EQ ((double) page.getWidgetValue (18, false), 0.0);
    EXPECT_TRUE (page.getWidgetValue (0, false).isVoid());
    EXPECT_TRUE (page.getWidgetValue (66, true).isVoid());

    // The leading space does not matter in this lookup: "Toggle" selects " Toggle".
    page.setValueByIndex (65, "Toggle", juce::dontSendNotification);
    page.setValueByIndex (34, 99, juce::dontSendNotification);
    EXPECT_EQ (combo (0x3F).getText(), " Toggle");
    EXPECT_EQ (slider (0x20).getValue(), 99.0);
    EXPECT_TRUE (sender.sent.empty());
}

TEST_F (ZorvinFavourites, GroupHeightsAndPreferredHeightFollowTheWidth)
{
    // Select Fav, Note, Control Change, Program Change, Mode.
    struct Case { int width; std::vector<int> groups; int preferred; };
    // The heights fit 34 a row less 8 for boxes and 110 a row less 8 for knobs. At 600 the 16
    // notes take 8 rows, 8 * 34 - 8 = 264, and the knobs 8 * 110 - 8 = 872. The preferred height
    // adds the 24 of the first item and 68 of spacing: at 880 the groups sum to 1214, and 1214 +
    // 24 + 68 = 1306.
    const Case cases[] = {
        { 600, { 26, 264, 872, 872, 536 }, 2662 },
        { 700, { 26, 196, 652, 652, 264 }, 1882 },
        { 880, { 26, 128, 432, 432, 196 }, 1306 },
        { 1300, { 26, 94, 322, 322, 128 }, 984 },
        { 520, { 26, 264, 872, 872, 536 }, 2662 },          // B = 320: two note boxes (2 x 160) still fit
        { 519, { 26, 536, 1752, 1752, 536 }, 4694 },        // B = 319: one to a row
    };
    auto& panel = page.getPanel();
    for (const auto& c : cases)
    {
        panel.setSize (c.width, 400);
        const auto& items = panel.getMainBox().items;
        ASSERT_EQ (items.size(), 6);
        EXPECT_EQ ((int) items[0].currentBounds.getHeight(), 24);
        for (int g = 0; g < 5; ++g)
            EXPECT_EQ ((int) items[g + 1].currentBounds.getHeight(), c.groups[(size_t) g]) << c.width << " group " << g;
        EXPECT_EQ (panel.calculateSize(), c.preferred) << c.width;
        EXPECT_EQ (panel.getRequiredWidth(), c.width - 20);
    }

    // At 600 the note boxes stand two to a row and the mode boxes one to a row.
    panel.setSize (600, 3000);
    // Reads the combo member, which is null for a knob, so it must be given the command of a box.
    auto y = [this] (int command) { return page.getPanel().findControl (command)->combo->getY(); };
    EXPECT_EQ (y (0x00), y (0x01));
    EXPECT_EQ (y (0x02) - y (0x00), 26);
    EXPECT_EQ (y (0x31) - y (0x30), 26);
}

TEST (ZorvinFavouritesOnItsDevice, FavouritesRepliesReachTheFavouritesPageOnly)
{
    // Has to outlive the device below, whose implementation is given a pointer to it.
    pagetest::RecordingSender sender;
    ZorvinDevice zorvin (std::make_unique<ZorvinDeviceImpV010000> (&sender));
    auto* settings = dynamic_cast<SettingsPage*> (zorvin.getPage (0));
    auto* favourites = dynamic_cast<ZorvinDeviceFavsV010000*> (zorvin.getPage (1));
    ASSERT_NE (favourites, nullptr);
    // Indexes 1 to 8 share the one favourites page; 9 is past the end and gives nullptr.
    for (int index = 2; index <= 8; ++index)
        EXPECT_EQ (zorvin.getPage (index), favourites);
    EXPECT_EQ (zorvin.getPage (9), nullptr);
    EXPECT_EQ (zorvin.getPageName (0), "Global Settings");
    EXPECT_EQ (zorvin.getPageName (1), "Fav settings");
    zorvin.setStatus (DeviceStatus::DEVICE_READY);
    zorvin.resetToDefaults();

    // Delivers one payload and handles it at once, so its value can be read right after the call.
    // createSysExMessage adds F0 and F7.
    auto reply = [&zorvin] (std::vector<juce::uint8> data)
    {
        zorvin.addMidiMessage (juce::MidiMessage::createSysExMessage (data.data(), (int) data.size()));
        zorvin.handleUpdateNowIfNeeded();
    };

    reply ({ 0x00, 0x20, 0x32, 0x7F, 0x46, 0x7F, 0x10, 0x40 });        // pad 1 CC 64
    reply ({ 0x00, 0x20, 0x32, 0x7F, 0x46, 0x7F, 0x30, 0x02 });        // pad 1 mode Toggle
    reply ({ 0x00, 0x20, 0x32, 0x7F, 0x46, 0x7F, 0x5F, 0x02 });        // favourite 3
    reply ({ 0x00, 0x20, 0x32, 0x7F, 0x46, 0x7F, 0x11 });              // short: nothing read past the end
    EXPECT_EQ ((int) zorvin.getParameterValue (1, 0x10), 64);
    EXPECT_EQ ((int) zorvin.getParameterValue (1, 0x30), 2);
    EXPECT_EQ ((int) zorvin.getParameterValue (1, 0x5F), 2);
    // The short reply ends after its command byte and carries no value, so 0x11 keeps its 0.
    EXPECT_EQ ((int) zorvin.getParameterValue (1, 0x11), 0);
    EXPECT_EQ (settings->getParameterValue (0x10), 0);                  // the settings page's 0x10 is untouched

    // The favourites take no part in the project file or the defaults.
    juce::ValueTree project ("root");
    zorvin.saveState (project, false);
    EXPECT_EQ (project.getNumProperties(), 57);
    EXPECT_FALSE (project.hasProperty ("Zorvin-005F"));
    zorvin.resetToDefaults();
    // Still the 64 from the device, because the reset leaves this page alone.
    EXPECT_EQ ((int) zorvin.getParameterValue (1, 0x10), 64);
    pagetest::pump();
    EXPECT_TRUE (sender.sent.empty());
}
