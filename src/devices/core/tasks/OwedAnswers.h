#pragma once

namespace Lumenstation
{

/** The answers still owed to one message of a write whose answer names nothing (any answer of its
    kind confirms whatever waits), where a message may go out again when its answer is slow.

    Every copy sent owes one answer, and the first answer confirms the message. While more copies
    went out than answers came, an answer may yet come for a copy already answered (the first
    copy's answer was only late, and the resend is answered too): taken for the next message's
    answer, it would confirm a message the device may never have got. So a message sent more than
    once holds the next one back until the answers still owed have come, each dropped, or until
    holdPolls polls after the confirming answer have passed with none. A message sent once goes on
    at its answer, at once. Whatever is owed when the wait has passed is forgotten with the
    message.

    Message thread (or its lock) only. */
class OwedAnswers
{
public:
    explicit OwedAnswers (int holdPolls) noexcept : holdLimit (holdPolls) {}

    /** A new message goes out: what an earlier one owed no longer counts. */
    void sentFirst() noexcept        { copies = 1; answers = 0; heldPolls = 0; }
    /** The awaited message went out again. */
    void sentAgain() noexcept        { ++copies; }
    /** Nothing is awaited any more (the message was given up, or the write ended). */
    void clear() noexcept            { copies = answers = heldPolls = 0; }

    /** An answer came: the first confirms the awaited message, a later one is the answer of
        another of its copies; with nothing awaited it is dropped. */
    void answerArrived() noexcept    { if (copies > 0) ++answers; }

    bool isAwaiting() const noexcept  { return copies > 0; }
    bool isConfirmed() const noexcept { return answers > 0; }

    /** Whether the message after the awaited one may go: the awaited one is confirmed and no
        answer of its copies is owed any more, or the hold has lasted holdPolls polls. */
    bool mayGoOn() const noexcept;

    /** One poll while the confirmed message holds the next back: counts towards the hold. */
    void pollHeld() noexcept;

private:
    const int holdLimit;
    int copies = 0, answers = 0, heldPolls = 0;
};

} // namespace Lumenstation
