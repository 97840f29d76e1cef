#include "StartupOptions.h"
#include "devices/quenta/DriverRepairEntryPoints.h"

#include <optional>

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

    /** An argument that begins with "-" is a switch, unless it reads as a negative number: that
        is a value, which its switch then refuses as it refuses any other it cannot take. */
    bool isSwitch (const juce::String& argument)
    {
        const auto rest = argument.substring (1);
        return argument.startsWith ("-") && (rest.isEmpty() || ! rest.containsOnly ("0123456789."));
    }

    constexpr int longestQuitAfterMs = 24 * 3600 * 1000;

    /** The milliseconds of a "--quit-after-ms" value: a whole number above 0, at most a day (a
        longer time is cut to a day). None for anything else. */
    std::optional<int> quitAfterMsOf (const juce::String& value)
    {
        const auto digits = value.trimCharactersAtStart ("0");
        if (! value.containsOnly ("0123456789") || digits.isEmpty())
            return std::nullopt;
        // Longer than a day's eight digits: more than a day, and perhaps more than an int holds.
        return digits.length() > 8 ? longestQuitAfterMs : juce::jmin (longestQuitAfterMs, digits.getIntValue());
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
        else if (i + 1 < arguments.size() && ! isSwitch (arguments[i + 1].unquoted()))
            value = arguments[++i].unquoted().trim();

        if (value.isEmpty())
        {
            options.problems.add (problem (name + " needs a value (" + name + "=<value> or " + name + " <value>), ignored"));
            continue;
        }

        if (name == emulateDevicesSwitch)
            options.emulatedDevices = value;
        else if (const auto ms = quitAfterMsOf (value))
            options.quitAfterMs = *ms;
        else
            options.problems.add (problem (name + " takes a positive number of milliseconds, not \"" + value + "\", ignored"));
    }

    return options;
}

} // namespace Lumenstation
