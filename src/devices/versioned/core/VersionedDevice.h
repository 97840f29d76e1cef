#pragma once

#include "devices/core/FamilyDevice.h"
#include "VersionedDeviceImp.h"
#include <memory>

namespace Lumenstation
{

/** The device facade of a family of the versioned generation: answers the shell's identity
    questions, drains the incoming queue into the implementation, wraps sync, send and firmware
    update with their status handling and forwards everything else to the implementation it owns. */
class VersionedDevice : public Device
{
public:
    /** hasPictures: whether the family has the pictures VersionedPictures holds under its model name. */
    VersionedDevice (std::unique_ptr<VersionedDeviceImp> implementation, FamilyIdentity identity, bool hasPictures);
    ~VersionedDevice() override;

    juce::String getModelName() override     { return identity.modelName; }
    juce::String getProductName() override   { return identity.productName; }
    juce::Component* getPage (int index) override;
    int getNumPages() override;
    juce::String getPageName (int index) override;
    int getPictureMode() override            { return identity.pictureMode; }
    const char* getPicture (int kind, int& size) override;
    void saveState (juce::ValueTree& tree, bool defaults) override;
    bool loadState (const juce::ValueTree& tree) override;
    void resetToDefaults() override;
    void startNewProject() override;
    juce::var getParameterValue (int section, int parameterId) override;
    void setPageEnabled (bool enabled) override;
    void initialise (int scope) override;
    void startSyncFromDevice() override;
    void stopSync() override;
    void startSendToDevice() override;
    void requestBootloaderMode() override;
    void stopBootloaderRequest() override;
    void startFirmwareUpdate (const juce::File& firmware) override;
    bool hasImplementation() override;
    bool isSupportedFirmwareVersion (int version) override { return version == 0x10000; }
    void requestProductInfo() override;
    void stopFirmwareUpdate() override;
    int getImplementationVersion() override;
    void setFirmwareVersion (int version) override;
    void loadJson (const juce::String& json) override;
    juce::String saveJson (const juce::ValueTree& settings = juce::ValueTree()) override;
    juce::String getProjectFileExtension() override { return identity.extension; }
    void initDefaultProject (juce::ValueTree& tree) override;
    int getCurrentSlot() override { return 0; }
    juce::String getMidiInputName() override        { return identity.portName; }
    juce::String getMidiOutputName() override       { return identity.portName; }
    juce::String getMidiInputIdentifier() override  { return identity.usbId; }
    juce::String getMidiOutputIdentifier() override { return identity.usbId; }
    void handlePageData (int command, const juce::uint8* data, int size, bool flag) override;
    juce::MidiMessage createCommand72Message() override;
    void processIncomingMidi() override;

    VersionedDeviceImp* getImplementation() const noexcept { return imp.get(); }

protected:
    /** The implementation that replaces the current one when the device reports another firmware
        version; none for families that never swap. */
    virtual std::unique_ptr<VersionedDeviceImp> createReplacement (AppEnvironment* /*sender*/) { return nullptr; }

    /** Looks at each incoming message before the implementation gets it. */
    virtual void inspectIncoming (const juce::MidiMessage& /*message*/) {}

    std::unique_ptr<VersionedDeviceImp> imp;
    const FamilyIdentity identity;
    const bool hasPictures;
};

} // namespace Lumenstation
