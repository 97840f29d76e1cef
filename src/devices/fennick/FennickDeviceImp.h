#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{

class AppEnvironment;
class FennickDevice;

/** What the Fennick device hands on to its implementation. Every operation has a neutral
    default, so an implementation overrides only what it does. */
class FennickDeviceImp
{
public:
    explicit FennickDeviceImp (AppEnvironment* senderToUse) : sender (senderToUse) {}
    virtual ~FennickDeviceImp() = default;

    virtual void setDevice (FennickDevice* owner)              { device = owner; }
    virtual int getImplementationVersion()                     { return -1; }
    virtual int getFirmwareVersion()                           { return -1; }
    virtual void setFirmwareVersion (int)                      {}
    virtual void setPageEnabled (bool)                         {}
    virtual juce::Component* getPage (int)                     { return nullptr; }
    virtual juce::String getPageName (int)                     { return {}; }
    virtual int getNumPages()                                  { return 0; }
    virtual void startSyncFromDevice()                         {}
    virtual void stopSync()                                    {}
    virtual void startSendToDevice()                           {}
    virtual void requestProductInfo()                          {}
    virtual void startFirmwareUpdate (const juce::File&)       {}
    virtual void stopFirmwareUpdate()                          {}
    virtual void resetToDefaults()                             {}
    virtual bool loadState (const juce::ValueTree&)            { return true; }
    virtual void saveState (juce::ValueTree&, bool)            {}
    virtual void processIncomingMidi (const juce::MidiMessage&) {}

protected:
    FennickDevice* device = nullptr;
    AppEnvironment* sender;

    JUCE_DECLARE_NON_COPYABLE (FennickDeviceImp)
};

} // namespace Lumenstation
