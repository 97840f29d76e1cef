#pragma once

#include "BriselColorOptions.h"

namespace Lumenstation::Brisel
{

/** The "Select Color" window around a BriselColorOptions grid. The caller puts it into the modal
    state; only Confirm delivers a code, the close button and Escape just dismiss it. */
class BriselColorSelectorDialog : public juce::DialogWindow
{
public:
    BriselColorSelectorDialog (std::function<void (int)> onResult, int initialCode, bool addToDesktop = true);

    BriselColorOptions& getOptions() { return *static_cast<BriselColorOptions*> (getContentComponent()); }

    void closeButtonPressed() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselColorSelectorDialog)
};

} // namespace Lumenstation::Brisel
