#pragma once

#include "YstrelDeviceImp.h"
#include "devices/core/Device.h"
#include <memory>

namespace Lumenstation
{

/** The keyboard as the device manager sees it: identity texts and port patterns, the busy checks
    of sync and send, and everything else forwarded to its implementation, which it owns. */
class YstrelDevice : public Device
{
public:
    explicit YstrelDevice (std::unique_ptr<YstrelDeviceImp> implementation);
    ~YstrelDevice() override;

    juce::String getModelName() override;
    juce::String getProductName() override;
    juce::String getMidiInputName() override;
    juce::String getMidiOutputName() override;
    juce::String getMidiInputIdentifier() override;
    juce::String getMidiOutputIdentifier() override;
    juce::String getProjectFileExtension() override;
    int getPictureMode() override { return 2; }
    const char* getPicture (int kind, int& size) override;
    int getCurrentSlot() override { return 0; }
    void initDefaultProject (juce::ValueTree& tree) override;

    juce::Component* getPage (int index) override               { return imp->getPage (index); }
    int getNumPages() override                                  { return imp->getNumPages(); }
    juce::String getPageName (int index) override               { return imp->getPageName (index); }
    void saveState (juce::ValueTree& tree, bool defaults) override { imp->saveState (tree, defaults); }
    bool loadState (const juce::ValueTree& tree) override       { return imp->loadState (tree); }
    void resetToDefaults() override                             { imp->resetToDefaults(); }
    void setPageEnabled (bool enabled) override                 { imp->setPageEnabled (enabled); }
    void stopSync() override                                    { imp->stopSync(); }
    void requestProductInfo() override                          { imp->requestProductInfo(); }
    void stopFirmwareUpdate() override                          { imp->stopFirmwareUpdate(); }
    void setFirmwareVersion (int version) override              { imp->setFirmwareVersion (version); }
    int getImplementationVersion() override                     { return imp != nullptr ? imp->getImplementationVersion() : -1; }

    void initialise (int scope) override;
    void startSyncFromDevice() override;
    void startSendToDevice() override;
    void startFirmwareUpdate (const juce::File& firmware) override;
    void processIncomingMidi() override;

    YstrelDeviceImp* getImplementation() const noexcept { return imp.get(); }

private:
    std::unique_ptr<YstrelDeviceImp> imp;
};

} // namespace Lumenstation
