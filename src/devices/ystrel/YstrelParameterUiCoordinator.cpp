/*
 * Holds rules that tie a control to a parameter value and re-evaluates those of a changed
 * parameter, asking for a new layout only when something appeared or vanished.
 */
#include "YstrelParameterUiCoordinator.h"

namespace Lumenstation::Ystrel
{

bool ParameterUiCoordinator::apply (const Rule& rule, int value)
{
    const bool match = value == rule.value;
    if (rule.kind == Kind::enable)
    {
        rule.component->setEnabled (match);
        return false;
    }

    if (rule.component->isVisible() == match)
        return false;

    rule.component->setVisible (match);
    return true;
}

void ParameterUiCoordinator::addRule (int parameter, int value, Kind kind, juce::Component& component, int currentValue)
{
    rules.push_back ({ parameter, value, kind, &component });
    apply (rules.back(), currentValue);
}

void ParameterUiCoordinator::parameterChanged (int index, int value)
{
    bool visibilityChanged = false;
    // apply stands left of the or, so short-circuiting cannot skip a rule once an earlier one has
    // changed visibility.
    for (const auto& rule : rules)
        if (rule.parameter == index)
            visibilityChanged = apply (rule, value) || visibilityChanged;

    if (visibilityChanged && relayout)
        relayout();
}

} // namespace Lumenstation::Ystrel
