#pragma once

#include "devices/core/params/ParameterState.h"
#include "devices/core/tasks/TaskRunner.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <functional>
#include <memory>
#include <vector>

namespace Lumenstation
{
class AppEnvironment;
class Device;

/** What a family tells ParameterSync: its timing, its sync list, how it builds the get and set
    message of one list item, how it recognises that item's reply, and the texts it shows. */
struct ParameterSyncFamily
{
    int tickMs = 10;            // one list item (or one wait step) per poll of this length
    int ticksPerResend = 5;     // polls between a request and its next resend
    int maxResends = 4;         // resends before the item is given up
    juce::String logName;       // class name the log lines start with
    juce::String itemsName;     // "blocks", "parameters": log line of unanswered items
    juce::String noticeItems;   // "settings blocks", "settings": notice of unanswered items

    std::function<std::vector<int>()> buildList;
    /** The get (asRequest) or set message of one list item. */
    std::function<juce::MidiMessage (int item, const ParameterState&, bool asRequest)> buildMessage;
    /** The name of one list item in the sender's log ("Get <name>", "Set <name>"). */
    std::function<juce::String (int item)> itemName;
    /** True when a device message is the reply to the request of this list item. */
    std::function<bool (int item, int command, const juce::uint8* payload, int length)> matchesReply;
};

/** Moves the whole parameter state between program and device, one list item per poll. A read
    pass sends the get of each item and waits for its reply, asking again ("Resend Request")
    every ticksPerResend polls up to maxResends times before giving the item up; a write pass sends
    each item as a set message without waiting. The device is busy (status 4) while a pass runs,
    and ready (3) or cancelled (15) afterwards.

    A read in which no item answered leaves the device not responding (17) instead of reporting
    the editor's values as the device's; a read with some items unanswered ends ready but not
    synced, and says so in the log and in a notice.

    Each pass is its own stepper on the task runner, so a cancel from the window of a pass that
    has ended never reaches a newer one. Message thread only (the runner polls under the
    message-manager lock). */
class ParameterSync
{
public:
    enum Mode { readMode = 0, writeMode = 1 };

    /** Family, sender, device, state and runner outlive the sync. */
    ParameterSync (const ParameterSyncFamily& family, AppEnvironment& sender, Device& device,
                   ParameterState& state, TaskRunner& runner);
    ~ParameterSync();

    /** Begins a pass; ignored while one runs. */
    void start (Mode mode, const juce::String& title);
    /** Ends a running pass as cancelled; nothing otherwise. */
    void cancel();
    /** A device message after the decoder stored it: advances a read pass waiting for that item. */
    void handleReply (int command, const juce::uint8* payload, int length);

    bool isRunning() const noexcept;
    /** Items the last read pass gave up. */
    int getSkipped() const noexcept { return lastSkipped; }

private:
    class Pass;
    friend class Pass;

    const ParameterSyncFamily& family;
    AppEnvironment& sender;
    Device& device;
    ParameterState& state;
    TaskRunner& runner;
    std::unique_ptr<TaskRunner::Task> task;
    Pass* pass = nullptr;      // the stepper of task, while it runs
    int lastSkipped = 0;

    JUCE_DECLARE_NON_COPYABLE (ParameterSync)
};

/** The sync of one family: a ParameterSync with the data the family's function gives. */
template <const ParameterSyncFamily& (*familyData)()>
class FamilyParameterSync : public ParameterSync
{
public:
    /** Sender, device, state and runner outlive the sync. */
    FamilyParameterSync (AppEnvironment& s, Device& d, ParameterState& st, TaskRunner& r)
        : ParameterSync (familyData(), s, d, st, r)
    {
    }
};

} // namespace Lumenstation
