#pragma once

#include "devices/versioned/pages/SettingsPage.h"

namespace Lumenstation
{

/** What both Zorvin pages add to a generated settings page: applying a value by catalogue index. */
template <class PanelType, class CallbacksType>
class ZorvinGeneratedPage : public GeneratedSettingsPage<PanelType, CallbacksType>
{
public:
    using GeneratedSettingsPage<PanelType, CallbacksType>::GeneratedSettingsPage;

    /** Applies a value to the control at a 1-based catalogue index: a combo box selects the item
        with that text, a slider takes the number. Other indices do nothing. */
    void setValueByIndex (int index, const juce::var& value, juce::NotificationType notification)
    {
        const auto& controls = this->getPanel().getControls();
        if (index < 1 || index > (int) controls.size())
            return;

        const auto& control = controls[(size_t) index - 1];
        if (control.slider != nullptr)
            control.slider->setValue (static_cast<double> (value), notification);
        else
            this->setComboFromValue (*control.combo, "combo_stringlist", value, notification);
    }
};

} // namespace Lumenstation
