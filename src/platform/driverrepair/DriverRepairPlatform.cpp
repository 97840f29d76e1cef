/*
 * Decides which layer carries the driver repair's system calls, and turns wide-character buffers
 * into strings. An installed layer wins on each call of get(); without one, a default is built on
 * first need and kept until the program ends. Outside Windows that default depends on an
 * environment variable read at that moment, so a later change to the variable has no effect.
 */
#include "DriverRepairPlatform.h"
#include "SimulatedDeviceTree.h"
#include "SystemDriverRepairPlatform.h"
#include <atomic>

namespace Lumenstation
{

namespace
{
    // Not owned: the installed object must outlive its use. Atomic, so one thread may replace the
    // pointer while another reads it.
    std::atomic<DriverRepairPlatform*> installedPlatform { nullptr };

    std::unique_ptr<DriverRepairPlatform> createDefaultPlatform()
    {
       #if JUCE_WINDOWS
        // The repair runs elevated here: a scenario file would let whoever sets the
        // variable choose where an administrator's process writes, so it is not read.
        const juce::String simulation;
       #else
        const auto simulation = juce::SystemStats::getEnvironmentVariable ("LUMEN_DRIVER_REPAIR_SIMULATION", {});
       #endif

        if (simulation.isNotEmpty())
        {
            const juce::File file (juce::File::isAbsolutePath (simulation)
                                       ? juce::File (simulation)
                                       : juce::File::getCurrentWorkingDirectory().getChildFile (simulation));

            if (auto tree = SimulatedDeviceTree::loadFromFile (file))
            {
                juce::Logger::writeToLog ("DriverRepairPlatform::get : using the simulated device tree "
                                          + file.getFullPathName());
                return tree;
            }

            juce::Logger::writeToLog ("DriverRepairPlatform::get : cannot read the simulated device tree "
                                      + file.getFullPathName() + ", using the system");
        }

        return std::make_unique<SystemDriverRepairPlatform>();
    }
}

juce::String DriverRepairPlatform::stringFromWide (const wchar_t* buffer, size_t maxChars)
{
    // The length is counted first because a string built from the bare pointer would read on until
    // it met a zero. Four characters without a zero and maxChars 4 give length 4, and buffer[4] is
    // not touched.
    size_t length = 0;

    while (length < maxChars && buffer[length] != 0)
        ++length;

   #if JUCE_NATIVE_WCHAR_IS_UTF16
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (buffer)),
                         length);
   #else
    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (buffer)),
                         length);
   #endif
}

DriverRepairPlatform& DriverRepairPlatform::get()
{
    if (auto* platform = installedPlatform.load())
        return *platform;

    // A function-local static is initialised once even when several threads arrive together, so
    // they share one default.
    static const std::unique_ptr<DriverRepairPlatform> defaultPlatform = createDefaultPlatform();
    return *defaultPlatform;
}

void DriverRepairPlatform::set (DriverRepairPlatform* platform)
{
    installedPlatform.store (platform);
}

} // namespace Lumenstation
