/*
 * Checks the seven bootloader devices from the outside, then the display component they show as
 * their page. The first test compares what each family reports about itself with a table; the
 * others cover the page classes, the log lines, the update button, and the layout and painting of
 * the display. A press on the button runs the callback that the display was built with, and for a
 * device's page that sets the status and starts a transfer in the device's implementation.
 * Transfers are only recorded here, so no firmware file has to exist.
 */
#include "BootloaderTestSupport.h"
#include "devices/core/DeviceStatus.h"
#include "platform/ScriptedDialogLayer.h"

namespace Lumenstation::test
{
namespace
{

// One family's expected answers. The port name and the identifier each hold for input and output
// alike. Two page names are kept although a device reports a single page, because a name can be
// asked for by any index.
struct IdentityCase
{
    MakeDevice create;
    const char* model;
    const char* product;
    const char* port;
    const char* usbId;
    const char* extension;
    const char* filter;
    const char* page0;
    const char* page1;
    int pictureMode;
    int response, firstResponse;
};

TEST (BootloaderDevice, IdentityOfTheSevenFamilies)
{
    // Some values differ between families on purpose of the table, not by pattern: only Brisel has
    // a product name, only Castel has picture mode 1, and only Brisel and Merrow wait a different
    // time for the first response. Merrow allows it 90000 instead of 30000, Brisel 5000 instead of
    // 15000.
    const IdentityCase cases[] {
        { make<BriselBootloaderDevice, BriselBootloaderDeviceImpl>, "BriselBoot", "Brisel", "BriselBoot", "pid_12E1",
          ".brisel", "*.bin", "firmware update", "firmware update", 2, 15000, 5000 },
        { make<QuentaDeviceBootloader, QuentaBootloaderDeviceImpl>, "Dalvester Quenta", "", "Dalvester Quenta", "pid_12ce",
          ".quenta", "*.bin", "", "", 2, 5000, 5000 },
        { make<FennickBootloaderDevice, FennickBootloaderDeviceImpl>, "Fennick", "", "FENNICK", "pid_1292",
          ".fennick", "*.fw", "firmware update", "firmware update", 2, 5000, 5000 },
        { make<HalvoBootloaderDevice, HalvoBootloaderDeviceImpV010400>, "HALVO", "", "HALVO", "pid_128e",
          ".halvo", "*.bin", "", "", 2, 30000, 30000 },
        { make<MerrowBootloaderDevice, MerrowBootloaderDeviceImpV010800>, "MERROW_BOOTLOADER", "", "Dalvester MERROW", "pid_1290",
          ".merrow", "*.bin", "firmware update", "", 2, 30000, 90000 },
        { make<CastelBootloaderDevice, CastelBootloaderDeviceImpl>, "Castel", "", "VARLOWE Castel", "pid_12DA",
          ".castel", "*.syx", "firmware update", "firmware update", 1, 5000, 5000 },
        { make<YstrelBootloaderDevice, YstrelBootloaderDeviceImpl>, "YSTREL", "", "YSTREL", "pid_1299",
          ".ystrel", "*.bin", "firmware update", "NoName", 2, 5000, 5000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.model);
        RecordingSender sender;
        // The empty second argument gives the device no way to make transfers, which its identity
        // does not need. The sender is declared first so that it outlives the device that points
        // to it.
        auto d = c.create (&sender, {});

        EXPECT_EQ (d->getModelName(), c.model);
        EXPECT_EQ (d->getProductName(), c.product);
        EXPECT_EQ (d->getMidiInputName(), c.port);
        EXPECT_EQ (d->getMidiOutputName(), c.port);
        EXPECT_EQ (d->getMidiInputIdentifier(), c.usbId);
        EXPECT_EQ (d->getMidiOutputIdentifier(), c.usbId);
        EXPECT_EQ (d->getProjectFileExtension(), c.extension);
        EXPECT_EQ (d->getFirmwareFileFilter(), c.filter);
        EXPECT_EQ (d->getNumPages(), 1);
        EXPECT_EQ (d->getPageName (0), c.page0);
        EXPECT_EQ (d->getPageName (1), c.page1);
        EXPECT_EQ (d->getPictureMode(), c.pictureMode);
        EXPECT_EQ (d->getResponseTimeout(), c.response);
        EXPECT_EQ (d->getFirstResponseTimeout(), c.firstResponse);

        // Kinds 0 and 2 must decode as real images; kind 1 has no picture and is checked
        // separately below.
        for (int kind : { 0, 2 })
        {
            int size = 0;
            const char* data = d->getPicture (kind, size);
            ASSERT_NE (data, nullptr);
            EXPECT_TRUE (juce::ImageFileFormat::loadFrom (data, (size_t) size).isValid());
        }
        // Starts at 7 so that the check for 0 proves the call writes the size even when there is
        // no picture.
        int size = 7;
        EXPECT_EQ (d->getPicture (1, size), nullptr);
        EXPECT_EQ (size, 0);

        // The page is made once and is the same for every index.
        auto* page = d->getPage (0);
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (d->getPage (3), page);
    }
}

TEST (BootloaderDevice, PagesAreTheFamilysDisplayClassAndLogWhereTheFamilyDoes)
{
    RecordingSender sender;
    // Installs itself as the JUCE logger for its lifetime and removes itself at the end, so that
    // no later test logs to a destroyed object. It is declared before the devices and therefore
    // outlives them.
    struct Lines : juce::Logger
    {
        Lines()  { juce::Logger::setCurrentLogger (this); }
        ~Lines() override { juce::Logger::setCurrentLogger (nullptr); }
        void logMessage (const juce::String& m) override { lines.add (m); }
        juce::StringArray lines;
    } log;

    HalvoBootloaderDevice halvo (std::make_unique<HalvoBootloaderDeviceImpV010400> (&sender));
    MerrowBootloaderDevice merrow (std::make_unique<MerrowBootloaderDeviceImpV010800> (&sender));
    QuentaDeviceBootloader quenta (std::make_unique<QuentaBootloaderDeviceImpl> (&sender));

    EXPECT_NE (dynamic_cast<HalvoBootloaderDisplay*> (halvo.getPage (0)), nullptr);
    EXPECT_NE (dynamic_cast<BootloaderDisplay*> (quenta.getPage (0)), nullptr);
    merrow.getPage (1);
    merrow.getPageName (2);

    // The complete list is compared, so it also shows that Quenta's getPage logs nothing and that
    // the lines come in the order of the calls above.
    EXPECT_EQ (log.lines, (juce::StringArray { "HalvoDeviceBootloader::getPage", "MerrowBootloaderDevice::getPage",
                                               "Creating MerrowBootloaderDevice Page idx = 2" }));
}

TEST (BootloaderDevice, EveryUpdatePressSetsReadyAndStartsTheImplementationAgain)
{
    ScriptedDialogLayer dialogs;
    BootloaderRig<HalvoBootloaderDevice, HalvoBootloaderDeviceImpV010400> rig;
    auto* display = dynamic_cast<BootloaderDisplayComponent*> (rig.device->getPage (0));
    ASSERT_NE (display, nullptr);
    EXPECT_EQ (display->getUpdateButton().getButtonText(), "Update");

    for (int press = 1; press <= 2; ++press)
    {
        // Put back before each press; otherwise the second round would find
        // FIRMWARE_UPDATING_READY left over from the first.
        rig.device->setStatus (DeviceStatus::DEVICE_READY);
        // Filled again for each press, because starting an update empties the holder and an empty
        // one would open the file chooser.
        halvoFirmwarePath = "/tmp/halvo.bin";
        display->getUpdateButton().onClick();
        EXPECT_EQ (rig.device->getStatus(), DeviceStatus::FIRMWARE_UPDATING_READY);
        EXPECT_EQ (rig.transfers.files.size(), press);
    }
}

//==============================================================================
TEST (BootloaderDisplay, LayoutKeepsEveryItemAtItsMinimumSize)
{
    struct Case { int w, h; juce::Rectangle<int> title, hint1, hint2, button; };
    // Everything sits inside a margin of 40: at width 300 the texts get 300 - 80 = 220, and the
    // heights 50, 25 and 25 put the items at y 40, 90, 115 and 140. At width 60 the text width
    // stops at 0 while the button keeps its 80 by 40. At height 150 nothing moves or shrinks, so
    // the button reaches down to 180, past the lower edge.
    const Case cases[] {
        { 300, 200, { 40, 40, 220, 50 }, { 40, 90, 220, 25 }, { 40, 115, 220, 25 }, { 40, 140, 80, 40 } },
        { 60, 200,  { 40, 40, 0, 50 },   { 40, 90, 0, 25 },   { 40, 115, 0, 25 },   { 40, 140, 80, 40 } },
        { 300, 150, { 40, 40, 220, 50 }, { 40, 90, 220, 25 }, { 40, 115, 220, 25 }, { 40, 140, 80, 40 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        BootloaderDisplayComponent display ("Update", {});
        display.setSize (c.w, c.h);
        EXPECT_EQ (display.getTitleLabel().getBounds(), c.title);
        EXPECT_EQ (display.getUpdateHint().getBounds(), c.hint1);
        EXPECT_EQ (display.getRestartHint().getBounds(), c.hint2);
        EXPECT_EQ (display.getUpdateButton().getBounds(), c.button);
    }
}

TEST (BootloaderDisplay, ContentAndPainting)
{
    int presses = 0;
    BootloaderDisplayComponent display ("Update", [&] { ++presses; });
    // Set on the display itself, so that the colour expected in the painting does not depend on
    // the look and feel.
    display.setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xFF333333));

    EXPECT_EQ (display.getTitleLabel().getName(), "bl_title");
    EXPECT_EQ (display.getTitleLabel().getText(), "Bootloader Mode");
    EXPECT_EQ (display.getUpdateHint().getText(), "Click the UPDATE button to update the connected device.");
    EXPECT_EQ (display.getRestartHint().getText(), "At the end of the update procedure please RESTART the Lumenstation App.");
    for (auto* hint : { &display.getUpdateHint(), &display.getRestartHint() })
    {
        EXPECT_TRUE (hint->isReadOnly());
        EXPECT_TRUE (hint->isMultiLine());
        // The alpha byte is 00, so the hints show no outline.
        EXPECT_EQ (hint->findColour (juce::TextEditor::outlineColourId), juce::Colour (0x00FFFFFF));
    }
    EXPECT_EQ (display.getUpdateButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xFF505050));

    display.getUpdateButton().onClick();
    display.getUpdateButton().onClick();
    EXPECT_EQ (presses, 2);

    BootloaderDisplayComponent empty ("Update", {});
    empty.getUpdateButton().onClick();   // does nothing

    // The rounded background leaves the corner pixels to the parent.
    display.setBounds (0, 0, 300, 200);
    // The image starts out fully transparent, so alpha 0 in a corner means that nothing was
    // painted there.
    juce::Image image (juce::Image::ARGB, 300, 200, true);
    {
        juce::Graphics g (image);
        display.paintEntireComponent (g, true);
    }
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (299, 199).getAlpha(), 0);
    // This point lies left of the 40 pixel margin and below the button, which ends at y 180, so
    // only the background can have coloured it.
    EXPECT_EQ (image.getPixelAt (20, 190), juce::Colour (0xFF333333));
}

} // namespace
} // namespace Lumenstation::test
