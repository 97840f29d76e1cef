/*
 * Gives the shared table three columns and a limit of -1, which keeps addRow from emptying it.
 */
#include "LoggerLogTableComponent.h"

namespace Lumenstation
{

LoggerLogTableComponent::LoggerLogTableComponent()
    : LogTableComponent ({ { 1, "ID", 40 }, { 2, "direction", 80 }, { 3, "description", 400 } }, -1, false)
{
}

void LoggerLogTableComponent::mouseDown (const juce::MouseEvent&)
{
    getTable().selectRow (0);
}

} // namespace Lumenstation
