#pragma once

#include "app/AppSettings.h"
#include "support/ScratchFolder.h"
#include <juce_core/juce_core.h>
#include <cstdlib>

/** A temporary HOME for one test, so the settings file and the log never touch
    the user's own; the previous HOME comes back afterwards. */
class AppTestHome
{
public:
    AppTestHome()
    {
        if (const char* old = std::getenv ("HOME"))
            previous = old;

        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~AppTestHome()
    {
        if (previous.isNotEmpty())
            ::setenv ("HOME", previous.toRawUTF8(), 1);
    }

    juce::File getFolder() const { return folder; }
    juce::File getSettingsFile() const { return folder.getChildFile (".Lumenstation/Lumenstation.settings"); }
    juce::File getLogFile() const { return folder.getChildFile (".config/lumenstation.log"); }

private:
    ScratchFolder scratch { "lumen-app-home" };
    const juce::File folder { scratch.get() };
    juce::String previous;
};

/** The settings store as the application opens it (under the current HOME). */
inline std::unique_ptr<juce::PropertiesFile> openSettings()
{
    return std::make_unique<juce::PropertiesFile> (Lumenstation::AppSettings::makeOptions());
}
