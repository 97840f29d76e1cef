#include <gtest/gtest.h>
#include "app/AsyncQuitRetrier.h"

using Lumenstation::AsyncQuitRetrier;

TEST (AsyncQuitRetrier, ArmedOnlyWhenModalComponentsWereOpen)
{
    EXPECT_FALSE (AsyncQuitRetrier::cancelModalComponentsAndArm());

    juce::Component dialog;
    dialog.enterModalState (false);
    ASSERT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);

    EXPECT_TRUE (AsyncQuitRetrier::cancelModalComponentsAndArm());

    // The cancelled component leaves the modal state on the message loop; the
    // retrier fires after 500 ms and deletes itself (no application to ask here).
    juce::MessageManager::getInstance()->runDispatchLoopUntil (700);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_FALSE (dialog.isCurrentlyModal());
}
