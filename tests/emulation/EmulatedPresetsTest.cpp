#include <gtest/gtest.h>

#include "EmulationTestSupport.h"
#include "emulation/EmulatedDevices.h"
#include "emulation/ProductInfoDevice.h"

using namespace Lumenstation;

namespace
{
    // Each preset against the registry entry that must find it: the port-name
    // pattern (case-sensitive), the USB id pattern (any case), the product-info
    // request and the answer length that entry's parser takes.
    struct Row
    {
        const char* preset;
        const char* namePattern;
        const char* idPattern;
        std::vector<uint8_t> request;
        int answerLength;
    };

    const std::vector<Row> rows
    {
        { "Kelpin",            "Dalvester Kelpin", "",         { 0xf0, 0, 0x20, 0x32, 0x7f, 0x42, 0, 0xf7 }, 12 },
        { "Dovrin",            "Dalvester Dovrin", "",         { 0xf0, 0, 0x20, 0x32, 0x7f, 0x48, 0, 0xf7 }, 12 },
        { "Orvane",            "Dalvester Orvane", "",         { 0xf0, 0, 0x20, 0x32, 0x7f, 0x47, 0, 0xf7 }, 12 },
        { "Tarvik",            "Dalvester Tarvik", "",         { 0xf0, 0, 0x20, 0x32, 0x01, 0x4f, 0, 0xf7 }, 12 },
        { "Zorvin",            "Dalvester Zorvin", "",         { 0xf0, 0, 0x20, 0x32, 0x7f, 0x46, 0, 0xf7 }, 12 },
        { "Halvo",             "HALVO",            "pid_128f", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x40, 0x7f, 0, 0xf7 }, 14 },
        { "HalvoBootloader",   "HALVO",            "pid_128e", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x40, 0x7f, 0, 0xf7 }, 14 },
        { "Merrow",            "Dalvester MERROW", "pid_1291", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x41, 0x7f, 0, 0xf7 }, 14 },
        { "MerrowBootloader",  "Dalvester MERROW", "pid_1290", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x41, 0x7f, 0, 0xf7 }, 14 },
        { "Quenta",            "Dalvester Quenta", "pid_12cf", { 0xf0, 0, 0x20, 0x32, 0x7f, 0x64, 0, 0xf7 }, 12 },
        { "QuentaBootloader",  "Dalvester Quenta", "pid_12ce", { 0xf0, 0, 0x20, 0x32, 0x7f, 0x64, 0, 0xf7 }, 12 },
        { "Ystrel",            "YSTREL",           "pid_129A", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x45, 0x7f, 0, 0xf7 }, 14 },
        { "YstrelBootloader",  "YSTREL",           "pid_1299", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x45, 0x7f, 0, 0xf7 }, 14 },
        { "Castel",            "VARLOWE Castel",   "pid_12DB", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x6b, 0, 8, 0, 0xf7 }, 12 },
        { "CastelBootloader",  "VARLOWE Castel",   "pid_12DA", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x6b, 0, 8, 0, 0xf7 }, 12 },
        { "Brisel",            "Brisel",           "pid_12E0", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x6d, 0x7f, 0, 0xf7 }, 14 },
        { "BriselBootloader",  "BriselBoot",       "pid_12E1", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x6d, 0x7f, 0, 0xf7 }, 14 },
        { "Fennick",           "FENNICK",          "pid_1293", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x42, 0, 8, 0, 0xf7 }, 12 },
        { "FennickBootloader", "FENNICK",          "pid_1292", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x42, 0, 0, 0xf7 }, 14 },
    };
}

TEST (EmulatedDevices, OnePresetPerRegistryEntryFoundByItsPatternsAndAnsweringProductInfo)
{
    juce::StringArray expectedNames;
    for (auto& r : rows)
        expectedNames.add (r.preset);
    EXPECT_EQ (EmulatedDevices::getPresetNames(), expectedNames);

    EmulatedMidiHub hub;
    EXPECT_EQ (EmulatedDevices::addPresets (hub, "all"), (int) rows.size());
    CollectingCallback callback;

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& r = rows[i];
        SCOPED_TRACE (r.preset);
        auto& device = *hub.getDevice ((int) i);

        EXPECT_TRUE (device.getPortName().contains (r.namePattern));
        EXPECT_TRUE (device.getPortIdentifier().containsIgnoreCase (r.idPattern));
        EXPECT_EQ (device.isInBootloader(), juce::String (r.preset).endsWith ("Bootloader"));

        auto in = hub.openInput (device.getPortIdentifier(), &callback);
        auto out = hub.openOutput (device.getPortIdentifier());
        ASSERT_TRUE (in != nullptr && out != nullptr);
        in->start();
        out->sendMessageNow (messageOf (r.request));
        out->sendMessageNow (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
        hub.waitUntilIdle();

        const auto answers = callback.take();
        // The first answer is the product info; the fully emulated sequencers also play the note.
        ASSERT_GE (answers.size(), 1u) << "the product-info request is answered";
        if (! answers[0].isSysEx())
            FAIL() << "the first answer is not the product info";
        const auto body = EmulatedDevice::sysExBody (answers[0]);
        ASSERT_EQ ((int) body.size(), r.answerLength);
        EXPECT_EQ (std::vector<uint8_t> (body.begin(), body.begin() + 3), (std::vector<uint8_t> { 0, 0x20, 0x32 }));
        EXPECT_EQ (device.getNumReceived(), 2);
    }

    // Every port identifier is distinct, so two devices never answer for one another.
    juce::StringArray ids;
    for (auto& p : hub.getInputs())
        ids.addIfNotAlreadyThere (p.identifier);
    EXPECT_EQ (ids.size(), (int) rows.size());
}

