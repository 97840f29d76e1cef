#pragma once

#include "FennickDeviceImp.h"
#include "devices/core/Device.h"
#include <memory>

namespace Lumenstation
{

/** The groove-box keyboard in application mode (ports "FENNICK", USB id 1293). It answers the
    identity questions itself and hands everything else to its implementation, which it owns. */
class FennickDevice : public Device
{
public:
    explicit FennickDevice (std::unique_ptr<FennickDeviceImp> imp);
    ~FennickDevice() override;

    FennickDeviceImp* getImplementation() const noexcept { return implementation.get(); }

    juce::String getModelName() override                  { return "Fennick"; }
    juce::String getProductName() override                { return "Fennick"; }
    juce::Component* getPage (int index) override         { return implementation->getPage (index); }
    int getNumPages() override                            { return implementation->getNumPages(); }
    juce::String getPageName (int index) override         { return implementation->getPageName (index); }
    int getPictureMode() override                         { return 2; }
    const char* getPicture (int kind, int& size) override;
    void saveState (juce::ValueTree& tree, bool defaults) override { implementation->saveState (tree, defaults); }
    bool loadState (const juce::ValueTree& tree) override { return implementation->loadState (tree); }
    void resetToDefaults() override                       { implementation->resetToDefaults(); }
    void setPageEnabled (bool enabled) override           { implementation->setPageEnabled (enabled); }
    void startSyncFromDevice() override                   { implementation->startSyncFromDevice(); }
    void stopSync() override                              { implementation->stopSync(); }
    void startSendToDevice() override                     { implementation->startSendToDevice(); }
    void startFirmwareUpdate (const juce::File& f) override { implementation->startFirmwareUpdate (f); }
    void requestProductInfo() override                    { implementation->requestProductInfo(); }
    void stopFirmwareUpdate() override                    { implementation->stopFirmwareUpdate(); }
    void stopBootloaderRequest() override                 { implementation->stopFirmwareUpdate(); }
    bool hasImplementation() override                     { return implementation != nullptr; }
    int getImplementationVersion() override               { return implementation->getImplementationVersion(); }
    void setFirmwareVersion (int version) override;
    juce::String getProjectFileExtension() override       { return ".fennick"; }
    juce::String getFirmwareFileFilter() override         { return "*.fw"; }
    juce::String getMidiInputName() override              { return "FENNICK"; }
    juce::String getMidiOutputName() override             { return "FENNICK"; }
    juce::String getMidiInputIdentifier() override        { return "pid_1293"; }
    juce::String getMidiOutputIdentifier() override       { return "pid_1293"; }
    void processIncomingMidi() override;

private:
    std::unique_ptr<FennickDeviceImp> implementation;
};

} // namespace Lumenstation
