// Update-service answers: the bytes as a request reads them, then every reader of answer fields
// (the release description and the older release document). The whole input is one answer;
// read as a selector byte followed by answers of a 16-bit little-endian length each, it is also
// the sequence of answers of one exchange (as the saved crash inputs are laid out).

#include "FuzzSupport.h"
#include "update/UpdateServiceClient.h"

using namespace Lumenstation;

namespace
{
    void readAnswer (const uint8_t* data, size_t size)
    {
        ServiceResponse response;
        ServiceRequest::readAnswer (juce::MemoryBlock (data, size), response);

        LastResourceInfo info;
        UpdateServiceClient::readReleaseDescription (response.body, info);
        UpdateServiceClient::readReleaseDocument (response.body);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    readAnswer (data, size);

    for (size_t at = 1; at + 2 <= size;)
    {
        const auto length = juce::jmin ((size_t) (data[at] | (data[at + 1] << 8)), size - at - 2);
        readAnswer (data + at + 2, length);
        at += 2 + length;
    }

    return 0;
}
