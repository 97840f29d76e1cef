#pragma once

#include "devices/core/DeviceLossWatch.h"
#include "devices/core/tasks/TaskStepper.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Lumenstation
{

class AppEnvironment;

/** What a preset transfer does; 8 and 9 are its outcomes (done, failed). */
enum ImportExportMode : int
{
    exportTrellonCurrentPreset = 0, exportTrellonCurrentPage = 1, exportTrellonAllPresets = 2,
    exportTrellonGlobalData = 3, exportControllerCurrentPreset = 4, exportControllerAllPresets = 5,
    importTrellonPresets = 6, importControllerPresets = 7,
    importExportDone = 8, importExportFailed = 9
};

/** The longest preset message an import sends: the device takes none longer. */
inline constexpr int maxPresetMessageBytes = 1024;

/** The largest preset file an import reads. The most the device holds of one kind is the
    Trellon's: its 1,536 presets (the all-presets export) and its 2 global-data messages; each
    message is at most maxPresetMessageBytes. A file of more than that cannot be the device's
    own data and is refused before it is read. */
inline constexpr juce::int64 maxPresetFileBytes = (1536 + 2) * (juce::int64) maxPresetMessageBytes;

/** The complete SysEx messages (F0 .. F7) in a preset file of at most maxPresetFileBytes, in file
    order: bytes outside such runs are skipped, an F0 without a later F7 is dropped, and an F0
    inside a run starts a new one. A missing, unreadable or larger file, or one that holds no
    message or a message that is not MIDI (splitSysExFile), gives none and a failure that says
    why; a larger one is not read. */
juce::Result parsePresetFile (const juce::File& file, std::vector<std::vector<juce::uint8>>& messages);
std::vector<std::vector<juce::uint8>> parsePresetBytes (const juce::uint8* data, size_t size);

/** Whether a preset message may go to the device in an import of this kind (0x0B Trellon,
    0x0C Controller): a Quenta command-0x04 message of that kind, MIDI (isMidiSysEx), at most
    1,024 bytes. */
bool isImportablePresetMessage (const std::vector<juce::uint8>& message, juce::uint8 kind);

/** What the user is told of an import file that parsePresetFile refuses: "The file <name> cannot
    be imported: <why>." */
juce::String presetImportRefusal (const juce::File& file, const juce::Result& why);

/** The check of a file chosen for an import, before anything is sent (the page's mode message
    included): parsePresetFile. A refused file is told in one box titled as the import, with
    presetImportRefusal's text, and logged. Returns whether the import may go on with it. */
bool acceptPresetImportFile (const juce::File& file, const juce::String& title);

/** Exports the device's presets to a ".syx" file or imports such a file, one message per device
    answer. An export writes to a temporary sibling of the target, which replaces the target only
    when the export has ended (normally or by the device's check byte); a cancelled or failed
    export leaves the old target as it was. An import sends only the file's messages that are
    presets of the page's kind and skips the rest; a file with none, or one parsePresetFile
    refuses, is refused. The outcome is shown in a message box. */
class QuentaPresetTransfer : public TaskStepper
{
public:
    static constexpr int pollMs = 20;

    QuentaPresetTransfer (AppEnvironment& sender, int mode, const juce::File& file, const juce::String& title);
    ~QuentaPresetTransfer() override;

    /** A command-0x04 answer of the device (message thread). */
    void handlePresetReply (const juce::MidiMessage& message);

    bool poll() override;
    void cancelled() override;
    double getProgress() const override;
    juce::String getStatusText() const override { return title; }
    int getPollInterval() const override { return pollMs; }

    int getMode() const noexcept       { return mode; }
    int getNumSent() const noexcept    { return position; }
    int getNumSkipped() const noexcept { return skipped; }

    /** The expected kind, request, description and count of a mode. */
    static juce::uint8 kindOf (int mode) noexcept;
    static int countOf (int mode) noexcept;
    static juce::String descriptionOf (int mode);

private:
    bool isExport() const noexcept { return mode >= 0 && mode <= exportControllerAllPresets; }
    bool prepare();
    void end (int outcome, const juce::String& text);

    AppEnvironment& sender;
    // The transfer belongs to the device it was made for: once that device is lost it ends as
    // cancelled, with no box, instead of waiting for answers that cannot come.
    DeviceLossWatch lossWatch { sender, "QuentaPresetTransfer::poll" };
    int mode;
    juce::File file;
    juce::String title;
    juce::uint8 kind;
    int count = 0, position = 0, accepted = 0, skipped = 0;
    bool prepared = false, waiting = false, finished = false;

    std::vector<std::vector<juce::uint8>> messages;
    std::unique_ptr<juce::TemporaryFile> temporary;
    std::unique_ptr<juce::FileOutputStream> stream;

    // The last answer handed over (command, kind, data 1 .. 4), cleared before each send.
    std::array<juce::uint8, 6> reply {};
    bool hasReply = false;
};

/** Keeps the busy window of a factory reset up until the device answers (stop), the user
    cancels, or the time-out passes, which tells the user the device did not answer. */
class QuentaFactoryReset : public TaskStepper
{
public:
    static constexpr int pollMs = 100;
    static constexpr int timeoutPolls = 150;   // 15 s

    /** Waits for the answer of the device that sender sends for; once that device is lost it
        waits no longer and tells nothing. */
    explicit QuentaFactoryReset (AppEnvironment& sender) : lossWatch (sender, "QuentaFactoryReset::poll") {}

    /** Set when the device answered the reset. */
    std::atomic<bool> answered { false };

    bool poll() override;
    void cancelled() override { finished = true; }
    double getProgress() const override { return -1.0; }
    juce::String getStatusText() const override { return "Factory Reset..."; }
    int getPollInterval() const override { return pollMs; }

    bool hasTimedOut() const noexcept { return timedOut; }

private:
    DeviceLossWatch lossWatch;
    int polls = 0;
    bool finished = false, timedOut = false;
};

} // namespace Lumenstation
