#pragma once

#include "BootloaderDeviceImp.h"
#include "BootloaderDisplayComponent.h"
#include "devices/core/Device.h"

namespace Lumenstation
{

/** A family's device while it runs its bootloader: matched by the bootloader's USB id, it answers
    the product-info request through its bootloader implementation, shows one page (the family's
    bootloader display) and runs the firmware transfer when the user presses Update. Everything
    else keeps the base's neutral behaviour. The family's texts, ids, pictures and time-outs come
    from the implementation's family data. */
class BootloaderDevice : public Device
{
public:
    explicit BootloaderDevice (std::unique_ptr<BootloaderDeviceImp> implementation);
    ~BootloaderDevice() override;

    juce::String getModelName() override;
    juce::String getProductName() override;
    juce::Component* getPage (int index) override;
    int getNumPages() override { return 1; }
    juce::String getPageName (int index) override;
    int getPictureMode() override;
    const char* getPicture (int kind, int& size) override;

    void requestProductInfo() override;
    void stopFirmwareUpdate() override;
    juce::String getProjectFileExtension() override;
    juce::String getFirmwareFileFilter() override;

    juce::String getMidiInputName() override;
    juce::String getMidiOutputName() override;
    juce::String getMidiInputIdentifier() override;
    juce::String getMidiOutputIdentifier() override;

    int getResponseTimeout() override;
    int getFirstResponseTimeout() override;
    const BootloaderFamily* getBootloaderFamily() override { return &getFamily(); }
    FirmwareMessageReader getFirmwareMessageReader() override { return implementation->getFirmwareMessageReader(); }

    void processIncomingMidi() override;

    BootloaderDeviceImp& getImplementation() noexcept { return *implementation; }
    const BootloaderFamily& getFamily() const noexcept { return implementation->getFamily(); }

    /** What the page's Update button does: FIRMWARE_UPDATING_READY, then the implementation's
        startFirmwareUpdate with this device. */
    void startUpdate();

protected:
    /** Makes the family's display; a family's device returns its own display class. */
    virtual std::shared_ptr<BootloaderDisplayComponent> createDisplay (juce::String caption, std::function<void()> onUpdate);

private:
    std::unique_ptr<BootloaderDeviceImp> implementation;
    std::shared_ptr<BootloaderDisplayComponent> page;

    JUCE_DECLARE_NON_COPYABLE (BootloaderDevice)
};

/** A family's bootloader-mode device with its own display class. */
template <typename Display>
class BootloaderDeviceWith : public BootloaderDevice
{
public:
    using BootloaderDevice::BootloaderDevice;

protected:
    std::shared_ptr<BootloaderDisplayComponent> createDisplay (juce::String caption, std::function<void()> onUpdate) override
    {
        return std::make_shared<Display> (std::move (caption), std::move (onUpdate));
    }
};

} // namespace Lumenstation
