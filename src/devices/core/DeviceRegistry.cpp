/*
 * Keeps the identity table and builds one device per row in table order, so a device's position in
 * the result equals its row index. The family factory is asked first for each index, with the
 * sender belonging to that index. A row it leaves null is filled from the table, so the result
 * always has numEntries devices and no gaps.
 */
#include "DeviceRegistry.h"
#include "AppEnvironment.h"
#include "RegistryPlaceholderDevice.h"

namespace Lumenstation::DeviceRegistry
{

// Built on the first call and kept until the program ends, so references to it stay valid. Model
// names don't identify a row: HALVO is both index 5 and 6. Moving a row changes the index the
// factory receives.
const std::array<Entry, numEntries>& getEntries()
{
    // Application-mode and bootloader-mode entries of one family share the model
    // name (except Merrow and Brisel); only the USB id tells their ports apart.
    static const std::array<Entry, numEntries> entries {{
        { "Kelpin",            "Dalvester Kelpin", "" },
        { "Dovrin",            "Dalvester Dovrin", "" },
        { "Orvane",            "Dalvester Orvane", "" },
        { "Tarvik",            "Dalvester Tarvik", "" },
        { "Zorvin",            "Dalvester Zorvin", "" },
        { "HALVO",             "HALVO",            "pid_128f" },
        { "HALVO",             "HALVO",            "pid_128e" },
        { "MERROW",            "Dalvester MERROW", "pid_1291" },
        { "MERROW_BOOTLOADER", "Dalvester MERROW", "pid_1290" },
        { "Dalvester Quenta",  "Dalvester Quenta", "pid_12cf" },
        { "Dalvester Quenta",  "Dalvester Quenta", "pid_12ce" },
        { "YSTREL",            "YSTREL",           "pid_129A" },
        { "YSTREL",            "YSTREL",           "pid_1299" },
        { "Castel",            "VARLOWE Castel",   "pid_12DB" },
        { "Castel",            "VARLOWE Castel",   "pid_12DA" },
        { "Brisel",            "Brisel",           "pid_12E0" },
        { "BriselBoot",        "BriselBoot",       "pid_12E1" },
        { "Fennick",           "FENNICK",          "pid_1293" },
        { "Fennick",           "FENNICK",          "pid_1292" },
    }};
    return entries;
}

std::vector<std::unique_ptr<Device>> create (AppEnvironment& sender, const FamilyFactory& families)
{
    std::vector<std::unique_ptr<Device>> registry;
    registry.reserve ((size_t) numEntries);

    for (int i = 0; i < numEntries; ++i)
    {
        std::unique_ptr<Device> device;
        // Calling an empty std::function throws, and the default argument is empty; without a
        // factory all rows get placeholders.
        if (families)
            device = families (i, sender.senderFor (i));
        if (device == nullptr)
            device = std::make_unique<RegistryPlaceholderDevice> (getEntries()[(size_t) i]);
        registry.push_back (std::move (device));
    }
    return registry;
}

} // namespace Lumenstation::DeviceRegistry
