/*
 * Moves presets between the device and a ".syx" file, in steps driven by poll(). The constructor
 * fixes the kind and count of the mode; the first poll() opens the temporary or reads the import
 * file through prepare(). From then on poll() and handlePresetReply() work through shared state: a
 * send clears hasReply and sets waiting, the answer fills reply, and a later poll() judges it
 * before it sends again. A transfer closes in end(), which tells the user, or in cancelled(),
 * which does not. A second, smaller stepper counts polls while a factory reset awaits its answer.
 */
#include "QuentaPresetTransfer.h"
#include "devices/core/sysex/SysExSplit.h"
#include "QuentaProtocol.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/BoundedFile.h"
#include "platform/DialogLayer.h"

namespace Lumenstation
{

namespace
{
    // Trellon and Controller modes share a request because it carries no kind; poll() checks the
    // kind of the answer instead. Called for export modes only, so the default case stands for
    // exportTrellonGlobalData.
    juce::MidiMessage requestOf (int mode)
    {
        switch (mode)
        {
            case exportTrellonCurrentPreset:
            case exportControllerCurrentPreset: return quentaExportCurrentPresetRequest();
            case exportTrellonCurrentPage:      return quentaExportCurrentPageRequest();
            case exportTrellonAllPresets:
            case exportControllerAllPresets:    return quentaExportAllPresetsRequest();
            default:                            return quentaExportGlobalDataRequest();
        }
    }
}

std::vector<std::vector<juce::uint8>> parsePresetBytes (const juce::uint8* data, size_t size)
{
    return splitSysExBytes (data, size);
}

juce::Result parsePresetFile (const juce::File& file, std::vector<std::vector<juce::uint8>>& messages)
{
    // Cleared first, so a failed load leaves an empty list and not the caller's earlier messages.
    messages.clear();
    juce::MemoryBlock block;
    if (auto loaded = loadBoundedFile (file, maxPresetFileBytes, block); loaded.failed())
        return loaded;

    return splitSysExFile (static_cast<const juce::uint8*> (block.getData()), block.getSize(), "preset messages", messages);
}

bool isImportablePresetMessage (const std::vector<juce::uint8>& m, juce::uint8 kind)
{
    // F0 00 20 32 ?? 64 04 kind ... F7
    if (m.size() < 9 || m.size() > (size_t) maxPresetMessageBytes || m.front() != 0xf0 || m.back() != 0xf7)
        return false;
    // The minimum of 9 bytes checked above makes index 7 valid. m[4] is the device byte, which
    // read() does not compare either, so messages that differ only there are treated alike.
    if (m[1] != 0x00 || m[2] != 0x20 || m[3] != 0x32 || m[5] != 0x64 || m[6] != QuentaProtocol::pageData || m[7] != kind)
        return false;
    return isMidiSysEx (m.data(), m.size());
}

juce::String presetImportRefusal (const juce::File& file, const juce::Result& why)
{
    return "The file " + file.getFileName() + " cannot be imported: " + why.getErrorMessage() + ".";
}

bool acceptPresetImportFile (const juce::File& file, const juce::String& title)
{
    // These messages serve the check alone and are dropped; prepare() reads the file again. A
    // readable file without messages of the page's kind passes here and is turned down there.
    std::vector<std::vector<juce::uint8>> messages;
    const auto read = parsePresetFile (file, messages);
    if (read.wasOk())
        return true;

    const auto text = presetImportRefusal (file, read);
    juce::Logger::writeToLog ("QuentaPresetTransfer::acceptPresetImportFile : " + text);
    DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, title, text);
    return false;
}

//==============================================================================
juce::uint8 QuentaPresetTransfer::kindOf (int mode) noexcept
{
    // Modes 0 to 3 and 6 give the Trellon kind. The outcomes 8 and 9 would fall to the Controller
    // kind, so the constructor stores the result while mode still names the operation.
    return (mode <= exportTrellonGlobalData || mode == importTrellonPresets) ? QuentaProtocol::trellonData
                                                                             : QuentaProtocol::controllerData;
}

int QuentaPresetTransfer::countOf (int mode) noexcept
{
    // Requests to send, indexed by export mode: mode 1 gives 128. Imports get 0 here, and
    // prepare() sets their count from the file.
    constexpr int counts[] { 8, 128, 1536, 2, 8, 512 };
    return juce::isPositiveAndBelow (mode, 6) ? counts[mode] : 0;
}

