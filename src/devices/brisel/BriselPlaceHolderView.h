#pragma once

#include "BriselNumberSpinner.h"
#include <functional>

namespace Lumenstation
{

/** What the custom-mode page's side panel shows while no element is selected: the controller's
    brightness ("Luminance", 0-100). The view keeps no setting; each change of the value goes to
    onLuminanceChanged, once. */
class BriselPlaceHolderView : public juce::Component
{
public:
    BriselPlaceHolderView();

    std::function<void (int)> onLuminanceChanged;

    BriselNumberSpinner& getLuminanceControl() noexcept { return luminance; }

    void resized() override;

private:
    juce::Label title { "Global Settings", "Global Settings" };
    juce::Label luminanceLabel { "Luminance", "Luminance" };
    BriselNumberSpinner luminance;
    int lastReported = 0;   // the value last passed on, or the one shown at construction
    juce::Label hint { "Hint", "Please drag or select a button to make the settings." };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselPlaceHolderView)
};

} // namespace Lumenstation
