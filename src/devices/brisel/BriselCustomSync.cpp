/*
 * Turns a pad layout into a list of sysex messages and sends one of them per timer tick.
 * buildPresetMessages makes the whole list before anything goes out; start stores it and resets
 * the counters, and timerCallback then drives the transfer through sendNext, while handleAck only
 * marks the current message as confirmed. nextIndex, waiting and waitForReplies are the shared
 * state: nextIndex moves on once per message, whether by a reply, a missed reply or a send without
 * waiting. A finished, cancelled or lost transfer ends in stop, which clears the list.
 */
#include "BriselCustomSync.h"
#include "platform/DialogLayer.h"
#include "BriselProtocol.h"
#include "devices/core/AppEnvironment.h"

namespace Lumenstation
{

namespace
{
    // The list must fit the 16-byte buffer; the longest one here, the layout header, has 11 bytes.
    juce::MidiMessage message (juce::uint8 command, std::initializer_list<int> bytes)
    {
        juce::uint8 payload[16];
        int n = 0;
        for (int b : bytes)
            payload[n++] = (juce::uint8) b;
        return makeBriselSysexWithData (command, payload, n);
    }

    juce::MidiMessage colourMessage (juce::uint8 command, int slot, int pad, juce::uint32 argb)
    {
        const auto rgb = briselPadColourBytes (argb);
        return message (command, { slot, pad, rgb[0], rgb[1], rgb[2] });
    }
}

BriselCustomSync::BriselCustomSync (AppEnvironment* s) : sender (s) {}

BriselCustomSync::~BriselCustomSync()
{
    stopTimer();
    window.reset();
    messages.clear();
}

std::pair<juce::uint8, juce::uint8> BriselCustomSync::keyStrokeBytes (int keyCode, int modifiers)
{
    // Usages 0xE0-0xE7 are the modifier keys themselves, in the order of the modifier byte's
    // bits: left Ctrl, Shift, Alt, Windows, then right Ctrl, Shift, Alt, Windows.
    auto mods = (juce::uint8) (modifiers & 0x7f);
    // For example 0xE5 gives bit 5 and adds 0x20, while 0xE7 gives bit 3 and adds 0x08, the same
    // as 0xE3.
    if (keyCode >= 0xe0 && keyCode <= 0xe7)
    {
        const int bit = keyCode == 0xe7 ? 3 : keyCode - 0xe0;
        return { 0, (juce::uint8) (mods | (1 << bit)) };
    }
    // A code that does not fit in seven bits is sent as key 0, but the modifiers still go out.
    if (keyCode < 0 || keyCode > 0x7f)
        return { 0, mods };
    return { (juce::uint8) keyCode, mods };
}

// The order is start, header, pads 0 to 63, end. A pad of a known type adds three messages, so a
// layout of such pads makes 1 + 1 + 64 * 3 + 1 = 195.
std::vector<juce::MidiMessage> BriselCustomSync::buildPresetMessages (const BriselDataAdapter& adapter, int slot, int channelIndex)
{
    using namespace Brisel;
    std::vector<juce::MidiMessage> list;
    slot &= 0x7f;
    channelIndex = juce::jlimit (0, 16, channelIndex);

    list.push_back (makeBriselSysex (BriselCommand::layoutStart, (juce::uint8) slot, false));

    // Bit 0 tells whether mode button 0 has a function, bit 1 the same for button 2: functions 0
    // and 4 give 2.
    const int flags = (adapter.getModeButton (0).function > 0 ? 1 : 0) | (adapter.getModeButton (2).function > 0 ? 2 : 0);
    list.push_back (message (BriselCommand::layoutHeader, { slot, 0x03, 0x00, 0x00, 0x3D, 0x43, 0x40, 0x34, 0x4C, flags, 0x00 }));

    for (int p = 0; p < BriselDataAdapter::numPads; ++p)
    {
        const auto& pad = adapter.getPad (p);
        const int channel = pad.channel < 16 ? pad.channel : channelIndex;
        auto function = [&] (int code, int ch, int v1, int v2)
        {
            list.push_back (colourMessage (BriselCommand::padColour, slot, p, pad.colour));
            list.push_back (message (BriselCommand::padFunction, { slot, p, code, ch, v1, v2 }));
        };
        auto empty = [&]
        {
            list.push_back (colourMessage (BriselCommand::padColour, slot, p, 0));
            list.push_back (message (BriselCommand::padFunction, { slot, p, 13, 0, 0, 0 }));
        };

        list.push_back (colourMessage (BriselCommand::padOnColour, slot, p, pad.onColour));

        switch (pad.type)
        {
            case emptyPad: empty(); break;
            case faderV:   function (5, channel, pad.param1, 0); break;
            case faderVBi: function (14, channel, pad.param1, 0); break;
            case faderH:   function (15, channel, pad.param1, 0); break;
            case faderHBi: function (16, channel, pad.param1, 0); break;
            case chromaticKeyboard:
            case scaleKeyboard:
            case drumGrid:
            case midiNote:
                // param2 empties a pad only for the two keyboard types; a drumGrid or midiNote pad
                // with param2 set still sends its note.
                if ((pad.type == chromaticKeyboard || pad.type == scaleKeyboard) && pad.param2 != 0)
                {
                    empty();   // an inactive key of a keyboard row
                    break;
                }
                list.push_back (message (BriselCommand::padNote, { slot, p, pad.note, pad.octaves, briselPadColourIndex (pad.colour) }));
                list.push_back (colourMessage (BriselCommand::padColour, slot, p, pad.colour));
                break;
            case ccButton: function (pad.mode, channel, pad.param1, pad.param2); break;
            case pcButton: function (3, channel, pad.param1, 0); break;
            case keyStroke:
            {
                const auto key = keyStrokeBytes (pad.param1, pad.param2);
                function (17, 0, key.first, key.second);
                break;
            }
            default: break;
        }
    }

    list.push_back (makeBriselSysex (BriselCommand::layoutEnd, (juce::uint8) slot, false));
    return list;
}

//==============================================================================
void BriselCustomSync::start (const BriselDataAdapter* adapter, int slot, int channelIndex)
{
    if (running || adapter == nullptr)
        return;

    auto list = buildPresetMessages (*adapter, slot, channelIndex);
    if (list.empty())
        return;

    if (sender != nullptr)
    {
        // The callback is stop and not cancel, so a lost device brings no box. As stop can run
        // inside this callback, it must not reset lossWatch.
        lossWatch = std::make_unique<DeviceLossWatch> (*sender, "BriselCustomSync::start", [this] { stop(); });
        if (lossWatch->isLost())
            return;
    }

    messages = std::move (list);

    nextIndex = 0;
    running = true;
    waiting = false;
    ticksWaited = 0;
    consecutiveTimeouts = 0;
    waitForReplies = true;
    unconfirmed = 0;
    progress = 0.0;

    window.reset();
    ++transferNumber;
    // The dialog layer calls this after the window is gone, possibly after this object and its
    // page are gone too, or after a later transfer began: then it does nothing.
    if (showsWindow)
        window = DialogLayer::get().showProgressWindow ("Saving...", progress, "Cancel",
            [self = juce::WeakReference<BriselCustomSync> (this), number = transferNumber]
            {
                if (self != nullptr && self->transferNumber == number)
                    self->cancel();
            });

    if (! steppedByHand)
        startTimer (tickMs);
}

void BriselCustomSync::timerCallback()
{
    if (! running)
        return;

    if (waiting)
    {
        // A message sent on tick 0 is given up on tick 10, about 100 ms later, and the next one
        // goes out in that same tick.
        if (++ticksWaited < ticksPerReply)
            return;

        // The reply is taken as missing: the message is not resent, the transfer goes on.
        waiting = false;
        // A reply sets this count back to 0, so only misses in a row add up; once waiting is off
        // it stays off until the next start.
        if (++consecutiveTimeouts >= missesBeforeNoWait)
            waitForReplies = false;
        ++unconfirmed;
        ++nextIndex;
    }

    if (nextIndex < (int) messages.size())
    {
        sendNext();
        return;
    }

    // Read before stop, which empties messages; unconfirmed survives it.
    const int total = (int) messages.size();
    stop();
    // Missing replies are not retried, so the user learns that the slot may be incomplete.
    if (unconfirmed > 0)
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Save Incomplete",
                                                juce::String (unconfirmed) + " of " + juce::String (total)
                                                    + " messages were not confirmed; the device may hold an incomplete preset.");
}

