// A Halvo or Merrow sequence file: the bounded check, the framework's value-tree reader, the
// family's refusal of foreign trees, then the sequence read into the state, exported again and
// read back.

#include "FuzzSupport.h"
#include "devices/versioned/sequencer/SequenceFile.h"
#include "devices/versioned/sequencer/SequencerState.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    static auto* state = new SequencerState ("HALVO");

    juce::ValueTree tree;
    if (SequenceFile::parse (data, size, "HALVO", tree).wasOk())
    {
        state->replace (4, state->readSequence (tree));
        juce::MemoryOutputStream out;
        SequenceFile::makeTree (*state, 4).writeToStream (out);
        juce::ValueTree again;
        if (SequenceFile::parse (out.getData(), out.getDataSize(), "HALVO", again).wasOk())
            state->replace (5, state->readSequence (again));
    }
    return 0;
}
