#include "CastelParamSync.h"

namespace Lumenstation
{

const ParameterSyncFamily& CastelParamSync::syncFamily()
{
    static const ParameterSyncFamily f = []
    {
        ParameterSyncFamily d;
        d.tickMs = tickMs;
        d.ticksPerResend = ticksPerResend;
        d.maxResends = maxResends;
        d.logName = "CastelParamSync";
        d.itemsName = "blocks";
        d.noticeItems = "settings blocks";
        d.buildList = [] { return Castel::castelBuildSyncList(); };
        d.buildMessage = [] (int item, const ParameterState& state, bool asRequest)
        {
            return Castel::castelParameterBlockMessage (item, state, asRequest);
        };
        d.itemName = [] (int item) { return Castel::parameterTable()[item].key; };
        d.matchesReply = [] (int item, int command, const juce::uint8* payload, int length)
        {
            const int b = Castel::blockOf (item);
            return b >= 0 && Castel::castelReplyMatchesBlock (Castel::blockTable()[(size_t) b], command, payload, length);
        };
        return d;
    }();
    return f;
}

CastelParamSync::CastelParamSync (AppEnvironment& s, Device& d, ParameterState& st, TaskRunner& r)
    : ParameterSync (syncFamily(), s, d, st, r)
{
}

} // namespace Lumenstation
