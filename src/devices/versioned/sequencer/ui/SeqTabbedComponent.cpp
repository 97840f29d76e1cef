/*
 * Builds one SeqGrid per sequence inside a juce tab component and finds a grid again by its tab
 * index. On the Merrow it also listens to the tab bar and passes the current index to the page.
 */
#include "SeqTabbedComponent.h"
#include "SeqPage.h"

namespace Lumenstation
{

SeqTabbedComponent::SeqTabbedComponent (SeqPage& p) : page (p)
{
    const auto logName = "[" + page.getFamily().className ("SeqTabbedComponent") + "] ";
    juce::Logger::writeToLog (logName + "creating component");

    addAndMakeVisible (tabs);
    tabs.setTabBarDepth (30);
    tabs.setCurrentTabIndex (-1, true);
    // Change messages are delivered later from the message loop, so a selection caused by adding
    // the tabs below reaches the page only after construction.
    if (page.getFamily().merrow)
        tabs.getTabbedButtonBar().addChangeListener (this);
    setSize (600, 400);

    const auto colour = findColour (juce::ResizableWindow::backgroundColourId, false);
    // The final true hands the grid to the tab component, which deletes it.
    for (int i = 0; i < numSequences; ++i)
        tabs.addTab (juce::String (i + 1), colour, new SeqGrid (page, i), true);

    juce::Logger::writeToLog (logName + "done");
}

SeqTabbedComponent::~SeqTabbedComponent()
{
    tabs.getTabbedButtonBar().removeChangeListener (this);
}

SeqGrid* SeqTabbedComponent::getSeqGrid (int tabIndex) const
{
    if (! juce::isPositiveAndBelow (tabIndex, tabs.getNumTabs()))
        return nullptr;
    return dynamic_cast<SeqGrid*> (tabs.getTabContentComponent (tabIndex));
}

void SeqTabbedComponent::showPage (int tabIndex, int pageIndex)
{
    if (auto* grid = getSeqGrid (tabIndex))
        grid->showPage (pageIndex);
}

void SeqTabbedComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    page.tabSelected (tabs.getCurrentTabIndex());
}

void SeqTabbedComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff605e5f));
}

void SeqTabbedComponent::resized()
{
    tabs.setBounds (getLocalBounds());
}

} // namespace Lumenstation
