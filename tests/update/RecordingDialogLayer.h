/*
 * Stands in for the real dialogs in tests: nothing is shown and nothing waits. Message boxes go
 * into a list, and choosers return at once with an answer prepared beforehand.
 */
#pragma once

#include "platform/DialogLayer.h"
#include <deque>

namespace Lumenstation::test
{

/** Records every box; choosers answer from a queue (an empty queue cancels). */
struct RecordingDialogLayer : DialogLayer
{
    std::vector<MessageBox> boxes;
    std::vector<juce::String> chooserTitles;
    std::deque<std::optional<juce::File>> answers;

    void showMessageBoxAsync (Icon icon, const juce::String& title, const juce::String& text,
                              const juce::String& button, juce::Component*) override
    {
        boxes.push_back ({ icon, title, text, button });
    }

    void showOkCancelBoxAsync (Icon, const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                               juce::Component*, std::function<void (bool)> onResult) override
    {
        // Answers as cancelled, and does so before this call returns, so the callback must not
        // count on running later.
        if (onResult) onResult (false);
    }

    // The choosers share one queue, oldest answer first. The title is recorded even if no answer
    // is left.
    std::optional<juce::File> next (const juce::String& title)
    {
        chooserTitles.push_back (title);
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }

    std::optional<juce::File> chooseFileToOpen (const juce::String& t, const juce::File&, const juce::String&) override { return next (t); }
    std::optional<juce::File> chooseFileToSave (const juce::String& t, const juce::File&, const juce::String&) override { return next (t); }
    std::optional<juce::File> chooseDirectory (const juce::String& t, const juce::File&) override { return next (t); }
};

} // namespace Lumenstation::test
