#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace Lumenstation
{
class AppEnvironment;
class Device;

/** The operations a versioned device facade forwards to the implementation of one firmware
    generation of its family. Every operation has a neutral default body; each implementation
    overrides what its family needs.

    The implementation is created with its sender (the device manager's AppEnvironment, never
    changed) and is told its owning device through setDevice right after construction. */
class VersionedDeviceImp
{
public:
    explicit VersionedDeviceImp (AppEnvironment* senderToUse) : sender (senderToUse) {}
    virtual ~VersionedDeviceImp() = default;

    virtual juce::String getPageName (int /*index*/)                          { return "NoName"; }
    virtual juce::Component* getPage (int /*index*/)                          { return nullptr; }
    virtual int getNumPages()                                                 { return 0; }
    virtual bool loadState (const juce::ValueTree& /*tree*/)                  { return false; }
    virtual void saveState (juce::ValueTree& /*tree*/, bool /*defaults*/)     {}
    virtual void initialise (int /*scope*/)                                   {}
    virtual void setPageEnabled (bool /*enabled*/)                            {}
    virtual juce::var getParameterValue (int /*section*/, int /*id*/)         { return {}; }
    virtual void requestBootloaderMode()                                      {}
    virtual void stopBootloaderRequest()                                      {}
    virtual void requestProductInfo()                                         {}
    virtual void startFirmwareUpdate (const juce::String& /*path*/)           {}
    virtual void stopFirmwareUpdate()                                         {}
    virtual void processIncomingMidi (const juce::MidiMessage& /*message*/)  {}
    virtual juce::String saveJson (juce::DynamicObject& /*root*/, const juce::ValueTree& /*treeOrNone*/) { return {}; }
    virtual void loadJson (const juce::String& /*json*/, const juce::String& /*model*/) {}
    virtual void startSyncFromDevice()                                        {}
    virtual void stopSync()                                                   {}
    virtual void startSendToDevice()                                          {}
    virtual void resetToDefaults()                                            {}
    /** New Project: the defaults, shown and sent to the device. */
    virtual void startNewProject()                                            { resetToDefaults(); }
    virtual int getImplementationVersion()                                    { return -1; }
    virtual void handlePageData (int /*command*/, const juce::uint8* /*data*/, int /*size*/, bool /*flag*/) {}
    virtual bool hasImplementation()                                          { return false; }
    virtual void setDevice (Device* /*owner*/)                                {}
    virtual juce::MidiMessage createCommand72Message()                        { return juce::MidiMessage::createSysExMessage (nullptr, 0); }

    AppEnvironment* getSender() const noexcept { return sender; }

protected:
    AppEnvironment* const sender;

    JUCE_DECLARE_NON_COPYABLE (VersionedDeviceImp)
};

/** The family interfaces: every family of the versioned generation speaks through the same list
    of operations. */
using TarvikDeviceImp = VersionedDeviceImp;
using DovrinDeviceImp = VersionedDeviceImp;
using OrvaneDeviceImp = VersionedDeviceImp;
using ZorvinDeviceImp = VersionedDeviceImp;
using HalvoDeviceImp  = VersionedDeviceImp;
using MerrowDeviceImp = VersionedDeviceImp;

} // namespace Lumenstation
