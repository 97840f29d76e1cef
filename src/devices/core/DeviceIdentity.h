#pragma once

#include <juce_graphics/juce_graphics.h>
#include <set>

// Identity texts of the versioned families, firmware-path holders and the
// light-effect instance registries, shared by the device modules and families.

namespace Lumenstation
{

namespace Brisel
{
    class Choke;
    class Multi;
    class Preview;
}

// Identity texts (file-local: every module that includes this header has its own copies).
static const juce::String deviceMakerText ("Dalvester");

static const juce::String tarvikFileExtension (".tarvik");
static const juce::String tarvikModelText ("Tarvik");
static const juce::String tarvikMakerText (deviceMakerText);
static const juce::String tarvikInputPortText (tarvikMakerText + " " + tarvikModelText);
static const juce::String tarvikOutputPortText (tarvikMakerText + " " + tarvikModelText);

static const juce::String dovrinFileExtension (".dovrin");
static const juce::String dovrinModelText ("Dovrin");
static const juce::String dovrinMakerText (deviceMakerText);
static const juce::String dovrinInputPortText (dovrinMakerText + " " + dovrinModelText);
static const juce::String dovrinOutputPortText (dovrinMakerText + " " + dovrinModelText);

static const juce::String zorvinFileExtension (".zorvin");
static const juce::String zorvinModelText ("Zorvin");
static const juce::String zorvinMakerText (deviceMakerText);
static const juce::String zorvinInputPortText (zorvinMakerText + " " + zorvinModelText);
static const juce::String zorvinOutputPortText (zorvinMakerText + " " + zorvinModelText);

static const juce::String orvaneFileExtension (".orvane");
static const juce::String orvaneModelText ("Orvane");
static const juce::String orvaneMakerText (deviceMakerText);
static const juce::String orvaneInputPortText (orvaneMakerText + " " + orvaneModelText);
static const juce::String orvaneOutputPortText (orvaneMakerText + " " + orvaneModelText);

static const juce::String kelpinModelText ("Kelpin");
static const juce::String kelpinFileExtension ("." + kelpinModelText);
static const juce::String kelpinMakerText (deviceMakerText);
static const juce::String kelpinInputPortText (kelpinMakerText + " " + kelpinModelText);
static const juce::String kelpinOutputPortText (kelpinMakerText + " " + kelpinModelText);

// Firmware-path holders: one program-wide text per family with a bootloader-mode
// device. The family's startFirmwareUpdate stores the chosen file's full path; the
// family's bootloader implementation takes it (or asks for a file when it is empty)
// and empties it. The path serves that one attempt: the status machine empties it
// when the update ends without it, or when no device of the family has been current
// for 30 s (DeviceStatusMachine::expectHandOver). Message thread only.
inline juce::String briselFirmwarePath;
inline juce::String quentaFirmwarePath;
inline juce::String fennickFirmwarePath;
inline juce::String halvoFirmwarePath;
inline juce::String merrowFirmwarePath;
inline juce::String castelFirmwarePath;
inline juce::String ystrelFirmwarePath;

// Live light operations of the pad controller's light-effect engine; each object
// inserts itself when constructed and removes itself when destroyed. Message thread only.
inline std::set<Brisel::Choke*> chokeInstances;
inline std::set<Brisel::Multi*> multiInstances;
inline std::set<Brisel::Preview*> previewInstances;

// Tab colour of the Ystrel settings page and the Fennick global settings panel.
static const juce::Colour settingsTabColour (0xFF222020);

} // namespace Lumenstation
