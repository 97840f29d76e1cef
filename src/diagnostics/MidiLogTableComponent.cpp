/*
 * Gives the shared table four columns, the limit from rowLimit and scrolling to new rows.
 */
#include "MidiLogTableComponent.h"

namespace Lumenstation
{

MidiLogTableComponent::MidiLogTableComponent()
    : LogTableComponent ({ { 1, "ID", 40 }, { 2, "direction", 80 }, { 3, "data", 400 }, { 4, "description", 400 } },
                         rowLimit, true)
{
}

} // namespace Lumenstation
