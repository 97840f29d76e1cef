/*
 * Keeps a Kelpin keyboard's settings and sequences in step with the device, the pages on screen
 * and saved projects. Incoming SysEx is sorted by length and command in processIncomingMidi, which
 * stores what a reply carries before it reports the reply's key, so that a waiting sync step finds
 * the new data in place. Syncs, bootloader requests and firmware updates run as tasks on a shared
 * runner, and each kind is stopped before another of its kind starts. The virtual hooks for pages,
 * settings, read-outs and step records let the 1.0.0 class reuse this decoding with its own pages
 * and values.
 */
#include "KelpinDeviceImpV010100.h"
#include "KelpinBootloaderStepper.h"
#include "KelpinFirmwareTransfer.h"
#include "KelpinParameterDescriptors.h"
#include "KelpinSyncStepper.h"
#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "KelpinDeviceSeqV010100.h"
#include "KelpinDeviceSettingsV010100.h"
#include "devices/core/DeviceStatus.h"
#include "devices/core/tasks/WindowedTaskRunner.h"
#include <cstring>

namespace Lumenstation
{

namespace
{
    // These must stay consecutive and in this order: they equal the commands 0x6b to 0x6d, and
    // both the command decoding and the range test in getParameterValue count on that.
    constexpr int lengthId = 107, swingId = 108, gateId = 109;

