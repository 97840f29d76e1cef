#pragma once

#include "KelpinDeviceImp.h"
#include "devices/core/Device.h"
#include <memory>

namespace Lumenstation
{

/** The registry's device for the Kelpin keyboard, in application and bootloader mode alike: it
    gives the family's identity, makes the status hand-offs of sync, send and firmware update,
    and forwards everything else to its implementation. Any reported firmware version other than
    1.1.0 gets a new 1.1.0 implementation; the replaced one stops its tasks at once and is deleted
    only once the incoming messages that caused the replacement have been handled. */
class KelpinDevice : public Device
{
public:
    explicit KelpinDevice (std::unique_ptr<KelpinDeviceImp> implementation);
    ~KelpinDevice() override;

    juce::String getModelName() override;
    juce::String getProductName() override;
    juce::Component* getPage (int index) override          { return imp->getPage (index); }
    int getNumPages() override                             { return imp->getNumPages(); }
    juce::String getPageName (int index) override          { return imp->getPageName (index); }
    int getPictureMode() override                          { return 4; }
    const char* getPicture (int kind, int& size) override;
    void saveState (juce::ValueTree& tree, bool defaults) override { imp->saveState (tree, defaults); }
    bool loadState (const juce::ValueTree& tree) override  { return imp->loadState (tree); }
    void resetToDefaults() override                        { imp->resetToDefaults(); }
    juce::var getParameterValue (int section, int parameterId) override { return imp->getParameterValue (section, parameterId); }
    void setPageEnabled (bool enabled) override            { imp->setPageEnabled (enabled); }
    void initialise (int scope) override;
    void startSyncFromDevice() override;
    void stopSync() override                               { imp->stopSync(); }
    void startSendToDevice() override;
    void requestBootloaderMode() override                  { imp->requestBootloaderMode(); }
    void stopBootloaderRequest() override                  { imp->stopBootloaderRequest(); }
    void startFirmwareUpdate (const juce::File& firmware) override;
    bool hasImplementation() override                      { return imp->hasImplementation(); }
    bool isSupportedFirmwareVersion (int version) override { return version == 0x10000; }
    void requestProductInfo() override                     { imp->requestProductInfo(); }
    void stopFirmwareUpdate() override                     { imp->stopFirmwareUpdate(); }
    int getImplementationVersion() override                { return imp->getVersion(); }
    void setFirmwareVersion (int version) override;
    void loadJson (const juce::String& json) override      { imp->loadJson (json, getModelName()); }
    juce::String saveJson (const juce::ValueTree& settings = juce::ValueTree()) override;
    juce::String getProjectFileExtension() override;
    void initDefaultProject (juce::ValueTree& tree) override;
    int getCurrentSlot() override                          { return 0; }
    juce::String getMidiInputName() override;
    juce::String getMidiOutputName() override;
    void handlePageData (int command, const juce::uint8* data, int size, bool flag) override
    {
        imp->handlePageData (command, data, size, flag);
    }
    juce::MidiMessage createCommand72Message() override    { return imp->createCommand72Message(); }
    void processIncomingMidi() override;

    KelpinDeviceImp& getImplementation() const noexcept { return *imp; }
    /** The runner of this and every later implementation's tasks; it must outlive the device. */
    void setTaskRunner (TaskRunner& runnerToUse);

private:
    std::unique_ptr<KelpinDeviceImp> imp;
    std::vector<std::unique_ptr<KelpinDeviceImp>> retired;   // replaced, deleted after the next hand-over
    bool handlingMessages = false;
    TaskRunner* runner = nullptr;
};

} // namespace Lumenstation
