#pragma once

#include "BriselDeviceImp.h"
#include "devices/core/Device.h"
#include <memory>

namespace Lumenstation
{

class BriselDeviceImpl;

/** The pad controller as the device manager sees it: identity, pictures and file extension, with
    every family operation forwarded to its implementation.

    A firmware version report of another version than the current implementation's gives a fresh
    implementation, which takes over the light effect of the old one; a report of the same version
    (the device selected or set up again) keeps the implementation with all its pages. The report
    arrives from inside the implementation's own message handling, so the old one is retired
    rather than deleted there: its request task stops at once and it is deleted once the messages
    in hand are dispatched (each message goes to the implementation current at that moment). */
class BriselDevice : public Device
{
public:
    explicit BriselDevice (std::unique_ptr<BriselDeviceImp> implementation);
    ~BriselDevice() override;

    juce::String getModelName() override    { return "Brisel"; }
    juce::String getProductName() override  { return "Brisel"; }
    juce::Component* getPage (int index) override       { return imp->getPage (index); }
    int getNumPages() override                          { return imp->getNumPages(); }
    juce::String getPageName (int index) override       { return imp->getPageName (index); }
    int getPictureMode() override                       { return 2; }
    const char* getPicture (int kind, int& size) override;
    void resetToDefaults() override                     { imp->resetToDefaults(); }
    bool saveProject (const juce::File& f) override     { return imp->saveProject (f); }
    bool loadProject (const juce::File& f) override     { return imp->loadProject (f); }
    /** The project file is the custom-mode preset file; its failures have their own boxes. */
    bool writesOwnProjectFiles() override               { return true; }
    void setPageEnabled (bool enabled) override         { imp->setPageEnabled (enabled); }
    void startFirmwareUpdate (const juce::File& f) override { imp->startFirmwareUpdate (f); }
    void requestProductInfo() override                  { imp->requestProductInfo(); }
    void stopFirmwareUpdate() override                  { imp->stopFirmwareUpdate(); }
    void stopBootloaderRequest() override               { imp->stopFirmwareUpdate(); }
    void setFirmwareVersion (int version) override;
    juce::String getProjectFileExtension() override     { return ".brisel"; }
    juce::String getMidiInputName() override            { return "Brisel"; }
    juce::String getMidiOutputName() override           { return "Brisel"; }
    juce::String getMidiInputIdentifier() override      { return "pid_12E0"; }
    juce::String getMidiOutputIdentifier() override     { return "pid_12E0"; }
    void processIncomingMidi() override;

    BriselDeviceImp& getImplementation() noexcept { return *imp; }
    /** The runner every implementation of this device starts its tasks on. */
    void setTaskRunner (TaskRunner& runnerToUse);

private:
    void deleteRetired();

    std::unique_ptr<BriselDeviceImp> imp;
    std::vector<std::unique_ptr<BriselDeviceImp>> retired;
    TaskRunner* runner = nullptr;
    /** The firmware version the current implementation was made for; -1 before any report. */
    int implementationFirmware = -1;
    bool dispatching = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselDevice)
};

} // namespace Lumenstation
