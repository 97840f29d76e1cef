#include "EmulatedDevices.h"
#include "ProductInfoDevice.h"
#include "kelpin/EmulatedKelpin.h"
#include "bootloader/EmulatedBootloaderDevice.h"
#include "fennick/EmulatedFennick.h"
#include "brisel/EmulatedBrisel.h"
#include "quenta/EmulatedQuenta.h"
#include "versioned/EmulatedDovrin.h"
#include "versioned/EmulatedOrvane.h"
#include "versioned/EmulatedTarvik.h"
#include "versioned/EmulatedZorvin.h"
#include "ystrel/EmulatedYstrel.h"
#include "versioned/EmulatedSequencer.h"
#include "castel/EmulatedCastel.h"

namespace Lumenstation
{

namespace
{
    using Bytes = std::vector<uint8_t>;
    using Layout = ProductInfoDevice::VersionLayout;

    struct Preset
    {
        const char* name;
        const char* portName;
        const char* productId;
        const char* bootPortName;  // null: no bootloader identity of its own
        const char* bootProductId;
        ProductInfoDevice::ProductInfoFormat application, bootloader;
        int firmwareVersion;
        bool startInBootloader;
        // A family whose protocol is emulated in full; null for the product-info device.
        std::unique_ptr<EmulatedDevice> (*createFull) (int unit) = nullptr;
        // Null for a device of "all". Otherwise the device of "all" that the program would show on
        // the same header button (it shows one device per model, the first one found), or, for a
        // bootloader-mode device, the family's device whose button it would take when that device
        // restarts into its bootloader for an update: this one is made only when asked for by name,
        // and named beside "all" it takes that device's place.
        const char* sameButtonAs = nullptr;
    };

    template <typename DeviceType>
    std::unique_ptr<EmulatedDevice> createFull (int unit) { return std::make_unique<DeviceType> (unit); }

    template <EmulatedFamily (*bootloader)()>
    std::unique_ptr<EmulatedDevice> createBootloader (int unit) { return std::make_unique<EmulatedBootloaderDevice> (bootloader(), unit); }

    // A Kelpin whose first two sequences hold notes.
    std::unique_ptr<EmulatedDevice> createKelpinNotes (int unit)
    {
        auto kelpin = std::make_unique<EmulatedKelpin> (unit);
        kelpin->loadDemoSequences();
        return kelpin;
    }

    // A Halvo whose first sequence holds a rising figure high enough to be seen at the top of its
    // grid, with a tie and a ratchet.
    std::unique_ptr<EmulatedDevice> createHalvoSequences (int unit)
    {
        auto halvo = std::make_unique<EmulatedHalvo> (unit);
        EmulatedSequenceModel model;
        model.setLength (0, 16);
        for (int step = 0; step < 16; step += 2)
        {
            model.addNote (0, step, 112 + step);
            model.setVelocity (0, step, 112 + step, 40 + 5 * step);
            model.setRatchet (0, step, step == 12 ? 3 : 1);
        }
        model.addNote (0, 4, 110);
        model.setState (0, 8, 120, 4);
        model.addNote (0, 9, 120);
        model.setState (0, 9, 120, 6);
        model.setRatchet (0, 9, 1);
        halvo->setSequences (model);
        return halvo;
    }

    // The 14-byte product-info exchange shared by most families:
    // F0 00 20 32 00 01 <tag> 7F 00 F7 -> 00 20 32 00 01 <tag> 7F 00 P P P F F F
    ProductInfoDevice::ProductInfoFormat longForm (uint8_t tag)
    {
        return { Bytes { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, tag, 0x7f, 0x00, 0xf7 },
                 Bytes { 0x00, 0x20, 0x32, 0x00, 0x01, tag, 0x7f, 0x00 }, Layout::productThenFirmware };
    }

    // The 12-byte exchange: F0 00 20 32 <a> <b> 00 F7 -> 00 20 32 <a> <b> 00 P P P F F F
    ProductInfoDevice::ProductInfoFormat shortForm (uint8_t a, uint8_t b)
    {
        return { Bytes { 0xf0, 0x00, 0x20, 0x32, a, b, 0x00, 0xf7 },
                 Bytes { 0x00, 0x20, 0x32, a, b, 0x00 }, Layout::productThenFirmware };
    }

