#pragma once

#include "VersionedStepper.h"
#include <vector>

namespace Lumenstation
{
class VersionedFrame;

/** One message a sync sends after the settings lists: a request (read direction) or a value
    (write direction) of something that is no one-byte setting, such as a knob slot. */
struct VersionedSyncItem
{
    juce::MidiMessage message;
    juce::String statusText;     // the progress window's text while it is sent
    juce::String description;    // sent with the message
    int replyKey;                // the key under which a request awaits its answer (AwaitedAnswer)
};

/** What a family's settings sync walks: its frame, its settings ids in order and, for a family
    with favourites, their frame and ids; then any further items. */
struct VersionedSyncLists
{
    const VersionedFrame& frame;
    std::vector<juce::uint8> settingsIds;
    const VersionedFrame* favouritesFrame = nullptr;
    std::vector<juce::uint8> favouriteIds {};
    /** The implementation's awaited answer, through which its reply parser ends a request's wait:
        a settings request awaits the answer keyed by its command, a favourite's by 0x100 plus
        its id, a further item's by its replyKey. Null: no answer is named, and every wait lasts
        until the device manager gives up. */
    AwaitedAnswer* answers = nullptr;
    /** Sent after the settings (and favourites), one per poll; in the read direction each waits
        for its answer like a settings request. */
    std::vector<VersionedSyncItem> extraItems {};
    int pollIntervalMs = 100;
    /** Polls an unanswered request waits before it is sent again ("Resend Request"), again in
        every later waiting poll of the same phase; 0: never. The count starts afresh with every
        device-check step and when the settings, or a group of further items, are done. */
    int resendAfterPolls = 0;
};

/** The settings sync of the 5-byte families, read direction ("Syncing...") or write direction
    ("Loading"). It first checks that the device runs its application (bootloader-status request,
    three tries), then sends one parameter message per poll: in the read direction a request per
    answer, in the write direction each value of the settings page. It works while the status is
    DEVICE_BUSY (4) and ends with DEVICE_READY (3) and the synced or sent flag set.

    A read checks every answer: only the answer to the request that waits ends its wait (a value
    the device sends on its own, or a late second answer to an earlier request, leaves it running).
    When the status came back without that answer (the device fell silent, or answered in a form
    that cannot be read, and the device manager gave up waiting), the read ends at once with
    DEVICE_READY and the synced flag cleared.

    A family may have unanswered requests sent again (VersionedSyncLists::resendAfterPolls):
    the device-check request, each settings request and each further item of the read. */
class VersionedSyncStepper : public VersionedStepper
{
public:
    static constexpr int pollIntervalMs = 100;

    VersionedSyncStepper (AppEnvironment& sender, Device& device, VersionedSyncLists lists, bool readDirection);

    bool isReadDirection() const noexcept { return readDirection; }
    int getTotal() const noexcept { return total; }

    /** Sends one settings parameter: a request, or in the write direction the page's value. */
    void sendParameterById (juce::uint8 id);
    /** Sends one favourite: a request, or in the write direction the favourites page's value. */
    void sendFavParameterById (juce::uint8 id);

    void cancelled() override;

private:
    void step() override;
    void checkDevice();
    void stepList (const std::vector<juce::uint8>& ids, bool favourites);
    void stepExtras();
    /** The phase after a list: the favourites, the further items or the idle phase. */
    int phaseAfter (int finishedPhase) const;
    void requestValue (const VersionedFrame& frame, juce::uint8 id, int replyKey);
    /** Whether the read cannot go on: the last request's value did not come, so the read has
        ended. */
    bool lastAnswerMissing();
    int endPhase() const noexcept { return lists.favouriteIds.empty() ? 5 : 4; }

    static constexpr int extrasPhase = 7;

    const VersionedSyncLists lists;
    const bool readDirection;
    int phase = 0;
    int count = 0;
    int total = 0;
    size_t position = 0;
    int awaitedReply = -1;
};

} // namespace Lumenstation
