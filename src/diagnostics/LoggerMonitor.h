#pragma once

#include "LoggerLogTableComponent.h"

namespace Lumenstation
{

/** The log monitor's content: a Clear button, the device-status line and the
    table of log rows. */
class LoggerMonitor : public juce::Component,
                      public juce::Button::Listener
{
public:
    LoggerMonitor();
    ~LoggerMonitor() override;

    void addItem (const juce::String& direction, const juce::String& description);
    /** Shows "Device Status : " followed by the status. */
    void setDeviceStatus (const juce::String& status);
    void clear();

    LoggerLogTableComponent* getTable() const noexcept { return table.get(); }
    juce::Label& getStatusLabel() noexcept             { return statusLabel; }
    juce::TextButton& getClearButton() noexcept        { return clearButton; }

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<LoggerLogTableComponent> table;
    juce::TextButton clearButton { "Clear" };
    juce::Label statusLabel { "DeviceStatus", "Device Status : ---" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoggerMonitor)
};

} // namespace Lumenstation
