#pragma once

#include "devices/core/Device.h"
#include "devices/core/FamilyDescriptor.h"
#include "VersionedDeviceImp.h"
#include <memory>

namespace Lumenstation
{

/** Identity texts of one family's device. */
struct VersionedIdentity
{
    juce::String modelName;       // also the product name
    juce::String extension;       // project file extension
    juce::String portName;        // text a port name must contain
    juce::String usbId;           // text a port identifier must contain ("": any)
    int pictureMode;
    bool hasPictures;

    /** The identity a family's descriptor gives, with the facade's picture mode. */
    static VersionedIdentity of (const FamilyDescriptor& d, int pictureMode, bool hasPictures)
    {
        return { d.modelName, d.fileExtension, d.portNamePattern, d.usbIdPattern, pictureMode, hasPictures };
    }
};

/** The device facade of a family of the versioned generation: answers the shell's identity
    questions, drains the incoming queue into the implementation, wraps sync, send and firmware
    update with their status handling and forwards everything else to the implementation it owns. */
class VersionedDevice : public Device
{
public:
    VersionedDevice (std::unique_ptr<VersionedDeviceImp> implementation, VersionedIdentity identity);
    ~VersionedDevice() override;

    juce::String getModelName() override     { return identity.modelName; }
    juce::String getProductName() override   { return identity.modelName; }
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
    const VersionedIdentity identity;
};

} // namespace Lumenstation
