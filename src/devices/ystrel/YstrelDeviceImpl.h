#pragma once

#include "YstrelBootloaderThread.h"
#include "YstrelDeviceImp.h"
#include "YstrelParamSync.h"
#include "YstrelParameters.h"
#include "devices/core/params/ParameterFamilyImpl.h"
#include <memory>

namespace Lumenstation
{

/** What the keyboard's implementation is made of: its parameter sync, its bootloader request,
    its parameter table and project, its product-info request and its firmware-path holder. */
struct YstrelImplFamily
{
    using Sync = YstrelParamSync;
    using BootloaderRequest = YstrelBootloaderThread;
    static const ParameterTable& parameterTable() { return Ystrel::parameterTable(); }
    static const ParameterProject& project();
    static juce::MidiMessage productInfoRequest();
    static juce::String& firmwarePath();
};

/** The keyboard's implementation: it holds the parameter state (so syncs and projects work
    before any page is opened), owns the settings page, the parameter sync and the bootloader
    request, dispatches the keyboard's messages and reads and writes project trees. */
class YstrelDeviceImpl : public ParameterFamilyImpl<YstrelDeviceImp, YstrelImplFamily>
{
public:
    explicit YstrelDeviceImpl (AppEnvironment* sender);
    ~YstrelDeviceImpl() override;

    void setFirmwareVersion (int version) override;
    juce::String getPageName (int index) override;
    juce::Component* getPage (int index) override;
    int getNumPages() override              { return 1; }
    void setPageEnabled (bool enabled) override;
    void processIncomingMidi (const juce::MidiMessage& message) override;

private:
    std::unique_ptr<juce::Component> settingsPage;

    JUCE_DECLARE_NON_COPYABLE (YstrelDeviceImpl)
};

} // namespace Lumenstation
