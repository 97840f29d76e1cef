#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
class Device;

/** The operations the keyboard's device forwards to its implementation; each has a neutral
    default. */
class CastelDeviceImp
{
public:
    virtual ~CastelDeviceImp() = default;

    virtual void setDevice (Device* owner)                                { device = owner; }
    virtual int getImplementationVersion()                                { return -1; }
    virtual int getFirmwareVersion()                                      { return -1; }
    virtual void setFirmwareVersion (int /*version*/)                     {}
    virtual void setPageEnabled (bool /*enabled*/)                        {}
    virtual juce::Component* getPage (int /*index*/)                      { return nullptr; }
    virtual juce::String getPageName (int /*index*/)                      { return {}; }
    virtual int getNumPages()                                             { return 0; }
    virtual void startSyncFromDevice()                                    {}
    virtual void stopSync()                                               {}
    virtual void startSendToDevice()                                      {}
    virtual void requestProductInfo()                                     {}
    virtual void startFirmwareUpdate (const juce::String& /*path*/)       {}
    virtual void stopFirmwareUpdate()                                     {}
    virtual void resetToDefaults()                                        {}
    virtual bool loadState (const juce::ValueTree& /*tree*/)              { return true; }
    virtual void saveState (juce::ValueTree& /*tree*/, bool /*defaults*/) {}
    virtual void processIncomingMidi (const juce::MidiMessage& /*message*/) {}

protected:
    Device* device = nullptr;
};

} // namespace Lumenstation