TEST (EmulatedDevices, ProductInfoAnswerCarriesTheVersionsInEachLayout)
{
    auto halvo = EmulatedDevices::createPreset ("HalvoProductInfo");
    auto castel = EmulatedDevices::createPreset ("CASTEL");
    ASSERT_NE (halvo, nullptr);
    ASSERT_NE (castel, nullptr);
    EXPECT_EQ (EmulatedDevices::createPreset ("Nonesuch"), nullptr);

    auto& h = dynamic_cast<ProductInfoDevice&> (*halvo);
    EXPECT_EQ (h.buildProductInfoAnswer (false),
               (std::vector<uint8_t> { 0, 0x20, 0x32, 0, 1, 0x40, 0x7f, 0, 0, 0, 1, 1, 4, 0 }));
    h.setVersions (0x000203, 0x010203);
    EXPECT_EQ (h.buildProductInfoAnswer (true),
               (std::vector<uint8_t> { 0, 0x20, 0x32, 0, 1, 0x40, 0x7f, 0, 0, 2, 3, 1, 2, 3 }));

    // The Castel preset is a fully emulated keyboard: its answer is read off the hub.
    EmulatedMidiHub hub;
    ASSERT_EQ (EmulatedDevices::addPresets (hub, "CASTEL"), 1);
    CollectingCallback callback;
    auto in = hub.openInput (hub.getDevice (0)->getPortIdentifier(), &callback);
    auto out = hub.openOutput (hub.getDevice (0)->getPortIdentifier());
    in->start();
    out->sendMessageNow (messageOf ({ 0xf0, 0, 0x20, 0x32, 0, 1, 0x6b, 0, 8, 0, 0xf7 }));
    hub.waitUntilIdle();
    const auto got = callback.take();
    ASSERT_EQ (got.size(), 1u);
    EXPECT_EQ (EmulatedDevice::sysExBody (got[0]),
               (std::vector<uint8_t> { 0, 0x20, 0x32, 0, 1, 0x6b, 0, 9, 0, 1, 0, 0 }));
    in->stop();
}

TEST (EmulatedDevices, ScriptedAnswersFollowTheMode)
{
    EmulatedMidiHub hub;
    EXPECT_EQ (EmulatedDevices::addPresets (hub, "MerrowProductInfo, nonesuch"), 1);
    auto& merrow = dynamic_cast<ProductInfoDevice&> (*hub.getDevice (0));

    const std::vector<uint8_t> status { 0xf0, 0, 0x20, 0x32, 0, 1, 0x41, 0x7f, 0x74, 0xf7 };
    merrow.addAnswer (false, status, { 0xf0, 0, 0x20, 0x32, 0, 1, 0x41, 0x7f, 0x74, 0, 0xf7 });
    merrow.addAnswer (true, status, { 0xf0, 0, 0x20, 0x32, 0, 1, 0x41, 0x7f, 0x74, 1, 0xf7 });

    CollectingCallback callback;
    auto ask = [&]
    {
        auto in = hub.openInput (merrow.getPortIdentifier(), &callback);
        auto out = hub.openOutput (merrow.getPortIdentifier());
        in->start();
        out->sendMessageNow (messageOf (status));
        hub.waitUntilIdle();
        auto got = callback.take();
        return got.size() == 1 ? EmulatedDevice::sysExBody (got[0]).back() : -1;
    };

    EXPECT_EQ (ask(), 0);
    merrow.enterBootloader();
    EXPECT_TRUE (merrow.getPortIdentifier().contains ("PID_1290"));
    EXPECT_EQ (ask(), 1);
}
