#pragma once

#include "BriselColorOptions.h"

namespace Lumenstation::Brisel
{

/** The "Select Color" window around a BriselColorOptions grid. The caller opens it modal; only
    Confirm delivers a code, the close button and Escape just dismiss it. */
class BriselColorSelectorDialog : public juce::DialogWindow
{
public:
    /** Built off the desktop, at its grid's size: the caller opens it (openModalWindow). */
    BriselColorSelectorDialog (std::function<void (int)> onResult, int initialCode);

    BriselColorOptions& getOptions() { return *static_cast<BriselColorOptions*> (getContentComponent()); }

    void closeButtonPressed() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselColorSelectorDialog)
};

} // namespace Lumenstation::Brisel
