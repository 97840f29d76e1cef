#pragma once

#include "devices/core/FamilyDeviceImp.h"

namespace Lumenstation
{

class TaskRunner;

/** What depends on the Kelpin's firmware generation: pages, state, messages, worker tasks. The
    facade (KelpinDevice) forwards to it; every default is neutral. */
class KelpinDeviceImp : public FamilyDeviceImp
{
public:
    explicit KelpinDeviceImp (AppEnvironment* s) : FamilyDeviceImp (s) {}

    juce::String getPageName (int) override { return "NoName"; }
    bool loadState (const juce::ValueTree&) override { return false; }
    int getImplementationVersion() override { return getVersion(); }
    virtual juce::var getParameterValue (int, int) { return {}; }
    /** The value that the generation's own sync and documents use: the same as
        getParameterValue, except for firmware 1.0.0, whose getParameterValue keeps the default. */
    virtual juce::var getGenerationParameterValue (int section, int parameter) { return getParameterValue (section, parameter); }
    virtual void requestBootloaderMode() {}
    virtual void stopBootloaderRequest() {}
    virtual juce::String saveJson (juce::DynamicObject&, const juce::ValueTree*) { return {}; }
    /** The JSON export the device asks for: an invalid settings tree stands for none. */
    juce::String saveJson (juce::DynamicObject& document, const juce::ValueTree& settings)
    {
        return saveJson (document, settings.isValid() ? &settings : nullptr);
    }
    virtual void loadJson (const juce::String&, const juce::String&) {}
    virtual int getVersion() { return -1; }
    /** A step record from the device: data are the bytes after the command, size their count. */
    virtual void handlePageData (int, const juce::uint8*, int, bool) {}
    /** Fills a 25-byte step record from the notes of a step (bytes 0 and 1 name the sequence and
        the step on entry). */
    virtual void fillStepRecord (juce::uint8*) {}
    virtual bool hasImplementation() { return false; }
    virtual juce::MidiMessage createCommand72Message() { return {}; }
    /** Stops every worker task; the implementation is about to be replaced. */
    virtual void stopAllTasks() {}
    /** The runner the worker tasks start on; it must outlive the implementation. */
    virtual void setTaskRunner (TaskRunner&) {}

    AppEnvironment* getSender() const noexcept { return sender; }

protected:
    /** True, with a log line, for a project file that held no value tree at all. */
    static bool refusesUnreadableProject (const juce::ValueTree& tree, const char* className)
    {
        if (tree.isValid())
            return false;
        juce::Logger::writeToLog (juce::String (className) + "::loadState : the file holds no Kelpin project");
        return true;
    }
};

} // namespace Lumenstation
