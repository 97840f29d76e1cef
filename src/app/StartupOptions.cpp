#include "StartupOptions.h"

namespace Lumenstation
{

StartupOptions StartupOptions::parse (const juce::String& commandLine)
{
    StartupOptions options;
    const auto arguments = juce::StringArray::fromTokens (commandLine, true);

    for (auto argument : arguments)
    {
        argument = argument.unquoted();

        if (argument.startsWith ("--emulate-devices="))
            options.emulatedDevices = argument.fromFirstOccurrenceOf ("=", false, false).trim();
        else if (argument.startsWith ("--quit-after-ms="))
            options.quitAfterMs = juce::jlimit (0, 24 * 3600 * 1000,
                                                argument.fromFirstOccurrenceOf ("=", false, false).getIntValue());
    }

    return options;
}

} // namespace Lumenstation
