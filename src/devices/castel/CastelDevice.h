#pragma once

#include "CastelDeviceImp.h"
#include "devices/core/Device.h"
#include <memory>

namespace Lumenstation
{

/** The keyboard as the device manager sees it: identity texts and port patterns, and everything
    else forwarded to its implementation, which it owns. The implementation's parameter sync sets
    the device status itself. */
class CastelDevice : public Device
{
public:
    explicit CastelDevice (std::unique_ptr<CastelDeviceImp> implementation);
    ~CastelDevice() override;

    juce::String getModelName() override;
    juce::String getProductName() override;
    juce::String getMidiInputName() override;
    juce::String getMidiOutputName() override;
    juce::String getMidiInputIdentifier() override;
    juce::String getMidiOutputIdentifier() override;
    juce::String getProjectFileExtension() override;
    juce::String getFirmwareFileFilter() override { return "*.syx"; }
    int getPictureMode() override { return 1; }
    const char* getPicture (int kind, int& size) override;

    juce::Component* getPage (int index) override                  { return imp->getPage (index); }
    int getNumPages() override                                     { return imp->getNumPages(); }
    juce::String getPageName (int index) override                  { return imp->getPageName (index); }
    void saveState (juce::ValueTree& tree, bool defaults) override { imp->saveState (tree, defaults); }
    bool loadState (const juce::ValueTree& tree) override          { return imp->loadState (tree); }
    void resetToDefaults() override                                { imp->resetToDefaults(); }
    void setPageEnabled (bool enabled) override                    { imp->setPageEnabled (enabled); }
    void startSyncFromDevice() override                            { imp->startSyncFromDevice(); }
    void stopSync() override                                       { imp->stopSync(); }
    void startSendToDevice() override                              { imp->startSendToDevice(); }
    void requestProductInfo() override                             { imp->requestProductInfo(); }
    void startFirmwareUpdate (const juce::File& file) override     { imp->startFirmwareUpdate (file.getFullPathName()); }
    void stopFirmwareUpdate() override                             { imp->stopFirmwareUpdate(); }
    void setFirmwareVersion (int version) override                 { imp->setFirmwareVersion (version); }
    int getImplementationVersion() override                        { return imp->getImplementationVersion(); }

    void processIncomingMidi() override;

    CastelDeviceImp* getImplementation() const noexcept { return imp.get(); }

private:
    std::unique_ptr<CastelDeviceImp> imp;
};

} // namespace Lumenstation
