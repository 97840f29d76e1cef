/*
 * Supplies the generic parameter sync with this keyboard's functions: the list of items to walk,
 * the message built for each, its name for display, and the test that recognises its reply.
 */
#include "YstrelParamSync.h"

namespace Lumenstation
{

const ParameterSyncFamily& Ystrel::paramSyncFamily()
{
    static const ParameterSyncFamily f {
        20, 5, 3, "YstrelParamSync", "parameters", "settings",
        [] { return buildSyncList(); },
        [] (int item, const ParameterState& state, bool asRequest) { return makeParameterMessage (item, state, asRequest); },
        [] (int item) { return juce::String (parameterTable()[item].key); },
        [] (int item, int command, const juce::uint8* payload, int length) { return sysExMappingFor (item).matches (command, payload, length); } };
    return f;
}

} // namespace Lumenstation