    // Turns the number of a kind 0 read-out into the text handed to the settings; a number outside
    // 1 to 4 gives an empty text.
    juce::String clockSourceText (int value)
    {
        switch (value)
        {
            case 1: return "Internal";
            case 2: return "MIDI";
            case 3: return "USB";
            case 4: return "SYNC IN";
            default: return {};
        }
    }
}

KelpinDeviceImpV010100::KelpinDeviceImpV010100 (AppEnvironment* s)
    : KelpinDeviceImpV010100 (s, false)
{
}

// The flag selects the 1.0.0 behaviour inside the shared code: the log text, the bootloader status
// handling, the firmware acknowledgement and the sync stepper. The runner is a shared instance
// that this object only points to.
KelpinDeviceImpV010100::KelpinDeviceImpV010100 (AppEnvironment* s, bool first)
    : KelpinDeviceImp (s), firstGeneration (first), runner (&WindowedTaskRunner::getInstance())
{
}

KelpinDeviceImpV010100::~KelpinDeviceImpV010100()
{
    // The sync stepper holds references to this object and to awaitedAnswer, so the tasks must end
    // before the members are destroyed.
    stopAllTasks();
}

// Stops the task and then destroys it, leaving the pointer empty. An empty pointer is accepted, so
// callers need not check whether anything was started.
void KelpinDeviceImpV010100::stop (std::unique_ptr<TaskRunner::Task>& task)
{
    if (task != nullptr)
        task->stop();
    task.reset();
}

void KelpinDeviceImpV010100::stopAllTasks()
{
    stop (syncTask);
    stop (firmwareTask);
    stop (bootloaderTask);
}

//==============================================================================
juce::String KelpinDeviceImpV010100::getPageName (int index)
{
    juce::Logger::writeToLog ("KelpinDeviceImpV010100::getPageName : Creating KelpinDeviceImpV010100 Page idx = " + juce::String (index));
    return index == 0 ? "Settings" : index == 1 ? "Sequences" : "NoName";
}

// Pages are built on first request and then reused. This object keeps ownership, so a caller may
// show the returned page but must not delete it; an index other than 0 or 1 gives null.
juce::Component* KelpinDeviceImpV010100::getPage (int index)
{
    if (index == 0)
    {
        if (settingsPage == nullptr)
        {
            settingsPage = std::make_unique<KelpinDeviceSettingsV010100> (sender, device, settings);
            // A page built before any settings were loaded gets false here and is switched on
            // later by settingsWereLoaded; one built afterwards gets true at once.
            settingsPage->setSendEnabled (settingsLoaded);
        }
        return settingsPage.get();
    }

    if (index == 1)
    {
        // The callback captures this object, which is sound because the page is owned here. It
        // leads from the page to updateSequence, which starts a sync of that one sequence.
        if (sequencePage == nullptr)
            sequencePage = std::make_unique<KelpinDeviceSeqV010100> (sender, device, sequences,
                                                                 [this] (int seq) { updateSequence (seq); });
        return sequencePage.get();
    }

    return nullptr;
}

void KelpinDeviceImpV010100::setPageEnabled (bool enabled)
{
    // The casts give both entries one type, which the braced list needs. Pages not built yet are
    // null and are skipped.
    for (auto* page : { (juce::Component*) settingsPage.get(), (juce::Component*) sequencePage.get() })
        if (page != nullptr)
            page->setEnabled (enabled);
}

//==============================================================================
void KelpinDeviceImpV010100::saveState (juce::ValueTree& tree, bool defaults)
{
    // With defaults set, the tree gets default settings and default sequences and the live
    // sequences are not read; otherwise the live values are written into it.
    settings.getValueTree (tree, defaults);

    if (defaults)
    {
        tree.setProperty ("name", "default", nullptr);
        for (int seq = 0; seq < KelpinSequences::numSequences; ++seq)
            tree.appendChild (KelpinSequences::defaultTree (seq), nullptr);
        return;
    }

    // A tree without children first gets the default sequence nodes, so that the loop below has
    // nodes to write into. A tree that already has children keeps them.
    if (tree.getNumChildren() == 0)
        for (int seq = 0; seq < KelpinSequences::numSequences; ++seq)
            tree.appendChild (KelpinSequences::defaultTree (seq), nullptr);

    for (int seq = 0; seq < KelpinSequences::numSequences; ++seq)
    {
        auto child = tree.getChildWithName (KelpinSequences::sequenceName (seq));
        // This replaces the properties of the node but leaves its own children alone.
        if (child.isValid())
            child.copyPropertiesFrom (sequences.toTree (seq), nullptr);
    }
}

bool KelpinDeviceImpV010100::loadState (const juce::ValueTree& tree)
{
    // A file that holds no value tree at all would clear every sequence and set the sliders to
    // 0, and the load would then write that to the keyboard: such a file is refused unchanged.
    if (refusesUnreadableProject (tree, "KelpinDeviceImpV010100"))
        return false;

    settings.setFromValueTree (tree);
    settingsWereLoaded();
    for (int seq = 0; seq < KelpinSequences::numSequences; ++seq)
        sequences.fromTree (seq, tree.getChildWithProperty ("name", KelpinSequences::sequenceName (seq)));
    sequencesChanged (-1);
    return true;
}

// Takes the same path as a load, so the settings page may send afterwards and the sequence page is
// redrawn in full.
void KelpinDeviceImpV010100::resetToDefaults()
{
    settings.setDefaults();
    settingsWereLoaded();
    sequences.resetToDefaults();
    sequencesChanged (-1);
}

// The shared code reaches the sequence page through this virtual method and not through
// sequencePage, because the 1.0.0 class shows a page of its own. The result is null while no page
// exists.
KelpinDeviceSeqV010100* KelpinDeviceImpV010100::shownSequencePage()
{
    return sequencePage.get();
}

// Redraws one sequence, or all of them when seq is negative. Without a page there is nothing to
// do, as the data is already stored in sequences.
void KelpinDeviceImpV010100::sequencesChanged (int seq)
{
    auto* page = shownSequencePage();
    if (page == nullptr)
        return;
    if (seq < 0)
        page->showAll();
    else
        page->showSequence (seq);
}

void KelpinDeviceImpV010100::settingsWereLoaded()
{
    settingsLoaded = true;
    if (settingsPage != nullptr)
        settingsPage->setSendEnabled (true);
}

// Only the scopes -1 and 1 have an effect here: they clear the notes. Settings are not touched for
// any scope.
void KelpinDeviceImpV010100::initialise (int scope)
{
    if (scope == -1 || scope == 1)
    {
        sequences.clearNotes();
        sequencesChanged (-1);
    }
}

// Section 0 is the settings and sections 1 upwards are the sequences, so the section is one higher
// than the sequence index: section 3 with parameter 108 reads the swing of sequence index 2. Any
// other combination gives an empty var.
juce::var KelpinDeviceImpV010100::getParameterValue (int section, int parameter)
{
    if (section == 0)
        return settings.getParameterValue (parameter);

    if (juce::isPositiveAndNotGreaterThan (section, KelpinSequences::numSequences)
        && parameter >= lengthId && parameter <= gateId)
        return sequences.getProperty (section - 1, parameter);

    return {};
}

//==============================================================================
void KelpinDeviceImpV010100::requestProductInfo()
{
    if (sender != nullptr)
        sender->sendToMidiOutputs (buildProductInfoRequest(), "Product Info Request");
}

// Returns the stepper for as long as syncTask holds a task; whether it is still stepping is not
// checked. The result belongs to the task and must not be kept past a call to stop.
KelpinSyncStepper* KelpinDeviceImpV010100::getRunningSync() const
{
    return syncTask != nullptr ? dynamic_cast<KelpinSyncStepper*> (&syncTask->getStepper()) : nullptr;
}

KelpinBootloaderStepper* KelpinDeviceImpV010100::getRunningBootloaderRequest() const
{
    return bootloaderTask != nullptr ? dynamic_cast<KelpinBootloaderStepper*> (&bootloaderTask->getStepper()) : nullptr;
}

void KelpinDeviceImpV010100::answerArrived (int key)
{
    awaitedAnswer.arrived (key, device);
}

// The order of the tests matters: every 7-byte message returns from its own block, so the chain
// after it deals with the longer ones. Payload bytes start at index 6, which is why each length
// test guards the indices read below it.
void KelpinDeviceImpV010100::processIncomingMidi (const juce::MidiMessage& message)
{
    juce::Logger::writeToLog (firstGeneration ? "KelpinDeviceImpV010000 processIncomingMidi " + message.getDescription()
                                              : "KelpinDeviceImpV010100::processIncomingMidi : " + message.getDescription());

    const auto parsed = frame().parse (message);
    if (! parsed)
        return;

    const int length = parsed.size;
    const juce::uint8* s = parsed.data;
    const int command = parsed.command;

    // Two 24-bit numbers of three bytes each follow the first six bytes: 6 + 3 + 3 = 12.
    if (length == 12 && command == 0x00)
    {
        // The device manager may replace this implementation while it handles the versions,
        // so nothing of this object is touched after the call.
        if (sender != nullptr)
            sender->setDeviceFirmwareVersion (SysExSevenBit::read24 (s + 6), SysExSevenBit::read24 (s + 9));
        return;
    }

    if (length == 7)
    {
        if (command == 0x74)
        {
            // The reply carries only a status byte and not who asked, so both possible requesters
            // are told. They are told before answerArrived, so that the status is known when the
            // wait ends.
            if (auto* sync = getRunningSync())
                sync->noteBootloaderStatus (s[6]);
            if (auto* request = getRunningBootloaderRequest())
                request->noteStatusReply (s[6]);

            answerArrived (KelpinSyncStepper::modeAnswerKey);
            // Firmware 1.0.0 has no bootloader request that waits for this answer.
            if (! firstGeneration && device != nullptr && device->getStatus() == DeviceStatus::BOOTLOADER_STATUS_REQUESTED)
                device->setStatus (DeviceStatus::FIRMWARE_BOOLOADER_REQUESTED);
            return;
        }

        // The command is itself the setting's number, from 7 to 103. The range ends below the
        // sequence parameters, which start at 107 and arrive in longer messages.
        if (command >= 0x07 && command <= 0x67)
        {
            settingAnswered (command, s[6]);
            answerArrived (KelpinSyncStepper::settingAnswerKey (command));
            return;
        }

        // A firmware block was acknowledged.
        if (device != nullptr && device->releaseFirmwareWait (! firstGeneration) && sender != nullptr)
            sender->resetTimeoutCounter();
        return;
    }

    if (length >= 8 && command == 0x70)
        handleReadout (s + 6, length - 6);
    else if (length == 8 && command >= 0x6b && command <= 0x6d && s[6] < KelpinSequences::numSequences)
    {
        // For example, 0x6c gives 107 + 1 = 108, the swing. Only the length is capped, because it
        // must not exceed the steps a sequence can hold.
        const int number = lengthId + (command - 0x6b);
        sequences.setProperty (s[6], number, number == lengthId ? juce::jmin ((int) s[7], KelpinSequences::maxSteps) : s[7]);
        sequencesChanged (s[6]);
    }
    else if (length == 9 && (command == 0x68 || command == 0x6a)
             && s[6] < KelpinSequences::numSequences && s[7] < KelpinSequences::maxSteps)
    {
        // Rows count downwards from the highest note, so note 60 is row 127 - 60 = 67. writeJson
        // reverses this with the same subtraction.
        const int seq = s[6], step = s[7], row = 127 - s[8];
        if (command == 0x6a)
        {
            sequences.removeNoteAt (seq, row, step);   // the device removed it: nothing is sent back
        }
        else
        {
            KelpinSequences::Note note;
            note.row = row;
            note.start = (float) step;
            // The gate is a percentage of a step: a gate of 50 gives a length of 0.5.
            note.length = (float) sequences[seq].gate / 100.0f;
            // Looked up before the new note is added, as otherwise the search could find that note
            // itself. A note joining an occupied step takes over the step value already used
            // there; on an empty step it is 1.
            const auto others = sequences.noteIndicesAtStep (seq, step);
            note.stepValue = others.empty() ? 1 : sequences[seq].notes[(size_t) others.front()].stepValue;
            sequences.addNote (seq, note);
            // A note past the end lengthens the sequence just enough to include it: step 9 in a
            // sequence of 8 steps makes the length 10. Removing a note does not shorten it.
            if (sequences[seq].length < step + 1)
                sequences.setProperty (seq, lengthId, step + 1);
        }
        sequencesChanged (seq);
        if (auto* page = shownSequencePage())
            page->scrollToStep (seq, step);
    }
    else if (length == 10 && command == 0x6f && s[6] < KelpinSequences::numSequences)
    {
        const int seq = s[6];
        const int reportedLength = juce::jmin ((int) s[7], KelpinSequences::maxSteps);
        // The sync is told the length before answerArrived ends its wait. The capped value is used
        // here and in the stored sequence, so the two agree.
        if (auto* sync = getRunningSync())
            sync->noteSequenceInfo (seq, reportedLength);
        sequences.setProperty (seq, lengthId, reportedLength);
        // The message has the gate before the swing: byte 8 is the gate and byte 9 the swing.
        sequences.setProperty (seq, swingId, s[9]);
        sequences.setProperty (seq, gateId, s[8]);
        sequencesChanged (seq);
        // The grid shows the reported sequence's end (the step is clamped to its last step).
        if (auto* page = shownSequencePage())
            page->scrollToStep (seq, reportedLength);
        answerArrived (KelpinSyncStepper::infoAnswerKey (seq));
    }
    else if (length >= 11 && command == 0x71)
    {
        // Called through the virtual method so that the 1.0.0 class can read its own record
        // layout. The record is stored before the answer is reported.
        handlePageData (0x71, s + 6, length - 6, true);
        sequencesChanged (s[6]);
        answerArrived (KelpinSyncStepper::stepAnswerKey (s[6], s[7]));
    }

    // Nothing else ends a request's wait: a read-out, a note the device edited or any reply for
    // which no request waits leaves it running until its answer comes or the device manager
    // gives up.
}

// The first unpacked byte tells the kind of read-out: 0 is followed by one byte, 4 by a four-byte
// float. Other kinds and read-outs that are too short are ignored.
void KelpinDeviceImpV010100::handleReadout (const juce::uint8* packed, int size)
{
    juce::uint8 b[8] {};
    const int n = unpack7Bit (packed, size, b, (int) sizeof (b));

    if (n >= 2 && b[0] == 0)
    {
        readoutAnswered (0, (int) b[1]);
    }
    else if (n >= 5 && b[0] == 4)
    {
        float bpm = 0.0f;
        // The bytes are put in host order first and then copied as bits, not converted as a
        // number: 00 00 F0 42 becomes 0x42F00000, which is 120.0.
        const juce::uint32 bits = juce::ByteOrder::littleEndianInt (b + 1);
        std::memcpy (&bpm, &bits, sizeof (bpm));
        // Damaged bytes can form a NaN or an infinity, which must not reach the tempo setting.
        if (std::isfinite (bpm))
            readoutAnswered (4, (double) bpm);
    }
}

void KelpinDeviceImpV010100::settingAnswered (int command, int value)
{
    settings.updateParameter (command, value);
}

void KelpinDeviceImpV010100::readoutAnswered (int kind, const juce::var& value)
{
    if (kind == 0)
        settings.setSyncModeText (clockSourceText ((int) value));
    else
        settings.setBpm ((float) (double) value);
}

// Stores one step record, laid out as sequence, step, ratchet and then three arrays of equal
// length. Data that did not come from the device, is too short or names a sequence or step out of
// range is dropped.
void KelpinDeviceImpV010100::handlePageData (int command, const juce::uint8* data, int size, bool fromDevice)
{
    if (command != 0x71 || data == nullptr || ! fromDevice || size <= 3)
        return;

    const int seq = data[0], step = data[1], ratchet = data[2];
    if (seq >= KelpinSequences::numSequences || step >= KelpinSequences::maxSteps)
        return;

    // The slot count also fixes where the arrays begin. A record of 24 bytes has (24 - 3) / 3 = 7
    // slots, with the arrays at offsets 3, 10 and 17; left-over bytes are ignored.
    const int slots = juce::jmin (KelpinBuilders::slotsPerStep, (size - 3) / 3);
    sequences.applyStepRecord (seq, step, ratchet, data + 3, data + 3 + slots, data + 3 + 2 * slots, slots);
}

// The first two bytes are input as well as output: the caller puts the sequence and step there.
// They must be read before they are cleared, and for an index out of range nothing but that
// clearing happens.
void KelpinDeviceImpV010100::fillStepRecord (juce::uint8* record)
{
    const int seq = record[0], step = record[1];
    record[0] = record[1] = 0;
    if (seq < KelpinSequences::numSequences && step < KelpinSequences::maxSteps)
        sequences.fillStepRecord (seq, step, record);
}

//==============================================================================
void KelpinDeviceImpV010100::startSync (int mode, int sequence)
{
    if (sender == nullptr || device == nullptr)
        return;

    // The mode is used both as an index here and as a KelpinSyncStepper::Mode below, so it must be
    // 0 to 2 and the titles must keep the order of that enum.
    static const char* titles[] { "Syncing...", "Loading", "Updating sequence" };
    // The assignment below would release the old task only after the new one had started, and both
    // would then share awaitedAnswer. Stopping first keeps a single sync waiting for answers.
    stop (syncTask);
    syncTask = runner->start (titles[mode], true,
                              std::make_unique<KelpinSyncStepper> (*sender, *device, *this, awaitedAnswer,
                                                                   (KelpinSyncStepper::Mode) mode, sequence,
                                                                   firstGeneration));
}

void KelpinDeviceImpV010100::startSyncFromDevice() { startSync ((int) KelpinSyncStepper::Mode::read, 0); }
void KelpinDeviceImpV010100::startSendToDevice()   { startSync ((int) KelpinSyncStepper::Mode::write, 0); }

void KelpinDeviceImpV010100::updateSequence (int sequence)
{
    if (device == nullptr || ! juce::isPositiveAndBelow (sequence, KelpinSequences::numSequences))
        return;
    // The device is marked busy before the sync starts, so the stepper begins with that status in
    // place.
    device->setStatus (DeviceStatus::DEVICE_BUSY);
    startSync ((int) KelpinSyncStepper::Mode::singleSequence, sequence);
}

void KelpinDeviceImpV010100::stopSync() { stop (syncTask); }

void KelpinDeviceImpV010100::requestBootloaderMode()
{
    if (sender == nullptr || device == nullptr)
        return;
    // An earlier request is ended first, so that status replies reach only the newest one through
    // getRunningBootloaderRequest.
    stop (bootloaderTask);
    bootloaderTask = runner->start ("Booloader Mode...", true, std::make_unique<KelpinBootloaderStepper> (*sender, *device));
}

void KelpinDeviceImpV010100::stopBootloaderRequest() { stop (bootloaderTask); }

// Replaces any update already in progress with a transfer of the given file. The device's
// acknowledgements come back through the last branch for 7-byte messages in processIncomingMidi.
void KelpinDeviceImpV010100::startFirmwareUpdate (const juce::File& file)
{
    if (sender == nullptr || device == nullptr)
        return;
    stop (firmwareTask);
    firmwareTask = runner->start ("Firmware Update", false, makeKelpinFirmwareTransfer (*sender, *device, file));
}

void KelpinDeviceImpV010100::stopFirmwareUpdate() { stop (firmwareTask); }

//==============================================================================
juce::String KelpinDeviceImpV010100::saveJson (juce::DynamicObject& document, const juce::ValueTree* tree)
{
    // Without a tree the current settings are collected here. It is declared at this level because
    // source may refer to it until the end of the method.
    juce::ValueTree own ("root");
    if (tree == nullptr)
        settings.getValueTree (own, false);
    const auto& source = tree != nullptr ? *tree : own;

    juce::DynamicObject::Ptr controller (new juce::DynamicObject());
    for (int i = 0; i < source.getNumProperties(); ++i)
    {
        const auto name = source.getPropertyName (i);
        controller->setProperty (name, source.getProperty (name));
    }
    return writeJson (document, *controller, tree);
}

// Completes the document around settings the caller has already gathered. Both objects are put
// into a juce::var, which counts references, so the caller must hold each in a DynamicObject::Ptr;
// otherwise the last var to go would delete it.
juce::String KelpinDeviceImpV010100::writeJson (juce::DynamicObject& document, juce::DynamicObject& controller,
                                                const juce::ValueTree* tree)
{
    document.setProperty ("version", juce::String::formatted ("%02X.%02X.%02X", 1, 0, 0));
    document.setProperty ("MidiControllerSettings", &controller);

    juce::DynamicObject::Ptr seqSettings (new juce::DynamicObject());
    for (int i = 0; i < KelpinSequences::numSequences; ++i)
    {
        juce::DynamicObject::Ptr seq (new juce::DynamicObject());
        seq->setProperty ("tabindex", i);

        const auto child = tree != nullptr ? tree->getChildWithProperty ("name", KelpinSequences::sequenceName (i))
                                           : sequences.toTree (i);
        // The descriptor supplies the property name used in both the tree and the document. If the
        // tree has no node for this sequence, the keys are still written, with empty values.
        for (int number : kelpinSequenceParameterNumbers())
        {
            const auto& id = kelpinDescriptorAt (kelpinSequenceParameters(), number).parameterId;
            seq->setProperty (id, child.getProperty (id));
        }

        juce::Array<juce::var> notes;
        for (const auto& n : sequences[i].notes)
        {
            juce::DynamicObject::Ptr note (new juce::DynamicObject());
            note->setProperty ("note", 127 - n.row);
            note->setProperty ("beat", (double) n.start);
            note->setProperty ("velocity", KelpinSequences::velocityOf (n.level));
            note->setProperty ("attribute", KelpinSequences::stateName (n.state));
            notes.add (note.get());
        }
        juce::DynamicObject::Ptr grid (new juce::DynamicObject());
        grid->setProperty ("notes", notes);
        seq->setProperty ("Grid", grid.get());

        seqSettings->setProperty (KelpinSequences::sequenceName (i), seq.get());
    }
    document.setProperty ("SeqSettings", seqSettings.get());

    // Written over several lines, with up to 15 decimal places for numbers such as the note
    // starts.
    return juce::JSON::toString (juce::var (&document), false, 15);
}

} // namespace Lumenstation
