/*
 * Binds the generic parameter sync to this keyboard by handing it timings, texts and the functions
 * that build requests and recognise replies.
 */
#include "CastelParamSync.h"

namespace Lumenstation
{

const ParameterSyncFamily& Castel::paramSyncFamily()
{
    static const ParameterSyncFamily f {
        10, 5, 4, "CastelParamSync", "blocks", "settings blocks",
        [] { return castelBuildSyncList(); },
        [] (int item, const ParameterState& state, bool asRequest) { return castelParameterBlockMessage (item, state, asRequest); },
        [] (int item) { return juce::String (parameterTable()[item].key); },
        [] (int item, int command, const juce::uint8* payload, int length)
        {
            // Sync items are parameter indices, not block numbers, so each is mapped to its block
            // first; an index outside the table matches no reply.
            const int b = blockOf (item);
            return b >= 0 && castelReplyMatchesBlock (blockTable()[(size_t) b], command, payload, length);
        } };
    return f;
}

} // namespace Lumenstation
