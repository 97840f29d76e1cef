/*
 * Keeps a watch registered with its sender from construction to destruction and turns the sender's
 * loss call into at most one callback.
 */
#include "DeviceLossWatch.h"
#include "AppEnvironment.h"

namespace Lumenstation
{

DeviceLossWatch::DeviceLossWatch (AppEnvironment& senderToWatch, const juce::String& workName,
                                  std::function<void()> whenLost)
    : sender (senderToWatch), work (workName), onLost (std::move (whenLost))
{
    sender.addLossWatch (*this);
}

DeviceLossWatch::~DeviceLossWatch()
{
    sender.removeLossWatch (*this);
}

void DeviceLossWatch::deviceLost (bool tellOwner)
{
    // The exchange marks the watch lost even without tellOwner, so a watch lost from the start
    // never runs its callback later.
    if (! lost.exchange (true) && tellOwner && onLost)
        onLost();
}

} // namespace Lumenstation
