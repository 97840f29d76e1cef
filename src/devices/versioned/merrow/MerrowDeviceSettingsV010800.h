#pragma once

#include "devices/versioned/pages/SequencerSettingsPage.h"
#include "devices/versioned/merrow/MerrowDevSetV010800Panel.h"
#include "devices/versioned/core/MerrowDeviceImpV010800.h"

namespace Lumenstation
{

/** Listens to the Merrow settings panel's combo boxes, sliders and reset buttons. */
using MerrowDeviceSettingsV010800Callbacks = SequencerSettingsCallbacks;

/** The Merrow's settings page (firmware 1.8, "Device Settings"): every change goes out at once
    as its set message; the values the device reports are shown without being sent back; the
    parameter ids are "MERROW-0001" and on, the knob table's "MERROW-9000" to "MERROW-9173" and the channel presets' "MERROW-3300" to "MERROW-33815". */
class MerrowDeviceSettingsV010800 : public SequencerSettingsPage<MerrowDevSetV010800Panel, MerrowDeviceImpV010800>
{
public:
    using SequencerSettingsPage::SequencerSettingsPage;
};

} // namespace Lumenstation
