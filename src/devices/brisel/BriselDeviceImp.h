#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

class AppEnvironment;
class Device;
class TaskRunner;

/** What the pad controller's device forwards to its implementation; every operation has a
    neutral default. */
class BriselDeviceImp
{
public:
    explicit BriselDeviceImp (AppEnvironment* s) : sender (s) {}
    virtual ~BriselDeviceImp() = default;

    void setDevice (Device* owner) noexcept { device = owner; }
    AppEnvironment* getSender() const noexcept { return sender; }

    virtual int getImplementationVersion() { return -1; }
    virtual void setPageEnabled (bool) {}
    virtual juce::Component* getPage (int) { return nullptr; }
    virtual juce::String getPageName (int) { return {}; }
    virtual int getNumPages() { return 0; }
    virtual void requestProductInfo() {}
    virtual void startFirmwareUpdate (const juce::File&) {}
    virtual void stopFirmwareUpdate() {}
    virtual void resetToDefaults() {}
    virtual bool saveProject (const juce::File&) { return false; }
    virtual bool loadProject (const juce::File&) { return false; }
    virtual void processIncomingMidi (const juce::MidiMessage&) {}
    /** The runner the bootloader request starts on. */
    virtual void setTaskRunner (TaskRunner&) {}

protected:
    AppEnvironment* sender = nullptr;
    Device* device = nullptr;

    JUCE_DECLARE_NON_COPYABLE (BriselDeviceImp)
};

} // namespace Lumenstation