void BriselCustomSync::sendNext()
{
    if (sender != nullptr)
        sender->sendToMidiOutputs (messages[(size_t) nextIndex], {});

    if (waitForReplies)
    {
        waiting = true;
        ticksWaited = 0;
    }
    else
    {
        // handleAck ignores replies while waiting is false, so this message can no longer be
        // confirmed and is counted at once.
        ++unconfirmed;
        ++nextIndex;
    }
    updateProgress();
}

// Only moves the index; the next message goes out on the following tick. A second reply before
// that tick finds waiting false and is dropped.
void BriselCustomSync::handleAck()
{
    if (! running || ! waiting)
        return;

    ++nextIndex;
    waiting = false;
    consecutiveTimeouts = 0;
    updateProgress();
}

void BriselCustomSync::updateProgress()
{
    // With 39 of 195 messages settled this gives 0.2; the empty case avoids dividing zero by zero.
    progress = messages.empty() ? 1.0 : juce::jlimit (0.0, 1.0, (double) nextIndex / (double) messages.size());
}

// May be called when nothing runs. nextIndex, unconfirmed and progress keep their values, so they
// can still be read afterwards.
void BriselCustomSync::stop()
{
    stopTimer();
    running = false;
    waiting = false;
    window.reset();
    messages.clear();
}

void BriselCustomSync::cancel()
{
    if (! running)
        return;

    stop();
    // The end message never went out: the device's slot holds part of the layout.
    DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Save Cancelled",
                                            "The transfer was cancelled; the user slot may hold an incomplete preset.");
}

} // namespace Lumenstation
