// An update-service answer: the bytes as a request reads them, then every reader of answer
// fields (the release description and the older release document).

#include "FuzzSupport.h"
#include "update/UpdateServiceClient.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    ServiceResponse response;
    ServiceRequest::readAnswer (juce::MemoryBlock (data, size), response);

    LastResourceInfo info;
    UpdateServiceClient::readReleaseDescription (response.body, info);
    UpdateServiceClient::readReleaseDocument (response.body);
    return 0;
}
