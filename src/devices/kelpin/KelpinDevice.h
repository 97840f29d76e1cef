#pragma once

#include "KelpinDeviceImp.h"
#include "devices/core/FamilyDevice.h"

namespace Lumenstation
{
class TaskRunner;

/** The registry's device for the Kelpin keyboard, in application and bootloader mode alike: it
    gives the family's identity, makes the status hand-offs of sync, send and firmware update,
    and forwards everything else to its implementation (the bootloader request, parameter values,
    JSON and page data as the versioned devices do). Any reported firmware version other than
    1.1.0 gets a new 1.1.0 implementation; the replaced one stops its tasks at once and is deleted
    only once the incoming messages that caused the replacement have been handled. */
class KelpinDevice : public ExtraOperationsForwarding<StatusKeepingFamilyDevice<KelpinDeviceImp>>
{
public:
    explicit KelpinDevice (std::unique_ptr<KelpinDeviceImp> implementation);

    const char* getPicture (int kind, int& size) override;
    bool isSupportedFirmwareVersion (int version) override { return version == 0x10000; }
    void setFirmwareVersion (int version) override;

    KelpinDeviceImp& getImplementation() const noexcept { return *imp; }
    /** The runner of this and every later implementation's tasks; it must outlive the device. */
    void setTaskRunner (TaskRunner& runnerToUse);

private:
    TaskRunner* runner = nullptr;
};

} // namespace Lumenstation