    // Command 08 asks, command 09 answers with one version: 00 20 32 00 01 <tag> 00 09 x V V V
    ProductInfoDevice::ProductInfoFormat command08Form (uint8_t tag)
    {
        return { Bytes { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, tag, 0x00, 0x08, 0x00, 0xf7 },
                 Bytes { 0x00, 0x20, 0x32, 0x00, 0x01, tag, 0x00, 0x09, 0x00 }, Layout::versionOnly };
    }

    ProductInfoDevice::ProductInfoFormat fennickBootForm()
    {
        return { Bytes { 0xf0, 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x00, 0xf7 },
                 Bytes { 0x00, 0x20, 0x32, 0x00, 0x01, 0x42, 0x00, 0x00 }, Layout::productThenFirmware };
    }

    const std::vector<Preset>& presets()
    {
        // The five versioned and keyboard families are matched by name alone;
        // their product ids here are placeholders that no registry entry asks for.
        static const std::vector<Preset> table
        {
            { "Kelpin",            "Dalvester Kelpin", "7001", nullptr, nullptr, shortForm (0x7f, 0x42), shortForm (0x7f, 0x42), 0x010100, false, createFull<EmulatedKelpin> },
            { "Dovrin",            "Dalvester Dovrin", "7002", nullptr, nullptr, shortForm (0x7f, 0x48), shortForm (0x7f, 0x48), 0x010000, false, createFull<EmulatedDovrin> },
            { "Orvane",            "Dalvester Orvane", "7003", nullptr, nullptr, shortForm (0x7f, 0x47), shortForm (0x7f, 0x47), 0x010000, false, createFull<EmulatedOrvane> },
            { "Tarvik",            "Dalvester Tarvik", "7004", nullptr, nullptr, shortForm (0x01, 0x4f), shortForm (0x01, 0x4f), 0x010000, false, createFull<EmulatedTarvik> },
            { "Zorvin",            "Dalvester Zorvin", "7005", nullptr, nullptr, shortForm (0x7f, 0x46), shortForm (0x7f, 0x46), 0x010000, false, createFull<EmulatedZorvin> },
            { "Halvo",             "HALVO",            "128F", "HALVO", "128E", longForm (0x40), longForm (0x40), 0x010400, false, createFull<EmulatedHalvo> },
            { "HalvoBootloader",   "HALVO",            "128F", "HALVO", "128E", longForm (0x40), longForm (0x40), 0x010400, true, createBootloader<EmulatedBootloaderDevice::halvo>, "Halvo" },
            { "Merrow",            "Dalvester MERROW", "1291", "Dalvester MERROW", "1290", longForm (0x41), longForm (0x41), 0x010800, false, createFull<EmulatedMerrow> },
            { "MerrowBootloader",  "Dalvester MERROW", "1291", "Dalvester MERROW", "1290", longForm (0x41), longForm (0x41), 0x010800, true, createBootloader<EmulatedBootloaderDevice::merrow>, "Merrow" },
            { "Quenta",            "Dalvester Quenta", "12CF", "Dalvester Quenta", "12CE", shortForm (0x7f, 0x64), shortForm (0x7f, 0x64), 0x010000, false, createFull<EmulatedQuenta> },
            { "QuentaBootloader",  "Dalvester Quenta", "12CF", "Dalvester Quenta", "12CE", shortForm (0x7f, 0x64), shortForm (0x7f, 0x64), 0x010000, true, createFull<EmulatedQuenta>, "Quenta" },
            { "Ystrel",            "YSTREL",           "129A", "YSTREL", "1299", longForm (0x45), longForm (0x45), 0x010000, false, createFull<EmulatedYstrel> },
            { "YstrelBootloader",  "YSTREL",           "129A", "YSTREL", "1299", longForm (0x45), longForm (0x45), 0x010000, true, createFull<EmulatedYstrel>, "Ystrel" },
            { "Castel",            "VARLOWE Castel",   "12DB", "VARLOWE Castel", "12DA", command08Form (0x6b), command08Form (0x6b), 0x010000, false, createFull<EmulatedCastel> },
            { "CastelBootloader",  "VARLOWE Castel",   "12DB", "VARLOWE Castel", "12DA", command08Form (0x6b), command08Form (0x6b), 0x010000, true, createFull<EmulatedCastel>, "Castel" },
            { "Brisel",            "Brisel",           "12E0", "BriselBoot", "12E1", longForm (0x6d), longForm (0x6d), 0x010000, false, createFull<EmulatedBrisel> },
            { "BriselBootloader",  "Brisel",           "12E0", "BriselBoot", "12E1", longForm (0x6d), longForm (0x6d), 0x010000, true, createFull<EmulatedBrisel>, "Brisel" },
            { "Fennick",           "FENNICK",          "1293", "FENNICK", "1292", command08Form (0x42), fennickBootForm(), 0x010000, false, createFull<EmulatedFennick> },
            { "FennickBootloader", "FENNICK",          "1293", "FENNICK", "1292", command08Form (0x42), fennickBootForm(), 0x010000, true, createFull<EmulatedFennick>, "Fennick" },
            // A Halvo and a Merrow that answer the product-info request and nothing else, for tests
            // of the port scan and the status machine that need a device which never syncs.
            { "HalvoProductInfo",  "HALVO",            "128F", "HALVO", "128E", longForm (0x40), longForm (0x40), 0x010400, false, nullptr, "Halvo" },
            { "MerrowProductInfo", "Dalvester MERROW", "1291", "Dalvester MERROW", "1290", longForm (0x41), longForm (0x41), 0x010800, false, nullptr, "Merrow" },
            // Devices with notes in their sequences.
            { "HalvoSequences",    "HALVO",            "128F", "HALVO", "128E", longForm (0x40), longForm (0x40), 0x010400, false, createHalvoSequences, "Halvo" },
            { "KelpinNotes",       "Dalvester Kelpin", "7001", nullptr, nullptr, shortForm (0x7f, 0x42), shortForm (0x7f, 0x42), 0x010100, false, createKelpinNotes, "Kelpin" },
        };
        return table;
    }

