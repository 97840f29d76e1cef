/*
 * Supplies the shared sequencer page with the Halvo's family record, built once on first use and
 * returned by reference.
 */
#include "HalvoDeviceSeqV010400.h"

namespace Lumenstation
{

HalvoDeviceSeqV010400::HalvoDeviceSeqV010400 (AppEnvironment* sender, Device* device, SequenceEditor& editor)
    : SeqPage (family(), sender, device, editor)
{
}

const SeqUiFamily& HalvoDeviceSeqV010400::family()
{
    static const auto f = SeqUiFamily { "Halvo", "V010400", 500, false };
    return f;
}

} // namespace Lumenstation
