#pragma once

#include "BriselDataAdapter.h"

namespace Lumenstation
{

// The nine built-in layouts, in the order of the preset selector. Each constructor fills its layout.

#define LUMEN_BRISEL_PRESET(Name, channelIndex) \
    class Name : public BriselDataAdapter \
    { \
    public: \
        Name() { Name::initLayout(); } \
        void initLayout() override; \
        int getDefaultChannelIndex() const override { return channelIndex; } \
    };

LUMEN_BRISEL_PRESET (CustomMode, 0)
LUMEN_BRISEL_PRESET (FactoryMode1, 10)
LUMEN_BRISEL_PRESET (FactoryMode2, 1)
LUMEN_BRISEL_PRESET (FactoryMode3, 1)
LUMEN_BRISEL_PRESET (BongoMode, 1)
LUMEN_BRISEL_PRESET (BassPerformer, 1)
LUMEN_BRISEL_PRESET (BeatsGlitcher, 1)
LUMEN_BRISEL_PRESET (LogicKeys, 1)
LUMEN_BRISEL_PRESET (LogicDrumGride, 1)

#undef LUMEN_BRISEL_PRESET

} // namespace Lumenstation
