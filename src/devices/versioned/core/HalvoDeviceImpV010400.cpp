/*
 * Supplies the Halvo's settings catalogue and makes its two pages, both built on the
 * implementation's own sender and device; the sequencer page also gets the sequence editor.
 */
#include "HalvoDeviceImpV010400.h"
#include "devices/versioned/halvo/HalvoDeviceSettingsV010400.h"
#include "devices/versioned/sequencer/ui/HalvoDeviceSeqV010400.h"

namespace Lumenstation
{

const PanelCatalogue* HalvoDeviceImpV010400::settingsCatalogue()
{
    return &HalvoDevSetV010400Panel::getHalvoCatalogue();
}

std::unique_ptr<VersionedSettingsPage> HalvoDeviceImpV010400::createSettingsPage()
{
    return std::make_unique<HalvoDeviceSettingsV010400> (sender, device);
}

std::unique_ptr<SeqPage> HalvoDeviceImpV010400::createSequencerPage()
{
    return std::make_unique<HalvoDeviceSeqV010400> (sender, device, getSequenceEditor());
}

} // namespace Lumenstation
