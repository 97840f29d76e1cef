#include "OwedAnswers.h"

namespace Lumenstation
{

bool OwedAnswers::answerArrived() noexcept
{
    if (copies == 0)
        return false;
    return ++answers == 1;
}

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