juce::String QuentaPresetTransfer::descriptionOf (int mode)
{
    const char* texts[] { "Export Trellon Current Preset", "Export Trellon Current Page", "Export Trellon All Preset",
                          "Export Trellon Global Data", "Export Controller Current Preset", "Export Controller All Preset",
                          "Import Trellon Preset", "Import Controller Preset" };
    // The order of the texts must follow ImportExportMode, since the mode is the index. The
    // outcomes 8 and 9 give an empty text.
    return juce::isPositiveAndBelow (mode, 8) ? texts[mode] : "";
}

QuentaPresetTransfer::QuentaPresetTransfer (AppEnvironment& s, int m, const juce::File& f, const juce::String& t)
    : sender (s), mode (m), file (f), title (t), kind (kindOf (m)), count (countOf (m))
{
}

QuentaPresetTransfer::~QuentaPresetTransfer()
{
    // An export that did not end keeps the old target: the stream closes, the temporary goes.
    stream.reset();
    // The stream has to be closed by now: TemporaryFile deletes its file when destroyed, and
    // Windows can refuse that for an open file.
    temporary.reset();
}

bool QuentaPresetTransfer::prepare()
{
    // Set before anything can fail, so the work is done once. Each failure below goes through
    // end(), which sets finished and makes later polls return false.
    prepared = true;

    if (! juce::isPositiveAndBelow (mode, (int) importExportDone))
    {
        end (importExportFailed, "Unknown operation.");
        return false;
    }

    if (isExport())
    {
        temporary = std::make_unique<juce::TemporaryFile> (file, juce::TemporaryFile::useHiddenFile);
        stream = std::make_unique<juce::FileOutputStream> (temporary->getFile(), 16384);
        if (! stream->openedOk())
        {
            // Without this reset end() would find a stream and try to put the temporary in place
            // of the target.
            stream.reset();
            end (importExportFailed, "The file " + file.getFullPathName() + " could not be written.");
            return false;
        }
        return true;
    }

    std::vector<std::vector<juce::uint8>> inFile;
    if (auto read = parsePresetFile (file, inFile); read.failed())
    {
        end (importExportFailed, presetImportRefusal (file, read));
        return false;
    }

    for (auto& m : inFile)
    {
        if (isImportablePresetMessage (m, kind))
            messages.push_back (std::move (m));
        else
            ++skipped;
    }

    if (skipped > 0)
        juce::Logger::writeToLog ("QuentaPresetTransfer::prepare : " + juce::String (skipped)
                                  + " message(s) of the file skipped");

    // Only the messages kept are counted: 10 in the file with 3 skipped give 7, which both poll()
    // and getProgress() work with.
    count = (int) messages.size();
    if (count == 0)
    {
        end (importExportFailed, "The file " + file.getFileName() + " holds no presets for this page.");
        return false;
    }
    return true;
}

void QuentaPresetTransfer::handlePresetReply (const juce::MidiMessage& message)
{
    if (finished || ! message.isSysEx())
        return;

    const auto r = QuentaProtocol::read (message);
    if (! r || r.command != QuentaProtocol::pageData)
        return;

    // The bytes are copied because r points into message. Zeroing first means a short answer
    // leaves no remains of the one before: a payload of 0B 01 gives 04 0B 01 00 00 00.
    reply.fill (0);
    reply[0] = r.command;
    for (int i = 0; i < 5 && i < r.size; ++i)
        reply[(size_t) i + 1] = r.data[i];
    hasReply = true;

    if (stream != nullptr && isExport())
    {
        // The raw data includes F0 and F7, so the file becomes a row of complete messages that
        // parsePresetFile can split again.
        stream->write (message.getRawData(), (size_t) message.getRawDataSize());
        stream->flush();
    }
}

