#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
class AppEnvironment;
class Device;

/** The operations a family's device facade forwards to its implementation, each with a neutral
    default, so an implementation overrides only what it does. A family's own implementation
    interface derives from it and changes the defaults its devices need. */
class FamilyDeviceImp
{
public:
    explicit FamilyDeviceImp (AppEnvironment* senderToUse = nullptr) : sender (senderToUse) {}
    virtual ~FamilyDeviceImp() = default;

    virtual void setDevice (Device* owner)                                { device = owner; }
    virtual int getImplementationVersion()                                { return -1; }
    virtual int getFirmwareVersion()                                      { return -1; }
    virtual void setFirmwareVersion (int /*version*/)                     {}
    virtual void setPageEnabled (bool /*enabled*/)                        {}
    virtual juce::Component* getPage (int /*index*/)                      { return nullptr; }
    virtual juce::String getPageName (int /*index*/)                      { return {}; }
    virtual int getNumPages()                                             { return 0; }
    virtual void initialise (int /*scope*/)                               {}
    virtual void startSyncFromDevice()                                    {}
    virtual void stopSync()                                               {}
    virtual void startSendToDevice()                                      {}
    virtual void requestProductInfo()                                     {}
    virtual void startFirmwareUpdate (const juce::File& /*firmware*/)     {}
    virtual void stopFirmwareUpdate()                                     {}
    virtual void resetToDefaults()                                        {}
    virtual bool loadState (const juce::ValueTree& /*tree*/)              { return true; }
    virtual void saveState (juce::ValueTree& /*tree*/, bool /*defaults*/) {}
    virtual void processIncomingMidi (const juce::MidiMessage& /*message*/) {}

protected:
    AppEnvironment* sender;
    Device* device = nullptr;

    JUCE_DECLARE_NON_COPYABLE (FamilyDeviceImp)
};

} // namespace Lumenstation
