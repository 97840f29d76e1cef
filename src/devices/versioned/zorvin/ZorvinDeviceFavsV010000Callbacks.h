#pragma once

#include "devices/versioned/pages/SettingsCallbacks.h"

namespace Lumenstation
{

/** Listens to the Zorvin favourites panel's 33 combo boxes and 32 sliders. Choosing another
    favourite sends the selection and then reads the newly selected favourite from the device. */
class ZorvinDeviceFavsV010000Callbacks : public SettingsCallbacks
{
public:
    using SettingsCallbacks::SettingsCallbacks;

    /** The command of the favourite selector. */
    static constexpr int selectionCommand = 0x5f;

    void comboBoxChanged (juce::ComboBox* combo) override;
};

} // namespace Lumenstation
