#include "ProgramWithDevice.h"
#include "app/CommandIDs.h"

#include <gtest/gtest.h>

using namespace Lumenstation;
using Lumenstation::test::ProgramWithDevice;

namespace
{
/** A user presses a page button of the side panel as a Sync from the menu ends: the device
    manager's tick that sees the device ready again comes between the press and the release. The
    button pressed must still be there to take the release, and its page must open. */
class PageButtonHeldAcrossASync : public ::testing::TestWithParam<const char*> {};

TEST_P (PageButtonHeldAcrossASync, OpensItsPage)
{
    ProgramWithDevice program (GetParam());
    ASSERT_TRUE (program.connectAndSync());

    auto& panel = program.manager().getSidePanel();
    const int last = panel.getNumPageButtons() - 1;
    ASSERT_GE (last, 0);
    const auto name = panel.getPageButton (last)->getButtonText();

    ASSERT_TRUE (program.invoke (deviceSync));
    ASSERT_NE (program.current()->getStatus(), DeviceStatus::DEVICE_READY) << "Sync started no read";

    // Pressed while the read runs; released once the manager has seen the device ready again.
    juce::Component::SafePointer<juce::Button> pressed (panel.getPageButton (last));
    ASSERT_TRUE (program.connectAndSync());
    ASSERT_NE (pressed.getComponent(), nullptr) << "the pressed button \"" << name << "\" was taken away";

    program.dialogs.addOkCancelAnswer (true);   // a page that asks first is answered with OK
    pressed->triggerClick();
    EXPECT_TRUE (program.connectAndSync());
    EXPECT_EQ (program.manager().getCurrentPage(), program.current()->getPage (last)) << name.toStdString();
    // A page may read the device as it opens: the buttons stay through that read too.
    ASSERT_NE (pressed.getComponent(), nullptr) << "\"" << name << "\" was taken away once its page opened";
    EXPECT_TRUE (pressed->isEnabled());
}

// Every family whose Sync reads the device (the Brisel's reads nothing: it stays ready).
const char* const families[] { "Kelpin", "Dovrin", "Orvane", "Tarvik", "Zorvin", "Halvo",
                               "Merrow", "Quenta", "Ystrel", "Castel", "Fennick" };

INSTANTIATE_TEST_SUITE_P (EachFamily, PageButtonHeldAcrossASync, ::testing::ValuesIn (families));
}
