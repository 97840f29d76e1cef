/*
 * Supplies the shared sequencer page with the Merrow's family record, built once on first use and
 * returned by reference.
 */
#include "MerrowDeviceSeqV010800.h"

namespace Lumenstation
{

MerrowDeviceSeqV010800::MerrowDeviceSeqV010800 (AppEnvironment* sender, Device* device, SequenceEditor& editor)
    : SeqPage (family(), sender, device, editor)
{
}

const SeqUiFamily& MerrowDeviceSeqV010800::family()
{
    static const auto f = SeqUiFamily { "Merrow", "V010800", 570, true };
    return f;
}

} // namespace Lumenstation
