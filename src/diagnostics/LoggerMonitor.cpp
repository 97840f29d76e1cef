/*
 * Stacks a Clear button and a status line above a log table, and passes new rows and clearing on
 * to that table. The status text is separate from the rows, so clearing leaves it as it was.
 */
#include "LoggerMonitor.h"

namespace Lumenstation
{

LoggerMonitor::LoggerMonitor()
{
    table = std::make_unique<LoggerLogTableComponent>();
    addAndMakeVisible (*table);
    clearButton.addListener (this);
    addAndMakeVisible (clearButton);
    addAndMakeVisible (statusLabel);
    setSize (600, 400);
}

LoggerMonitor::~LoggerMonitor()
{
    clearButton.removeListener (this);
}

void LoggerMonitor::addItem (const juce::String& direction, const juce::String& description)
{
    if (table != nullptr)
        table->addItem (direction, description);
}

void LoggerMonitor::setDeviceStatus (const juce::String& status)
{
    statusLabel.setText ("Device Status : " + status, juce::dontSendNotification);
}

void LoggerMonitor::clear()
{
    if (table != nullptr)
        table->clear();
}

void LoggerMonitor::buttonClicked (juce::Button* button)
{
    if (button == &clearButton)
        clear();
}

void LoggerMonitor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
}

void LoggerMonitor::resized()
{
    const int clearWidth = juce::jmin (80, getWidth());
    clearButton.setBounds (0, 0, clearWidth, 40);
    statusLabel.setBounds (clearWidth, 0, 200, 40);

    // The top 40 pixels hold the button and label, and another 40 stay free below the table: a
    // height of 400 gives a table 320 high.
    if (table != nullptr)
        table->setBounds (0, 40, getWidth(), juce::jmax (0, getHeight() - 80));
}

} // namespace Lumenstation
