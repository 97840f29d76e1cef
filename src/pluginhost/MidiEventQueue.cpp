/*
 * Carries MIDI events through a lock-free FIFO one slot at a time, so the reader can already take
 * a buffer's first events while later ones are being pushed.
 */
#include "MidiEventQueue.h"

namespace Lumenstation::PluginHost
{

MidiEventQueue::MidiEventQueue() : messages ((size_t) queueSize) {}

void MidiEventQueue::push (const juce::MidiBuffer& buffer)
{
    for (const auto metadata : buffer)
    {
        auto scope = fifo.write (1);

        if (scope.blockSize1 > 0)
            messages[(size_t) scope.startIndex1] = metadata.getMessage();
        else if (scope.blockSize2 > 0)
            messages[(size_t) scope.startIndex2] = metadata.getMessage();
    }
}

void MidiEventQueue::pop (std::vector<juce::MidiMessage>& into)
{
    auto scope = fifo.read (fifo.getNumReady());
    // Covers both parts when the waiting slots wrap, such as 16383 and then 0, which keeps the
    // order of arrival.
    scope.forEach ([&] (int index) { into.push_back (messages[(size_t) index]); });
}

} // namespace Lumenstation::PluginHost
