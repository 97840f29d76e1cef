#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

class AppEnvironment;
class Device;
class TaskRunner;

/** What depends on the Kelpin's firmware generation: pages, state, messages, worker tasks. The
    facade (KelpinDevice) forwards to it; every default is neutral. */
class KelpinDeviceImp
{
public:
    explicit KelpinDeviceImp (AppEnvironment* s) : sender (s) {}
    virtual ~KelpinDeviceImp() = default;

    virtual juce::String getPageName (int) { return "NoName"; }
    virtual juce::Component* getPage (int) { return nullptr; }
    virtual int getNumPages() { return 0; }
    virtual bool loadState (const juce::ValueTree&) { return false; }
    virtual void saveState (juce::ValueTree&, bool) {}
    virtual void initialise (int) {}
    virtual void setPageEnabled (bool) {}
    virtual juce::var getParameterValue (int, int) { return {}; }
    /** The value that the generation's own sync and documents use: the same as
        getParameterValue, except for firmware 1.0.0, whose getParameterValue keeps the default. */
    virtual juce::var getGenerationParameterValue (int section, int parameter) { return getParameterValue (section, parameter); }
    virtual void requestBootloaderMode() {}
    virtual void stopBootloaderRequest() {}
    virtual void requestProductInfo() {}
    virtual void startFirmwareUpdate (const juce::File&) {}
    virtual void stopFirmwareUpdate() {}
    virtual void processIncomingMidi (const juce::MidiMessage&) {}
    virtual juce::String saveJson (juce::DynamicObject&, const juce::ValueTree*) { return {}; }
    virtual void loadJson (const juce::String&, const juce::String&) {}
    virtual void startSyncFromDevice() {}
    virtual void stopSync() {}
    virtual void startSendToDevice() {}
    virtual void resetToDefaults() {}
    virtual int getVersion() { return -1; }
    /** A step record from the device: data are the bytes after the command, size their count. */
    virtual void handlePageData (int, const juce::uint8*, int, bool) {}
    /** Fills a 25-byte step record from the notes of a step (bytes 0 and 1 name the sequence and
        the step on entry). */
    virtual void fillStepRecord (juce::uint8*) {}
    virtual bool hasImplementation() { return false; }
    virtual void setDevice (Device*) {}
    virtual juce::MidiMessage createCommand72Message() { return {}; }
    /** Stops every worker task; the implementation is about to be replaced. */
    virtual void stopAllTasks() {}
    /** The runner the worker tasks start on; it must outlive the implementation. */
    virtual void setTaskRunner (TaskRunner&) {}

    AppEnvironment* getSender() const noexcept { return sender; }

protected:
    AppEnvironment* sender;

    JUCE_DECLARE_NON_COPYABLE (KelpinDeviceImp)
};

} // namespace Lumenstation
