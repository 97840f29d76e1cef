// The settings file as the program reads it at start: checked, then (when sound) read by the
// framework's properties reader, then the window and monitor keys.

#include "FuzzSupport.h"
#include "app/AppSettings.h"

using namespace Lumenstation;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzz::initialise();
    const auto file = fuzz::scratchFolder().getChildFile ("Lumenstation.settings");
    file.replaceWithData (data, size);

    if (AppSettings::setAsideUnsafeFile (file))
    {
        juce::PropertiesFile settings (file, AppSettings::makeOptions());
        AppSettings::readMainWindowSize (settings);
        AppSettings::readMonitorPlacement (settings);
    }

    file.deleteFile();
    file.getSiblingFile ("Lumenstation.settings.refused").deleteFile();
    return 0;
}
