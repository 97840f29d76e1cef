#pragma once

#include "VersionedPrefixImp.h"
#include "devices/versioned/protocol/VersionedCommonBuilders.h"

namespace Lumenstation
{

/** The Halvo sequencer's implementation: identity, product information and the reply hand-overs. */
class HalvoDeviceImpV010400 : public VersionedPrefixImp,
              public VersionedCommonBuilders<HalvoDeviceImpV010400>
{
public:
    explicit HalvoDeviceImpV010400 (AppEnvironment* sender);

    /** The prefix 00 20 32 00 01 40 7F. */
    static const VersionedFrame& frame();
    static const VersionedPrefixFamily& familyInfo();
};

} // namespace Lumenstation
