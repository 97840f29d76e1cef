#pragma once

#include "BriselDeviceImp.h"
#include "devices/core/FamilyDevice.h"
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
class BriselDevice : public FamilyDevice<BriselDeviceImp>
{
public:
    explicit BriselDevice (std::unique_ptr<BriselDeviceImp> implementation);

    const char* getPicture (int kind, int& size) override;
    bool saveProject (const juce::File& f) override     { return imp->saveProject (f); }
    bool loadProject (const juce::File& f) override     { return imp->loadProject (f); }
    /** The project file is the custom-mode preset file; its failures have their own boxes. */
    bool writesOwnProjectFiles() override               { return true; }
    void stopBootloaderRequest() override               { imp->stopFirmwareUpdate(); }
    /** The implementation is chosen by the reported firmware version, not by a version of its own. */
    int getImplementationVersion() override             { return Device::getImplementationVersion(); }
    void setFirmwareVersion (int version) override;

    BriselDeviceImp& getImplementation() noexcept { return *imp; }
    /** The runner every implementation of this device starts its tasks on. */
    void setTaskRunner (TaskRunner& runnerToUse);

private:
    TaskRunner* runner = nullptr;
    /** The firmware version the current implementation was made for; -1 before any report. */
    int implementationFirmware = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BriselDevice)
};

} // namespace Lumenstation
