/*
 * Applies a list of rules to controls whenever a parameter changes.
 */
#include "FennickUiCoordinator.h"

namespace Lumenstation
{
namespace Fennick
{

void ParameterUiCoordinator::addRule (int parameter, int value, juce::Component& control)
{
    // Takes effect at the parameter's next change, not now. The control is kept as a bare pointer,
    // so it must outlive later changes.
    rules.push_back ({ parameter, value, &control });
}

void ParameterUiCoordinator::parameterChanged (int parameter, int value)
{
    for (const auto& rule : rules)
    {
        if (rule.parameter != parameter)
            continue;

        const bool wanted = value == rule.value;
        if (rule.control->isVisible() != wanted)
        {
            rule.control->setVisible (wanted);
            if (onLayoutChanged)
                onLayoutChanged();
        }
    }
}

} // namespace Fennick
} // namespace Lumenstation
