#pragma once

#include "SeqPage.h"

namespace Lumenstation
{

/** The Halvo's sequencer page (firmware 1.4.0): its tabs, grids and tab bars are the shared
    ones under the Halvo's names. */
class HalvoDeviceSeqV010400 : public SeqPage
{
public:
    HalvoDeviceSeqV010400 (AppEnvironment* sender, Device* device, SequenceEditor& editor);

    static const SeqUiFamily& family();
};

using HalvoSeqTabbedComponentV010400 = SeqTabbedComponent;
using HalvoSeqGridV010400 = SeqGrid;
using HalvoSeqTabBarComponentV010400 = SeqTabBarComponent;

} // namespace Lumenstation
