/*
 * Shows MIDI rows in a table with a Clear button, and can turn typed hex into a SysEx message. The
 * Send button and the return key both lead to sendDebugCommand, which parses the text, checks that
 * each byte may stand in a SysEx body and only then looks up a sender.
 */
#include "MidiMonitor.h"
#include "devices/core/AppEnvironment.h"

namespace Lumenstation
{

MidiMonitor::MidiMonitor (SenderLookup sender) : findSender (std::move (sender))
{
    table = std::make_unique<MidiLogTableComponent>();
    addAndMakeVisible (*table);

    clearButton.addListener (this);
    addAndMakeVisible (clearButton);

    // The hex send row is wired but stays hidden.
    sendButton.addListener (this);
    addChildComponent (sendButton);

    hexBox.setMultiLine (false);
    // The 0 sets no length limit. The character list still admits text such as "1x2", which
    // parseHexBytes skips.
    hexBox.setInputRestrictions (0, "0123456789abcdefABCDEFxX ");
    hexBox.setJustification (juce::Justification::centredLeft);
    hexBox.onReturnKey = [this] { sendDebugCommand(); };
    addChildComponent (hexBox);

    // Comes last because it triggers resized, which places the children made above.
    setSize (600, 400);
}

MidiMonitor::~MidiMonitor()
{
    clearButton.removeListener (this);
    sendButton.removeListener (this);
}

void MidiMonitor::addItem (const juce::String& direction, const juce::String& data, const juce::String& description)
{
    if (table != nullptr)
        table->addItem (direction, data, description);
}

void MidiMonitor::clear()
{
    if (table != nullptr)
        table->clear();
}

void MidiMonitor::buttonClicked (juce::Button* button)
{
    if (button == &clearButton)
        clear();
    else if (button == &sendButton)
        sendDebugCommand();
}

std::vector<juce::uint8> MidiMonitor::parseHexBytes (const juce::String& text)
{
    std::vector<juce::uint8> bytes;
    const juce::String hexDigits ("0123456789abcdefABCDEF");

    for (auto token : juce::StringArray::fromTokens (text.trim(), " ", {}))
    {
        token = token.trim();
        if (token.isEmpty())
            continue;

        if (token.startsWith ("0x") || token.startsWith ("0X"))
            token = token.substring (2);

        // One bad token drops only itself: "12 zz 0x1234" gives the bytes 12 and 34.
        if (! token.containsOnly (hexDigits))
            continue;

        // Read as an unsigned 32-bit number that saturates at FFFFFFFF.
        juce::uint64 value = 0;
        for (auto c : token)
            value = juce::jmin ((juce::uint64) 0xffffffff, value * 16 + (juce::uint64) juce::CharacterFunctions::getHexDigitValue (c));

        // Because of the cap, nine digits such as 100000001 end as FFFFFFFF and give FF, not 01.
        bytes.push_back ((juce::uint8) (value & 0xff));
    }

    return bytes;
}

void MidiMonitor::sendDebugCommand()
{
    // createSysExMessage adds the F0 and F7 itself, so the box takes only what lies between: "7D
    // 01" is sent, while "F0 7D 01 F7" is refused whole.
    const auto bytes = parseHexBytes (hexBox.getText());

    if (bytes.empty())
        return;

    // A SysEx body carries data bytes only; F0, F7 or any other byte from 80 up
    // would make the message invalid.
    for (auto b : bytes)
    {
        if (b > 0x7f)
        {
            juce::Logger::writeToLog ("MidiMonitor::sendDebugCommand : byte " + juce::String::toHexString (b)
                                      + " is not a data byte, nothing sent");
            return;
        }
    }

    // The lookup runs anew for each send. An empty function is tested first, since calling one
    // throws; with no sender the command is dropped silently.
    if (auto* sender = findSender ? findSender() : nullptr)
        sender->sendToMidiOutputs (juce::MidiMessage::createSysExMessage (bytes.data(), (int) bytes.size()),
                                   "DEBUG Command");
}

void MidiMonitor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
}

void MidiMonitor::resized()
{
    auto area = getLocalBounds();
    // removeFromTop also shrinks area, which is what the table gets at the end. At 600 by 400 the
    // row is 590 by 30 after the inset and the table 600 by 360.
    auto row = area.removeFromTop (juce::jmin (40, area.getHeight())).reduced (5);

    clearButton.setBounds (row.removeFromLeft (juce::jmin (80, row.getWidth())));
    sendButton.setBounds (row.removeFromRight (juce::jmin (80, row.getWidth())));

    auto box = row.removeFromRight (juce::jmin (360, row.getWidth()));
    // The 20 taken off the width become the gap before the Send button: at a width of 600 the box
    // runs from 155 to 495 and the button starts at 515.
    hexBox.setBounds (box.getX(), box.getY(), juce::jmax (0, box.getWidth() - 20), 30);

    if (table != nullptr)
        table->setBounds (area);
}

} // namespace Lumenstation
