#pragma once

#include "SeqGrid.h"

namespace Lumenstation
{
class SeqPage;

/** The page's tabs: eight tabs "1" to "8" (30 pixels deep, at the top), tab i holding the grid
    of sequence index i. On the Merrow, selecting another tab asks the page to read that
    sequence from the device. */
class SeqTabbedComponent : public juce::Component,
                           private juce::ChangeListener
{
public:
    static constexpr int numSequences = 8;

    explicit SeqTabbedComponent (SeqPage& page);
    ~SeqTabbedComponent() override;

    /** The grid of a tab; null for an index outside 0 to 7. */
    SeqGrid* getSeqGrid (int tabIndex) const;
    juce::TabbedComponent& getTabs() noexcept { return tabs; }
    /** Scrolls the grid of a tab (0 to 7) by whole pages of its width. */
    void showPage (int tabIndex, int page);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    SeqPage& page;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqTabbedComponent)
};

} // namespace Lumenstation
