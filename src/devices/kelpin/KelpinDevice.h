#pragma once

#include "KelpinDeviceImp.h"
#include "devices/core/FamilyDevice.h"

namespace Lumenstation
{
class TaskRunner;

/** The registry's device for the Kelpin keyboard, in application and bootloader mode alike: it
    gives the family's identity, makes the status hand-offs of sync, send and firmware update,
    and forwards everything else to its implementation. Any reported firmware version other than
    1.1.0 gets a new 1.1.0 implementation; the replaced one stops its tasks at once and is deleted
    only once the incoming messages that caused the replacement have been handled. */
class KelpinDevice : public StatusKeepingFamilyDevice<KelpinDeviceImp>
{
public:
    explicit KelpinDevice (std::unique_ptr<KelpinDeviceImp> implementation);

    const char* getPicture (int kind, int& size) override;
    juce::var getParameterValue (int section, int parameterId) override { return imp->getParameterValue (section, parameterId); }
    void requestBootloaderMode() override                  { imp->requestBootloaderMode(); }
    void stopBootloaderRequest() override                  { imp->stopBootloaderRequest(); }
    bool hasImplementation() override                      { return imp->hasImplementation(); }
    bool isSupportedFirmwareVersion (int version) override { return version == 0x10000; }
    void setFirmwareVersion (int version) override;
    void loadJson (const juce::String& json) override      { imp->loadJson (json, getModelName()); }
    juce::String saveJson (const juce::ValueTree& settings = juce::ValueTree()) override;
    void handlePageData (int command, const juce::uint8* data, int size, bool flag) override
    {
        imp->handlePageData (command, data, size, flag);
    }
    juce::MidiMessage createCommand72Message() override    { return imp->createCommand72Message(); }

    KelpinDeviceImp& getImplementation() const noexcept { return *imp; }
    /** The runner of this and every later implementation's tasks; it must outlive the device. */
    void setTaskRunner (TaskRunner& runnerToUse);

private:
    TaskRunner* runner = nullptr;
};

} // namespace Lumenstation
