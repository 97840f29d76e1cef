/*
 * Each control change comes in through the binder's callback and goes to applyControlValue, which
 * stores it and then sends the block. The coordinator listens to the same state, so a parameter
 * change can also show or hide controls. The state must outlive the panel, because the destructor
 * still removes its listener from it.
 */
#include "FennickSettingsPanel.h"
#include "FennickProtocol.h"
#include "devices/core/AppEnvironment.h"

namespace Lumenstation
{

FennickSettingsPanel::FennickSettingsPanel (AppEnvironment* s, Device* d, ParameterState* st)
    : sender (s), device (d), state (st), binder (std::make_unique<ParameterBinder> (*st))
{
    binder->onControlChange = [this] (int parameter, int value, juce::Component&) { applyControlValue (parameter, value); };
    state->addListener (&coordinator);
}

FennickSettingsPanel::~FennickSettingsPanel()
{
    unbindControls();
    state->removeListener (&coordinator);
}

void FennickSettingsPanel::unbindControls()
{
    // A second call finds an empty pointer and does nothing. No control can be bound afterwards,
    // since bindControl dereferences the binder.
    binder.reset();
}

void FennickSettingsPanel::applyControlValue (int parameter, int controlValue)
{
    state->setValue (parameter, controlValue & 0xff);
    // Runs after the store because the message is built from the state. A parameter with a
    // negative block is stored but not sent.
    if (sender != nullptr && Fennick::blockOfParameter (parameter) >= 0)
        sender->sendToMidiOutputs (Fennick::buildParamMessage (parameter, *state, false), {});
}

void FennickSettingsPanel::bindControl (juce::ComboBox& combo, int parameter)
{
    combo.setComponentID (juce::String (parameter));
    binder->bind (combo, parameter);
}

void FennickSettingsPanel::bindControl (juce::Slider& slider, int parameter)
{
    const auto& row = state->getTable()[parameter];
    slider.setComponentID (juce::String (parameter));
    slider.setRange (row.minimum, row.maximum, 1.0);
    binder->bind (slider, parameter);
}

} // namespace Lumenstation
