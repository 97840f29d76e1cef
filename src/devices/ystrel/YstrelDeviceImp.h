#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
class Device;

/** The operations the keyboard's device forwards to its implementation; each has a neutral
    default. */
class YstrelDeviceImp
{
public:
    virtual ~YstrelDeviceImp() = default;

    virtual void setDevice (Device* owner)                                { device = owner; }
    virtual int getImplementationVersion()                                { return -1; }
    virtual int getFirmwareVersion()                                      { return -1; }
    virtual void setFirmwareVersion (int /*version*/)                     {}
    virtual juce::String getPageName (int /*index*/)                      { return "NoName"; }
    virtual juce::Component* getPage (int /*index*/)                      { return nullptr; }
    virtual int getNumPages()                                             { return 0; }
    virtual void setPageEnabled (bool /*enabled*/)                        {}
    virtual void initialise (int /*scope*/)                               {}
    virtual bool loadState (const juce::ValueTree& /*tree*/)              { return false; }
    virtual void saveState (juce::ValueTree& /*tree*/, bool /*defaults*/) {}
    virtual void resetToDefaults()                                        {}
    virtual void requestProductInfo()                                     {}
    virtual void startFirmwareUpdate (const juce::File& /*file*/)         {}
    virtual void stopFirmwareUpdate()                                     {}
    virtual void processIncomingMidi (const juce::MidiMessage& /*message*/) {}
    virtual void startSyncFromDevice()                                    {}
    virtual void stopSync()                                               {}
    virtual void startSendToDevice()                                      {}

protected:
    Device* device = nullptr;
};

} // namespace Lumenstation
