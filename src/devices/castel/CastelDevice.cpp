#include "CastelDevice.h"
#include "CastelProtocol.h"

namespace Lumenstation
{

CastelDevice::CastelDevice (std::unique_ptr<CastelDeviceImp> implementation) : imp (std::move (implementation))
{
    tag = 0;
    imp->setDevice (this);
}

CastelDevice::~CastelDevice()
{
    imp.reset();
}

juce::String CastelDevice::getModelName()            { return Castel::descriptor().modelName; }
juce::String CastelDevice::getProductName()          { return Castel::descriptor().modelName; }
juce::String CastelDevice::getMidiInputName()        { return Castel::descriptor().portNamePattern; }
juce::String CastelDevice::getMidiOutputName()       { return Castel::descriptor().portNamePattern; }
juce::String CastelDevice::getMidiInputIdentifier()  { return Castel::descriptor().usbIdPattern; }
juce::String CastelDevice::getMidiOutputIdentifier() { return Castel::descriptor().usbIdPattern; }
juce::String CastelDevice::getProjectFileExtension() { return Castel::descriptor().fileExtension; }

void CastelDevice::processIncomingMidi()
{
    const juce::ScopedLock sl (queueLock);
    for (const auto& message : processingMessages)
        imp->processIncomingMidi (message);
}

} // namespace Lumenstation
