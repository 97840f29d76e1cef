#pragma once

#include "FennickUiCoordinator.h"
#include "devices/core/params/ParameterBinder.h"
#include <memory>

namespace Lumenstation
{

class AppEnvironment;
class Device;

/** Base of the Fennick settings page: binds controls to the parameter state (each control's
    component id is its parameter index) and turns a control change into a stored value and the
    set message of the parameter's whole block. */
class FennickSettingsPanel : public juce::Component
{
public:
    FennickSettingsPanel (AppEnvironment* sender, Device* device, ParameterState* state);
    ~FennickSettingsPanel() override;

    /** Stores the low byte of a control value (kept within the parameter's range) and sends the
        set of its block, changed or not. */
    void applyControlValue (int parameter, int controlValue);

    ParameterState& getState() noexcept { return *state; }

protected:
    /** Lets go of every bound control; a subclass calls it before its controls are destroyed. */
    void unbindControls();

    /** Shows the parameter on the control from now on; the control's changes are applied. */
    void bindControl (juce::ComboBox& combo, int parameter);
    void bindControl (juce::Slider& slider, int parameter);

    AppEnvironment* sender;
    Device* device;
    ParameterState* state;
    std::unique_ptr<ParameterBinder> binder;
    Fennick::ParameterUiCoordinator coordinator;
};

} // namespace Lumenstation
