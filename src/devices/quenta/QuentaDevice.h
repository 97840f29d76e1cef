#pragma once

#include "QuentaDeviceImpl.h"
#include "devices/core/Device.h"

namespace Lumenstation
{

/** The Quenta controller in application mode: the registry's device, which forwards its pages,
    state, sync and firmware operations to its implementation. A product-info answer that reports
    another firmware than the implementation's replaces the implementation with a fresh one. */
class QuentaDevice : public Device
{
public:
    static constexpr const char* modelName = "Dalvester Quenta";
    static constexpr const char* usbId = "pid_12cf";

    explicit QuentaDevice (std::unique_ptr<QuentaDeviceImpl> implementation);
    ~QuentaDevice() override;

    QuentaDeviceImpl* getImplementation() const noexcept { return imp.get(); }

    juce::String getModelName() override   { return modelName; }
    juce::String getProductName() override { return "Quenta"; }
    juce::Component* getPage (int index) override;
    int getNumPages() override;
    juce::String getPageName (int index) override;
    int getPictureMode() override { return -1; }
    const char* getPicture (int kind, int& size) override;

    void saveState (juce::ValueTree& tree, bool defaults) override;
    bool loadState (const juce::ValueTree& tree) override;
    void resetToDefaults() override;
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
    bool isSupportedFirmwareVersion (int version) override { return version == QuentaDeviceImpl::implementationVersion; }
    void requestProductInfo() override;
    void stopFirmwareUpdate() override;
    int getImplementationVersion() override;
    void setFirmwareVersion (int version) override;

    void loadJson (const juce::String&) override {}
    juce::String saveJson (const juce::ValueTree& settings = juce::ValueTree()) override;
    juce::String getProjectFileExtension() override { return ".quenta"; }
    void initDefaultProject (juce::ValueTree& tree) override;
    int getCurrentSlot() override { return 0; }

    juce::String getMidiInputName() override        { return modelName; }
    juce::String getMidiOutputName() override       { return modelName; }
    juce::String getMidiInputIdentifier() override  { return usbId; }
    juce::String getMidiOutputIdentifier() override { return usbId; }

    juce::MidiMessage createCommand72Message() override;
    void processIncomingMidi() override;

private:
    std::unique_ptr<QuentaDeviceImpl> imp;
    std::unique_ptr<QuentaDeviceImpl> retired;   // replaced while it handled a message
    bool handingOver = false;
};

} // namespace Lumenstation
