#pragma once

#include "BriselCustomMode.h"
#include "BriselDeviceImp.h"
#include "devices/core/tasks/TaskRunner.h"

namespace Lumenstation
{

namespace Brisel { class Project; }

/** The pad controller's implementation: its three pages (the custom-mode page, which owns the
    layout, its preset number and its transfer to the device; the program page; the light-effect
    page, which owns the light effect), the preset file, the bootloader request, and the
    dispatch of every message from the device. Message thread, apart from the request task. */
class BriselDeviceImpl : public BriselDeviceImp
{
public:
    explicit BriselDeviceImpl (AppEnvironment* sender);
    ~BriselDeviceImpl() override;

    int getImplementationVersion() override { return 0x10000; }
    void setPageEnabled (bool enabled) override;
    juce::Component* getPage (int index) override;
    juce::String getPageName (int index) override;
    int getNumPages() override { return 3; }
    void requestProductInfo() override;
    void startFirmwareUpdate (const juce::File& file) override;
    void stopFirmwareUpdate() override;
    void resetToDefaults() override {}
    /** Writes the layout as a preset file; false when the write failed (its box is shown). */
    bool saveProject (const juce::File& file) override;
    /** Reads a preset file into the current layout; false when it was refused (box shown). */
    bool loadProject (const juce::File& file) override;
    void processIncomingMidi (const juce::MidiMessage& message) override;
    void setTaskRunner (TaskRunner& runnerToUse) override { runner = &runnerToUse; }

    //==============================================================================
    /** The custom-mode page (page 0), created on first use. */
    BriselCustomMode& getCustomModePage();

    /** The current layout (a Custom Mode one until a preset is chosen). */
    BriselDataAdapter& getAdapter()              { return *getCustomModePage().getAdapter(); }
    int getPresetNumber()                        { return getCustomModePage().getCurrentPreset(); }
    /** Replaces the layout by a new one of the preset number (0-8); false outside. */
    bool switchPreset (int presetNumber);
    bool hasUnsavedChanges()                     { return getCustomModePage().hasUnsavedChanges(); }
    void setUnsavedChanges (bool changed)        { getCustomModePage().setUnsavedChanges (changed); }

    /** Preset file operations without choosers: the box of a failure is shown here. */
    bool exportPresetFile (const juce::File& file) { return getCustomModePage().exportPresetFile (file); }
    bool importPresetFile (const juce::File& file) { return getCustomModePage().importPresetFile (file); }

    /** Sends the layout to user slot 0 or 1; channelIndex 0 "ALL" or 1-16. */
    void startCustomSync (int slot, int channelIndex);
    BriselCustomSync& getCustomSync()            { return getCustomModePage().getCustomSync(); }
    TaskRunner::Task* getBootloaderRequest() const noexcept { return bootloaderRequest.get(); }

    /** The light effect, taken from the light-effect page (or still waiting for one), for the
        implementation that replaces this one; null when there is none. */
    std::unique_ptr<Brisel::Project> releaseLightEffect();
    /** An effect released by an earlier implementation, given before the light-effect page is
        first asked for: that page shows and plays it. */
    void adoptLightEffect (std::unique_ptr<Brisel::Project> effect);

private:
    std::unique_ptr<Brisel::Project> lightEffect;
    std::unique_ptr<TaskRunner::Task> bootloaderRequest;
    std::unique_ptr<juce::Component> pages[3];
    TaskRunner* runner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselDeviceImpl)
};

} // namespace Lumenstation
