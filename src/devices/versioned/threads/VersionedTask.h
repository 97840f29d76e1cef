#pragma once

#include "VersionedStepper.h"
#include "devices/core/tasks/TaskRunner.h"

namespace Lumenstation
{

/** A running worker of the versioned family: whatever task the implementation's runner started
    for one of its steppers. Owners delete it; deleting it stops the work. */
using VersionedTask = TaskRunner::Task;

} // namespace Lumenstation
