#pragma once

#include "DeviceListComponent.h"

namespace Lumenstation
{

class Device;
class LumenstationComponent;

/** The bar across the top of the device manager. It holds the device list, one
    button per connected device packed against its right end (scrolling
    sideways when they don't fit); the left 210 pixels stay empty. */
class LumenstationHeader : public juce::Component
{
public:
    explicit LumenstationHeader (LumenstationComponent& owner);
    ~LumenstationHeader() override;

    /** The device list's addDevice; the caller lays the list out afterwards. */
    void addDevice (Device* device)                   { deviceList.addDevice (device); }
    /** The device list's removeDevice; the caller lays the list out afterwards. */
    void removeDevice (const juce::String& modelName) { deviceList.removeDevice (modelName); }
    /** Lays the device list out again. */
    void layoutDeviceList()                           { deviceList.resized(); }

    int getNumDeviceButtons() const noexcept          { return deviceList.getNumButtons(); }
    juce::Button* getDeviceButton (int index) const   { return deviceList.getButton (index); }

    void paint (juce::Graphics&) override;
    void resized() override;

    DeviceListComponent deviceList;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumenstationHeader)
};

} // namespace Lumenstation
