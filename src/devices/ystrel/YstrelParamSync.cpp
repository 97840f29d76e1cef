#include "YstrelParamSync.h"

namespace Lumenstation
{

const ParameterSyncFamily& YstrelParamSync::syncFamily()
{
    static const ParameterSyncFamily f = []
    {
        ParameterSyncFamily d;
        d.tickMs = tickMs;
        d.ticksPerResend = ticksPerResend;
        d.maxResends = maxResends;
        d.logName = "YstrelParamSync";
        d.itemsName = "parameters";
        d.noticeItems = "settings";
        d.buildList = [] { return Ystrel::buildSyncList(); };
        d.buildMessage = [] (int item, const ParameterState& state, bool asRequest)
        {
            return Ystrel::makeParameterMessage (item, state, asRequest);
        };
        d.itemName = [] (int item) { return Ystrel::parameterTable()[item].key; };
        d.matchesReply = [] (int item, int command, const juce::uint8* payload, int length)
        {
            return Ystrel::sysExMappingFor (item).matches (command, payload, length);
        };
        return d;
    }();
    return f;
}

YstrelParamSync::YstrelParamSync (AppEnvironment& s, Device& d, ParameterState& st, TaskRunner& r)
    : ParameterSync (syncFamily(), s, d, st, r)
{
}

} // namespace Lumenstation
