/*
 * Decides when the next message may go, weighing answers against copies and polls against the
 * limit.
 */
#include "OwedAnswers.h"

namespace Lumenstation
{

bool OwedAnswers::mayGoOn() const noexcept
{
    return isConfirmed() && (answers >= copies || heldPolls >= holdLimit);
}

void OwedAnswers::pollHeld() noexcept
{
    if (isConfirmed() && ! mayGoOn())
        ++heldPolls;
}

} // namespace Lumenstation