    // The preset of that name, in any case; null when there is none.
    const Preset* findPreset (const juce::String& name)
    {
        for (auto& p : presets())
            if (name.equalsIgnoreCase (p.name))
                return &p;
        return nullptr;
    }
}

juce::String EmulatedDevices::makePortIdentifier (const juce::String& productId, int unit)
{
    return "emulated-usb#VID_0483&PID_" + productId.toUpperCase() + "&MI_00#" + juce::String (unit);
}

juce::StringArray EmulatedDevices::getPresetNames()
{
    juce::StringArray names;
    for (auto& p : presets())
        if (p.sameButtonAs == nullptr)
            names.add (p.name);
    return names;
}

juce::StringArray EmulatedDevices::getPresetNames (const juce::String& list)
{
    auto names = juce::StringArray::fromTokens (list, ", ", {});
    names.removeEmptyStrings();

    if (! names.contains ("all", true))
        return names;

    names.removeString ("all", true);

    // The devices of "all" whose header buttons the named presets take.
    juce::StringArray taken;
    for (const auto& named : names)
        if (const auto* p = findPreset (named))
            taken.add (p->sameButtonAs != nullptr ? p->sameButtonAs : p->name);

    for (const auto& ofAll : getPresetNames())
        if (! taken.contains (ofAll))
            names.add (ofAll);

    return names;
}

std::unique_ptr<EmulatedDevice> EmulatedDevices::createPreset (const juce::String& name, int unit)
{
    const auto* p = findPreset (name);
    if (p == nullptr)
        return nullptr;

    if (p->createFull != nullptr)
    {
        auto device = p->createFull (unit);
        if (p->startInBootloader)
            device->enterBootloader();
        return device;
    }

    auto device = std::make_unique<ProductInfoDevice> (p->portName, makePortIdentifier (p->productId, unit),
                                                       p->application, p->bootloader);
    device->setVersions (1, p->firmwareVersion);

    if (p->bootPortName != nullptr)
        device->setBootloaderIdentity (p->bootPortName, makePortIdentifier (p->bootProductId, unit));

    if (p->startInBootloader)
        device->enterBootloader();

    return device;
}

int EmulatedDevices::addPresets (EmulatedMidiHub& hub, const juce::String& list)
{
    // Every device gets its own unit number, so no two share a port identifier
    // even when one of them changes into its bootloader.
    int added = 0;
    for (auto& name : getPresetNames (list))
    {
        if (auto device = createPreset (name, hub.getNumDevices() + 1))
        {
            hub.addDevice (std::move (device));
            ++added;
        }
        else
        {
            juce::Logger::writeToLog ("EmulatedDevices::addPresets : unknown emulated device \"" + name + "\"");
        }
    }

    return added;
}

} // namespace Lumenstation
