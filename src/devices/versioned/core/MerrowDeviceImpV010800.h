#pragma once

#include "VersionedPrefixImp.h"
#include "devices/versioned/protocol/VersionedCommonBuilders.h"

namespace Lumenstation
{

/** The Merrow sequencer's implementation: identity, product information and the reply hand-overs. */
class MerrowDeviceImpV010800 : public VersionedPrefixImp,
              public VersionedCommonBuilders<MerrowDeviceImpV010800>
{
public:
    explicit MerrowDeviceImpV010800 (AppEnvironment* sender);

    /** The prefix 00 20 32 00 01 41 7F. */
    static const VersionedFrame& frame();
    static const VersionedPrefixFamily& familyInfo();
};

} // namespace Lumenstation
