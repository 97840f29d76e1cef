#pragma once

#include "SeqPage.h"

namespace Lumenstation
{

/** The Merrow's sequencer page (firmware 1.8.0): the shared page with the Merrow's names, a Sync
    button on each tab bar, a read of each tab it opens and
    note lengths that follow the gate. */
class MerrowDeviceSeqV010800 : public SeqPage
{
public:
    MerrowDeviceSeqV010800 (AppEnvironment* sender, Device* device, SequenceEditor& editor);

    static const SeqUiFamily& family();
};

using MerrowSeqTabbedComponentV010800 = SeqTabbedComponent;
using MerrowSeqGridV010800 = SeqGrid;
using MerrowSeqTabBarComponentV010800 = SeqTabBarComponent;

} // namespace Lumenstation
