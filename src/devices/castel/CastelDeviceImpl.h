#pragma once

#include "CastelDeviceImp.h"
#include "CastelFirmware.h"
#include "CastelParamSync.h"
#include "CastelParameters.h"
#include "devices/core/params/ParameterFamilyImpl.h"
#include <memory>

namespace Lumenstation
{
class CastelDeviceSettings;

/** What the keyboard's implementation is made of: its parameter sync, its bootloader request,
    its parameter table and project, its product-info request and its firmware-path holder. */
struct CastelImplFamily
{
    using Sync = CastelParamSync;
    using BootloaderRequest = CastelBootloaderThread;
    static const ParameterTable& parameterTable() { return Castel::parameterTable(); }
    static const ParameterProject& project();
    static juce::MidiMessage productInfoRequest();
    static juce::String& firmwarePath();
};

/** The keyboard's implementation: it holds the parameter state (so syncs and projects work
    before any page is opened), owns the pages, the parameter sync and the bootloader request,
    dispatches the keyboard's messages and reads and writes project trees. */
class CastelDeviceImpl : public ParameterFamilyImpl<CastelDeviceImp, CastelImplFamily>
{
public:
    explicit CastelDeviceImpl (AppEnvironment* sender);
    ~CastelDeviceImpl() override;

    void setFirmwareVersion (int version) override;
    void setPageEnabled (bool enabled) override;
    juce::Component* getPage (int index) override;
    juce::String getPageName (int index) override;
    int getNumPages() override              { return 2; }
    void processIncomingMidi (const juce::MidiMessage& message) override;

private:
    std::unique_ptr<juce::Component> deviceMap;
    std::unique_ptr<CastelDeviceSettings> settingsPage;

    JUCE_DECLARE_NON_COPYABLE (CastelDeviceImpl)
};

} // namespace Lumenstation
