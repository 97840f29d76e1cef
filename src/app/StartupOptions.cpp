#include "StartupOptions.h"
#include "devices/quenta/DriverRepairEntryPoints.h"

namespace Lumenstation
{

namespace
{
    const juce::String emulateDevicesSwitch ("--emulate-devices");
    const juce::String quitAfterSwitch ("--quit-after-ms");

    bool takesValue (const juce::String& name)
    {
        return name == emulateDevicesSwitch || name == quitAfterSwitch;
    }

    juce::String problem (const juce::String& text)
    {
        return "StartupOptions::parse : " + text;
    }
}

StartupOptions StartupOptions::parse (const juce::String& commandLine)
{
    StartupOptions options;
    auto arguments = juce::StringArray::fromTokens (commandLine, true);
    arguments.removeEmptyStrings();

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto argument = arguments[i].unquoted();
        const auto name = argument.upToFirstOccurrenceOf ("=", false, false);

        // Handled before the options are read: the program then runs the repair and quits.
        if (name == driverRepairSwitch)
            continue;

        if (! takesValue (name))
        {
            options.problems.add (problem ("unknown argument \"" + argument + "\", ignored"));
            continue;
        }

        // The value follows the "=", or is the next argument unless that is a switch itself.
        juce::String value;
        if (argument.containsChar ('='))
            value = argument.fromFirstOccurrenceOf ("=", false, false).trim();
        else if (i + 1 < arguments.size() && ! arguments[i + 1].unquoted().startsWith ("-"))
            value = arguments[++i].unquoted().trim();

        if (value.isEmpty())
        {
            options.problems.add (problem (name + " needs a value (" + name + "=<value> or " + name + " <value>), ignored"));
            continue;
        }

        if (name == emulateDevicesSwitch)
            options.emulatedDevices = value;
        else
            options.quitAfterMs = juce::jlimit (0, 24 * 3600 * 1000, value.getIntValue());
    }

    return options;
}

} // namespace Lumenstation