bool QuentaPresetTransfer::poll()
{
    // Checked ahead of prepare(), so a device lost before the first poll leaves no temporary
    // behind. cancelled() sets finished, which ends the stepper on the next line.
    if (! finished && lossWatch.isLost())
        cancelled();
    if (finished)
        return false;
    if (! prepared && ! prepare())
        return false;

    // An answer of another kind does not count, and the transfer goes on waiting.
    const bool answerOfKind = hasReply && reply[0] == QuentaProtocol::pageData && reply[1] == kind;

    if (isExport())
    {
        if (waiting)
        {
            if (! answerOfKind)
                return true;
            // reply[5] is the fifth payload byte. A value of 16 or more ends the export as failed,
            // yet end() still puts the messages written so far in place of the target.
            if (reply[5] > 15)
            {
                end (importExportFailed, "The device ended the export after " + juce::String (position) + " message(s).");
                return false;
            }
            waiting = false;
        }

        // Reached only when no answer is outstanding. With a count of 8, the poll that takes the
        // eighth answer finds position at 8 and ends.
        if (position >= count)
        {
            end (importExportDone, juce::String (position) + " message(s) exported to " + file.getFileName() + ".");
            return false;
        }

        sender.sendToMidiOutputs (requestOf (mode), descriptionOf (mode));
        hasReply = false;
        waiting = true;
        ++position;
        return true;
    }

    if (waiting)
    {
        if (! answerOfKind)
            return true;
        if (reply[2] == 2)
        {
            end (importExportFailed, "The device refused a preset: " + juce::String (accepted) + " of "
                                       + juce::String (count) + " message(s) accepted.");
            return false;
        }
        // The second payload byte decides: 1 accepts the message, 2 has ended the import above,
        // and other values keep it waiting until a later answer overwrites reply.
        if (reply[2] != 1)
            return true;
        waiting = false;
        ++accepted;
    }

    if (position >= count)
    {
        end (importExportDone, juce::String (accepted) + " message(s) imported"
                                   + (skipped > 0 ? ", " + juce::String (skipped) + " skipped." : juce::String (".")));
        return false;
    }

    const auto& m = messages[(size_t) position];
    sender.sendToMidiOutputs (juce::MidiMessage (m.data(), (int) m.size()), descriptionOf (mode));
    hasReply = false;
    waiting = true;
    ++position;
    return true;
}

void QuentaPresetTransfer::end (int outcome, const juce::String& text)
{
    // Read before mode takes the outcome, because isExport() is false for 8 and 9.
    const bool exporting = isExport();
    finished = true;
    waiting = false;
    mode = outcome;

    // An export that ran (to its end or to the device's check byte) replaces the target.
    if (exporting && stream != nullptr)
    {
        stream->flush();
        const bool ok = stream->getStatus().wasOk();
        // Closed before the replacement, since an open file may not be movable on Windows. The
        // status is taken first, as it goes with the stream.
        stream.reset();
        if (! ok || ! temporary->overwriteTargetFileWithTemporary())
        {
            outcome = mode = importExportFailed;
            juce::Logger::writeToLog ("QuentaPresetTransfer::end : " + file.getFullPathName() + " could not be written");
        }
    }

    juce::Logger::writeToLog ("QuentaPresetTransfer::end : " + text);
    DialogLayer::get().showMessageBoxAsync (outcome == importExportDone ? DialogLayer::Icon::info : DialogLayer::Icon::warning,
                                            title, text);
}

void QuentaPresetTransfer::cancelled()
{
    // The partly written temporary is deleted with the stepper; the target stays as it was.
    finished = true;
    waiting = false;
    stream.reset();
    temporary.reset();
}

double QuentaPresetTransfer::getProgress() const
{
    // Counts messages sent, not answered: 2 of 8 give 0.25, and 1.0 is reached while the last
    // answer is still awaited. An import shows 0.0 until prepare() has set count.
    return count <= 0 ? 0.0 : juce::jlimit (0.0, 1.0, (double) position / (double) count);
}

//==============================================================================
bool QuentaFactoryReset::poll()
{
    // An answer, a cancel or a lost device ends the wait without a box. Only the poll that brings
    // polls to timeoutPolls shows one.
    if (finished || answered || lossWatch.isLost())
        return false;

    if (++polls >= timeoutPolls)
    {
        finished = timedOut = true;
        juce::Logger::writeToLog ("QuentaFactoryReset::poll : no answer from the device");
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Reset", "Device did not answer the reset");
        return false;
    }
    return true;
}

} // namespace Lumenstation
