#pragma once

#include "MidiLogTableComponent.h"

#include <functional>
#include <vector>

namespace Lumenstation
{

class AppEnvironment;

/** The MIDI monitor's content: a Clear button above the table of rows, and a
    hex send row (a text box and a Send button) that is laid out and wired but
    never shown. */
class MidiMonitor : public juce::Component,
                    public juce::Button::Listener
{
public:
    /** Finds what debug commands are sent through (the device manager); it may answer null. */
    using SenderLookup = std::function<AppEnvironment*()>;

    explicit MidiMonitor (SenderLookup sender);
    ~MidiMonitor() override;

    void addItem (const juce::String& direction, const juce::String& data, const juce::String& description);
    void clear();

    /** Sends the hex box's bytes as one SysEx message, "DEBUG Command". */
    void sendDebugCommand();

    /** The bytes a hex-box text gives: each blank-separated token, with an
        optional "0x" or "0X" in front, read as a hexadecimal number whose low
        eight bits make one byte; tokens with other characters are skipped. */
    static std::vector<juce::uint8> parseHexBytes (const juce::String& text);

    MidiLogTableComponent* getTable() const noexcept { return table.get(); }
    juce::TextEditor& getHexBox() noexcept          { return hexBox; }
    juce::TextButton& getClearButton() noexcept     { return clearButton; }
    juce::TextButton& getSendButton() noexcept      { return sendButton; }

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SenderLookup findSender;
    std::unique_ptr<MidiLogTableComponent> table;
    juce::TextButton clearButton { "Clear" }, sendButton { "Send" };
    juce::TextEditor hexBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiMonitor)
};

} // namespace Lumenstation
