#pragma once

#include "devices/versioned/pages/SequencerSettingsPage.h"
#include "devices/versioned/halvo/HalvoDevSetV010400Panel.h"
#include "devices/versioned/core/HalvoDeviceImpV010400.h"

namespace Lumenstation
{

/** Listens to the Halvo settings panel's combo boxes, sliders and reset buttons. */
using HalvoDeviceSettingsV010400Callbacks = SequencerSettingsCallbacks;

/** The Halvo's settings page (firmware 1.4.0, "Device Settings"): every change goes out at once
    as its set message; the values the device reports are shown without being sent back; the
    parameter ids are "HALVO-0001" and on, the knob table's "MERROW-9000" to "MERROW-9073". */
class HalvoDeviceSettingsV010400 : public SequencerSettingsPage<HalvoDevSetV010400Panel, HalvoDeviceImpV010400>
{
public:
    using SequencerSettingsPage::SequencerSettingsPage;
};

} // namespace Lumenstation
