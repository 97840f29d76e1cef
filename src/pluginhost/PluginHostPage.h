#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace Lumenstation::PluginHost
{

/** The plug-in host as the main window shows it: the graph view on the program's audio device
    manager and known plug-in list, with the internal plug-ins, and the add-plug-in menu of the
    internal and known plug-ins. The settings are the application's user settings (null for
    none); all three outlive the page. */
std::unique_ptr<juce::Component> makePluginHostPage (juce::AudioDeviceManager&, juce::KnownPluginList&,
                                                     juce::PropertySet* userSettings);

} // namespace Lumenstation::PluginHost
