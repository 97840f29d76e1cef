/*
 * Handles the sequencer families on top of VersionedStandardImp: it turns device replies into
 * settings, notes and status changes, saves and loads the sequences, and starts the transfers.
 * processIncomingMidi passes sequence commands to handleSequenceReply, which writes into
 * sequencerState; the editor and the sequence steppers are built on that state too. The sync items
 * added here carry a reply key, and answerArrived reports a reply under the same key, so both
 * places must compute keys alike. Transfers need a sender and a device, so setDevice has to come
 * first.
 */
#include "VersionedSequencerImp.h"
#include "devices/versioned/pages/SequencerSettingsModel.h"
#include "devices/versioned/sequencer/ui/SeqPage.h"
#include "devices/versioned/protocol/VersionedFrame.h"
#include "devices/versioned/protocol/SevenBitCodec.h"
#include "devices/versioned/threads/VersionedSyncStepper.h"
#include "devices/versioned/sequencer/SequenceFile.h"
#include "devices/versioned/threads/SequencerBootloaderStepper.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/DeviceIdentity.h"
#include <cmath>
#include <cstring>

namespace Lumenstation
{

namespace
{
    constexpr int prefixSize = 7;      // 00 20 32 00 01 <family> 7F; the command follows
    constexpr int firstValue = prefixSize + 1;
}

VersionedSequencerImp::VersionedSequencerImp (AppEnvironment* s, const VersionedFamilyInfo& f)
    : VersionedStandardImp (s, f), sequencerState (f.modelName)
{
}

VersionedSequencerImp::~VersionedSequencerImp()
{
    // Ends a running request while the members of this object still exist.
    stopBootloaderRequest();
}

void VersionedSequencerImp::requestBootloaderMode()
{
    // An earlier request is ended first, even when there is no sender or device to start a new one
    // with, so at most one is held.
    stopBootloaderRequest();
    if (sender == nullptr || device == nullptr)
        return;

    const bool repeats = repeatsBootloaderRequest();
    const auto description = repeats ? "Request " + family.modelName + "  BootLoader Mode" : juce::String ("Request BootLoader Mode");
    // Cancellable either way: the repeating request never ends by itself, so a device that ignores
    // it would otherwise leave the user behind a window that never closes.
    bootloaderRequest = start (family.modelName + " Booloader Mode...", true,
                               std::make_unique<SequencerBootloaderStepper> (*sender, *device, family.frame.build (0x77, 0, true),
                                                                             description, family.frame.build (0x74, 0, true), repeats));
}

void VersionedSequencerImp::startFirmwareUpdate (const juce::String& path)
{
    // Only the path is kept here; this method sends no firmware data itself but goes on to ask for
    // bootloader mode.
    firmwarePathHolder() = path;

    // The one-time request (Halvo) is sent once the bootloader is asked for; the repeating one
    // (Merrow) reads no status.
    if (! repeatsBootloaderRequest() && device != nullptr)
        device->setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);

    requestBootloaderMode();
}

void VersionedSequencerImp::stopBootloaderRequest()
{
    // With no request held there is nothing to do, so this can be called repeatedly and from the
    // destructor.
    if (bootloaderRequest != nullptr)
    {
        bootloaderRequest->stop();
        bootloaderRequest.reset();
    }
}

void VersionedSequencerImp::stopFirmwareUpdate() { stopBootloaderRequest(); }

SequenceEditor& VersionedSequencerImp::getSequenceEditor()
{
    // Built on the first call and then reused, so the sender, the builders and the
    // gateResizesNotes() answer are those of that moment.
    if (sequenceEditor == nullptr)
        sequenceEditor = std::make_unique<SequenceEditor> (sequencerState, sender, sequenceBuilders(), gateResizesNotes());
    return *sequenceEditor;
}

juce::String VersionedSequencerImp::getPageName (int index)
{
    VersionedStandardImp::getPageName (index);   // the log line
    return index == 0 ? family.firstPageName : (index == 1 ? family.otherPageName : juce::String ("NoName"));
}

