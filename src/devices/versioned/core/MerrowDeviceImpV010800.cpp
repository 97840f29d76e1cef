/*
 * Supplies the Merrow's settings catalogue and creates its two pages, each returned as an owning
 * pointer.
 */
#include "MerrowDeviceImpV010800.h"
#include "devices/versioned/merrow/MerrowDeviceSettingsV010800.h"
#include "devices/versioned/sequencer/ui/MerrowDeviceSeqV010800.h"

namespace Lumenstation
{

const PanelCatalogue* MerrowDeviceImpV010800::settingsCatalogue()
{
    // The address of a catalogue the panel class provides, so the caller must not delete it.
    return &MerrowDevSetV010800Panel::getMerrowCatalogue();
}

std::unique_ptr<VersionedSettingsPage> MerrowDeviceImpV010800::createSettingsPage()
{
    return std::make_unique<MerrowDeviceSettingsV010800> (sender, device);
}

std::unique_ptr<SeqPage> MerrowDeviceImpV010800::createSequencerPage()
{
    return std::make_unique<MerrowDeviceSeqV010800> (sender, device, getSequenceEditor());
}

} // namespace Lumenstation