// Index 1 is the sequencer page, created on the first request and then reused; other indexes go to
// the base. The page stays owned here, so the caller must not delete the returned pointer.
juce::Component* VersionedSequencerImp::getPage (int index)
{
    if (index != 1)
        return VersionedStandardImp::getPage (index);

    if (sequencerPage == nullptr)
    {
        sequencerPage = createSequencerPage();
        // The callbacks capture this, so the page must not call them once this object is gone.
        // They drop the result, so the page is not told when a transfer is refused.
        sequencerPage->setSequenceTransfers ([this] (int seq) { syncSequence (seq); },
                                             [this] (int seq) { updateSequence (seq); });
    }
    return sequencerPage.get();
}

// Null when there is no settings model or it is of another type, so callers check the result
// before using it.
SequencerSettingsModel* VersionedSequencerImp::getSequencerModel()
{
    return dynamic_cast<SequencerSettingsModel*> (getSettingsModel());
}

// Acts only when the current status is exactly `from`; a reply that comes in any other state
// leaves it alone.
void VersionedSequencerImp::moveStatus (int from, int to)
{
    if (device != nullptr && device->getStatus() == from)
        device->setStatus (to);
}

// Returns the tempo as whole beats per minute, or -1 when the block holds none. The unpacked block
// is a byte 4 followed by the four bytes of a float: 04 00 00 F0 42 gives the bits 42F00000, which
// is 120.
int VersionedSequencerImp::tempoOfBlock (const juce::uint8* bytes, int size)
{
    // At most 27 packed bytes, giving at most 24; a longer block is none.
    if (bytes == nullptr || size <= 0 || size > 27)
        return -1;

    juce::uint8 block[24] {};
    const int unpacked = SevenBitCodec::unpack (bytes, size, block, (int) sizeof (block));
    if (unpacked < 5 || block[0] != 4)
        return -1;

    // An IEEE-754 single, least significant byte first.
    const juce::uint32 bits = (juce::uint32) block[1] | ((juce::uint32) block[2] << 8)
                            | ((juce::uint32) block[3] << 16) | ((juce::uint32) block[4] << 24);
    // Copying the bits keeps the float's pattern; a cast would convert the integer's value
    // instead.
    float bpm = 0.0f;
    std::memcpy (&bpm, &bits, sizeof (bpm));

    // Anything that is no tempo at all (not a number, negative, absurdly fast) is not shown.
    if (! std::isfinite (bpm) || bpm < 0.0f || bpm >= 100000.0f)
        return -1;

    // The check above has to come first, because converting a NaN or a value outside the range of
    // int is undefined.
    return (int) bpm;   // truncated towards zero; the whole number, also above 255
}

void VersionedSequencerImp::processIncomingMidi (const juce::MidiMessage& message)
{
    // The frame compares the prefix up to the family byte (the byte after it is not examined) and
    // makes sure a command follows. Only the full 14-byte product-information reply is taken: a
    // shorter form would have its second version read past the message's end.
    int n = 0;
    const auto* d = frameDataOf (message, n);
    if (d == nullptr)
        return;

    const int command = d[prefixSize];
    // The model may be missing: knob and tempo replies then have no effect, while a plain settings
    // reply still ends the wait for it.
    auto* model = getSequencerModel();

    switch (command)
    {
        case 0x00:
            if (n >= 14 && sender != nullptr)
                sender->setDeviceFirmwareVersion (SevenBitCodec::read24 (d + 8), SevenBitCodec::read24 (d + 11));
            return;

        case 0x59: case 0x5a: case 0x5b: case 0x5c:
        {
            // With more than one bank the values are bank, slot and knob byte, 11 bytes with
            // prefix and command; otherwise they are slot and knob byte, 10 bytes.
            const bool banked = model != nullptr && model->getTables().banks > 1;
            if (n < (banked ? 11 : 10))
                return;

            // Only a reply the model accepts ends the wait. The key uses the same command, bank
            // and slot as in addSyncItems, with bank 0 when there is a single bank.
            if (model != nullptr && model->handleKnobReply (command, d + firstValue, n - firstValue))
                answerArrived (knobReplyKey (command, banked ? d[8] : 0, banked ? d[9] : d[8]));
            return;
        }

        case 0x70:
            // 14 to 35 bytes leave 6 to 27 after the command. Fewer than six 7-bit bytes cannot
            // carry the five bytes that tempoOfBlock needs.
            if (n >= 14 && n <= 35)
                if (const int tempo = tempoOfBlock (d + firstValue, n - firstValue); tempo >= 0 && model != nullptr)
                    model->showTempo (tempo);
            return;

        case 0x74:
            if (n >= 9)
            {
                passModeAnswer (d[8]);
                answerArrived (VersionedStepper::modeAnswerKey);
                moveStatus (DeviceStatus::BOOTLOADER_STATUS_REQUESTED, DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
            }
            return;

        case 0x76: case 0x7d:
            // The device put its settings back: read them all again.
            if (device != nullptr)
                device->startSyncFromDevice();
            return;

        case 0x68: case 0x69: case 0x6a: case 0x6b: case 0x6c: case 0x6d: case 0x6e: case 0x6f: case 0x71:
            // The result is not needed: these commands end here even when nothing was changed, so
            // none of them is taken for a settings reply below.
            handleSequenceReply (command, d, n);
            return;

        default:
            break;
    }

    // In a family without channel presets the same command goes on as a plain settings reply.
    if (command == SequencerSettingsModel::presetCommand && model != nullptr && model->getTables().channelPresets)
    {
        // Two address bytes, the channel and the value make 12 bytes with prefix and command.
        if (n < 12)
            return;
        // A first address byte of 0 means the global row, whatever the second one says: 00 01 05
        // gives row 0 and channel 5, while 01 03 05 gives row 3 and channel 5.
        if (model->handlePresetReply (d + firstValue, n - firstValue))
            answerArrived (presetReplyKey (d[8] == 0 ? 0 : d[9], d[10]));
        return;
    }

    // A settings reply: shown without being sent back. It ends only the wait of the request for
    // that setting; any other reply leaves a waiting request waiting.
    if (n >= 9)
    {
        if (model != nullptr)
            model->updateParameter (command, d[8], juce::dontSendNotification);
        answerArrived (command);
    }

    // Also reached by a reply of prefix and command alone, which has no value to show.
    if (family.settingsRepliesAcknowledgeBlocks)
    {
        if (device != nullptr)
            device->releaseFirmwareWait();
    }
}

//==============================================================================
bool VersionedSequencerImp::handleSequenceReply (int command, const juce::uint8* d, int n)
{
    // d holds the prefix, the command at 7 and the values from 8 on; n counts them all.
    auto& state = sequencerState;
    // -1 when there is no value byte, so nothing past the end of the message is read.
    const int seq = n > 8 ? d[8] : -1;
    const bool known = SequencerState::isValidSequence (seq);

    switch (command)
    {
        case 0x6b: case 0x6c: case 0x6d:
            // Taken only at the exact length: the sequence and one value after the command.
            if (n != 10 || ! known)
                return false;
            // Swing and gate bytes are turned into items first; a gate byte that gives no item
            // above 0 leaves the gate as it is.
            if (command == 0x6b)
                state.setLength (seq, d[9]);
            else if (command == 0x6c)
                state.setSwing (seq, SequencerState::swingItemForDeviceValue (d[9]));
            else if (const int gate = SequencerState::gateItemForDeviceValue (d[9]); gate > 0)
                state.setGate (seq, gate);
            return true;

        case 0x6f:
            if (n >= 12 && known)
            {
                // Length, gate and swing come in one reply. A gate item below 0 is stored as 0
                // here, whereas reply 6D would leave the gate alone.
                state.setLength (seq, d[9]);
                state.setGate (seq, juce::jmax (0, SequencerState::gateItemForDeviceValue (d[10])));
                state.setSwing (seq, SequencerState::swingItemForDeviceValue (d[11]));
                // Stored before the answer is reported, so the length is in place when the wait
                // ends. It is held within 0 to maxLength.
                sequenceReplies.infoLength[(size_t) seq] = juce::jlimit (0, SequencerState::maxLength, (int) d[9]);
                answerArrived (SequenceSyncStepper::infoAnswerKey (seq));
            }
            return true;

        case 0x71:
            // Only the bytes that are there: the step's own count, never the terminator.
            if (n >= 10 && known)
            {
                // The data handed on starts with the sequence and the step, so its count is n - 8:
                // a message of 20 bytes passes on 12.
                handlePageData (0x71, d + 8, n - 8, true);
                answerArrived (SequenceSyncStepper::stepAnswerKey (seq, d[9]));
            }
            return true;

        case 0x68:
            // A note already at this step and pitch is left alone, so a repeated reply does not
            // add it twice.
            if (n == 11 && known && d[9] < SequencerState::maxLength && d[10] < 128
                && state.findNote (seq, d[10], d[9]) < 0)
            {
                // The device names only the place: the note takes the gate's length, full level,
                // the normal state and the ratchet its step already has.
                SequenceNote note;
                note.note = d[10];
                note.start = (float) d[9];
                note.length = SequencerState::noteLengthForGate (state.get (seq)->gate);
                // Looked up before the note is added, so that only notes already at this step can
                // lend their ratchet; with none there it is 0.
                const auto others = state.notesAtStep (seq, d[9]);
                note.ratchet = others.empty() ? 0 : state.get (seq)->notes[(size_t) others.front()].ratchet;
                state.addNote (seq, note);
            }
            return true;

        case 0x6a:
            if (n == 11 && known)
                state.removeNote (seq, state.findNote (seq, d[10], d[9]));
            return true;

        default:
            return false;   // 69 and 6E are not answered with anything to show
    }
}

void VersionedSequencerImp::handlePageData (int command, const juce::uint8* data, int size, bool fromDevice)
{
    if (command != 0x71 || ! fromDevice)
        return;

    // The Halvo replaces the notes of each step it is told; the Merrow reads into emptied
    // sequences and only adds, never a note twice.
    if (auto step = SequenceStepData::parse (data, size))
        sequencerState.applyStep (*step, syncReadsSequences());
}

// Sections below 1 are the settings; section n is sequence n - 1, so section 3 with id 6B gives
// the length of the sequence at index 2. Swing and gate are converted to device values, and an
// unknown sequence or id gives an empty var.
juce::var VersionedSequencerImp::getParameterValue (int section, int id)
{
    if (section < 1)
        return VersionedStandardImp::getParameterValue (section, id);

    const auto* s = sequencerState.get (section - 1);
    if (s == nullptr)
        return {};

    switch (id)
    {
        case 0x6b: return s->length;
        case 0x6c: return SequencerState::swingDeviceValue (s->swing);
        case 0x6d: return SequencerState::gateDeviceValue (s->gate);
        default:   return {};
    }
}

void VersionedSequencerImp::initialise (int scope)
{
    if (scope == 1)
        sequencerState.clearAllNotes();
}

//==============================================================================
void VersionedSequencerImp::saveState (juce::ValueTree& tree, bool defaults)
{
    VersionedStandardImp::saveState (tree, defaults);

    // Sequence children are added only to a defaults tree or to one that still has no children
    // after the base has saved. In the second case the loop below fills them with the current
    // sequences; a defaults tree keeps them as made.
    if (defaults || tree.getNumChildren() == 0)
    {
        if (defaults)
            tree.setProperty ("name", "default", nullptr);
        for (int i = 0; i < SequencerState::numSequences; ++i)
            tree.appendChild (sequencerState.makeDefaultSeqState (SequencerState::childName (i)), nullptr);
        if (defaults)
            return;
    }

    // Into the children that are there; a tree that lacks one keeps nothing of that sequence.
    for (int i = 0; i < SequencerState::numSequences; ++i)
        if (auto child = tree.getChildWithName (SequencerState::childName (i)); child.isValid())
            sequencerState.writeSequence (i, child);
}

bool VersionedSequencerImp::loadState (const juce::ValueTree& tree)
{
    // A tree may hold only settings or only sequences; loading fails only when the base loads
    // nothing and no sequence child is found.
    bool hasSequences = false;
    for (int i = 0; i < SequencerState::numSequences; ++i)
        hasSequences = hasSequences || tree.getChildWithProperty ("name", SequencerState::childName (i)).isValid();

    const bool settingsLoaded = VersionedStandardImp::loadState (tree);
    if (! settingsLoaded && ! hasSequences)
        return false;

    // From here on each sequence is replaced, and one the tree lacks is read from an invalid tree
    // rather than kept. Children are found by their name property here but by their type in
    // saveState, so a child needs both to be saved and loaded.
    for (int i = 0; i < SequencerState::numSequences; ++i)
        sequencerState.replace (i, sequencerState.readSequence (tree.getChildWithProperty ("name", SequencerState::childName (i))));
    return true;
}

void VersionedSequencerImp::resetToDefaults()
{
    VersionedStandardImp::resetToDefaults();
    sequencerState.resetToDefaults();
}

//==============================================================================
std::unique_ptr<SequenceSyncStepper> VersionedSequencerImp::makeSequenceStepper (SequenceSyncStepper::Plan plan)
{
    // Both pointers are dereferenced unchecked, so callers must make sure that sender and device
    // are set.
    return std::make_unique<SequenceSyncStepper> (*sender, *device, sequencerState, sequenceReplies,
                                                  getAwaitedAnswer(), sequenceBuilders(), std::move (plan));
}

// Builds the full sync: the base's settings steps and, chained after them, the sequences. Sending
// includes the sequences in any case; reading does so only when syncReadsSequences() is true.
std::unique_ptr<TaskStepper> VersionedSequencerImp::makeSyncStepper (VersionedSyncLists lists, bool readDirection)
{
    lists.resendAfterPolls = resendAfterPolls();
    auto settings = VersionedStandardImp::makeSyncStepper (std::move (lists), readDirection);
    if (readDirection && ! syncReadsSequences())
        return settings;

    SequenceSyncStepper::Plan plan;
    plan.readDirection = readDirection;
    plan.pollIntervalMs = family.syncPollIntervalMs;
    plan.resendAfter = resendAfterPolls();

    std::vector<std::unique_ptr<VersionedStepper>> steppers;
    // release() hands the ownership to the vector. The cast is unchecked, so the stepper made by
    // the base must be a VersionedStepper.
    steppers.emplace_back (static_cast<VersionedStepper*> (settings.release()));
    steppers.push_back (makeSequenceStepper (plan));
    return std::make_unique<ChainedStepper> (*device, readDirection, std::move (steppers));
}

bool VersionedSequencerImp::updateSequence (int seq)
{
    if (! canStartSequenceTask (seq))
        return false;

    SequenceSyncStepper::Plan plan;
    plan.readDirection = false;
    plan.sequences = { seq };
    plan.pollIntervalMs = family.syncPollIntervalMs;
    // Marked busy before the task starts, so a second call is refused by canStartSequenceTask,
    // which asks for DEVICE_READY.
    device->setStatus (DeviceStatus::DEVICE_BUSY);
    startSyncTask ("Updating sequence", makeSequenceStepper (plan));
    return true;
}

// The result speaks only of the file. Once read, the sequence stays imported and marked as a
// change, even when updateSequence declines because the device is not ready.
juce::Result VersionedSequencerImp::importSequence (int seq, const juce::File& file)
{
    auto result = SequenceFile::importSequence (sequencerState, seq, file);
    if (result.wasOk())
    {
        if (sender != nullptr)
            sender->setSettingsChanged (true);
        updateSequence (seq);
    }
    return result;
}

juce::Result VersionedSequencerImp::exportSequence (int seq, const juce::File& file) const
{
    return SequenceFile::exportSequence (sequencerState, seq, file);
}

bool VersionedSequencerImp::canStartSequenceTask (int seq) const
{
    return sender != nullptr && device != nullptr && SequencerState::isValidSequence (seq)
        && device->getStatus() == DeviceStatus::DEVICE_READY;
}

bool VersionedSequencerImp::syncSequence (int seq)
{
    if (! canStartSequenceTask (seq))
        return false;

    SequenceSyncStepper::Plan plan;
    plan.sequences = { seq };
    // This transfer has its own pace instead of the family's interval: resending after six polls
    // of 50 ms means about 300 ms without an answer.
    plan.pollIntervalMs = 50;
    plan.resendAfter = 6;
    plan.namedStepRequests = true;
    device->setStatus (DeviceStatus::DEVICE_BUSY);
    startSyncTask ("Syncing...", makeSequenceStepper (plan));
    return true;
}

// Adds one item per knob byte and, where the family has them, one per channel preset. An item for
// reading carries only the address; one for sending has the model's current value appended.
// Without a model nothing is added.
void VersionedSequencerImp::addSyncItems (VersionedSyncLists& lists, bool readDirection)
{
    auto* model = getSequencerModel();
    if (model == nullptr)
        return;

    const auto& tables = model->getTables();
    const auto& frame = family.frame;

    // Knob slots: Halvo 32 (n / 8 the byte, n mod 8 the slot), Merrow 64 (n / 16 the byte,
    // n mod 2 the bank, (n mod 16) / 2 the slot).
    const int perByte = tables.banks * SequencerSettingsModel::numSlots;
    for (int n = 0; n < 4 * perByte; ++n)
    {
        // With one bank, n = 13 gives attribute 1 (command 5A) and slot 5. With two banks, n = 37
        // gives attribute 2 (command 5B), bank 1 and slot 2; the banks alternate within each slot.
        const int attribute = n / perByte, bank = tables.banks > 1 ? n % 2 : 0;
        const int slot = tables.banks > 1 ? (n % 16) / 2 : n % 8;
        const auto command = (juce::uint8) (0x59 + attribute);

        std::vector<juce::uint8> bytes;
        if (tables.banks > 1)
            bytes.push_back ((juce::uint8) bank);
        bytes.push_back ((juce::uint8) slot);
        if (! readDirection)
            bytes.push_back ((juce::uint8) model->getKnobByte (bank, slot, attribute));

        lists.extraItems.push_back ({ frame.buildRaw (command, bytes.data(), (int) bytes.size()), "Programmable Knobs",
                                      "Programmable Knobs", knobReplyKey (command, bank, slot) });
    }

    if (! tables.channelPresets)
        return;

    // Channel presets: 144, the global row (address 00 01) then sequences 1-8 (address 01 row).
    for (int j = 0; j < 144; ++j)
    {
        // j = 37 gives row 2 and channel 6, addressed as 01 02 06. Rows 0 and 1 share the second
        // byte 1, so only the first byte tells them apart.
        const int row = j / 16, channel = j % 16 + 1;
        std::vector<juce::uint8> bytes { (juce::uint8) (row == 0 ? 0 : 1), (juce::uint8) (row == 0 ? 1 : row), (juce::uint8) channel };
        if (! readDirection)
            bytes.push_back ((juce::uint8) model->getPreset (row, channel));

        lists.extraItems.push_back ({ frame.buildRaw (SequencerSettingsModel::presetCommand, bytes.data(), (int) bytes.size()),
                                      "Channel Sound Presets", "Channel Sound Presets", presetReplyKey (row, channel) });
    }
}

} // namespace Lumenstation
