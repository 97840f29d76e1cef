/*
 * Checks the ready-made emulated devices that are added to a hub by name. A table holds, for each
 * preset, the patterns its port must match and its product-info exchange; the first test adds them
 * all to one hub and goes through the table by index, talking to each device over ports opened by
 * its identifier. The other tests cover how a list of names is expanded and resolved, how version
 * numbers are laid out in an answer, and how answers set by a test follow the device's mode.
 */
#include <gtest/gtest.h>

#include "EmulationTestSupport.h"
#include "emulation/EmulatedDevices.h"
#include "emulation/ProductInfoDevice.h"
#include "support/HubWaits.h"

using namespace Lumenstation;

namespace
{
    // Each preset against the registry entry that must find it: the port-name
    // pattern (case-sensitive), the USB id pattern (any case), the product-info
    // request, and every answer to that request followed by a note-on. The
    // product-info answer's body is given up to its version bytes (-1 for a byte
    // the parser does not examine), then that many version bytes follow; the Halvo
    // and Merrow then report their tempo on their own (120 beats per minute). No
    // device answers the note.
    struct Row
    {
        const char* preset;
        const char* namePattern;
        const char* idPattern;
        std::vector<uint8_t> request;
        // Body bytes without 0xf0 and 0xf7, kept as int so that -1 fits beside the real values.
        std::vector<int> answerHead;
        // Only the number of these bytes is checked through the table; a later test looks at their
        // values.
        int versionBytes;
        // Whole messages including 0xf0 and 0xf7, unlike answerHead, in the order they must
        // arrive.
        std::vector<std::vector<uint8_t>> laterAnswers;
    };

    // Differs from the Merrow's report only in the seventh byte, 0x40 against 0x41, the same byte
    // that separates the two devices' requests.
    const std::vector<uint8_t> halvoTempo { 0xf0, 0, 0x20, 0x32, 0, 1, 0x40, 0x7f, 0x70, 0x08, 0x04, 0, 0, 0x70, 0x42, 0xf7 };
    const std::vector<uint8_t> merrowTempo { 0xf0, 0, 0x20, 0x32, 0, 1, 0x41, 0x7f, 0x70, 0x08, 0x04, 0, 0, 0x70, 0x42, 0xf7 };

    // The order counts, as row i is compared with the hub's device i. Two layouts appear: a
    // request ending in 8, 0 is answered with a 9 in place of the 8 and three version bytes, a
    // body of 9 + 3 = 12 bytes; the others carry six, so the Halvo's body has 8 + 6 = 14. The
    // Fennick uses the first layout in application mode and the second in its bootloader.
    const std::vector<Row> rows
    {
        { "Kelpin",            "Dalvester Kelpin", "",         { 0xf0, 0, 0x20, 0x32, 0x7f, 0x42, 0, 0xf7 },          { 0, 0x20, 0x32, -1, 0x42, 0 }, 6, {} },
        { "Dovrin",            "Dalvester Dovrin", "",         { 0xf0, 0, 0x20, 0x32, 0x7f, 0x48, 0, 0xf7 },          { 0, 0x20, 0x32, -1, 0x48, 0 }, 6, {} },
        { "Orvane",            "Dalvester Orvane", "",         { 0xf0, 0, 0x20, 0x32, 0x7f, 0x47, 0, 0xf7 },          { 0, 0x20, 0x32, -1, 0x47, 0 }, 6, {} },
        { "Tarvik",            "Dalvester Tarvik", "",         { 0xf0, 0, 0x20, 0x32, 0x01, 0x4f, 0, 0xf7 },          { 0, 0x20, 0x32, -1, 0x4f, 0 }, 6, {} },
        { "Zorvin",            "Dalvester Zorvin", "",         { 0xf0, 0, 0x20, 0x32, 0x7f, 0x46, 0, 0xf7 },          { 0, 0x20, 0x32, -1, 0x46, 0 }, 6, {} },
        { "Halvo",             "HALVO",            "pid_128f", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x40, 0x7f, 0, 0xf7 },    { 0, 0x20, 0x32, 0, 1, 0x40, -1, 0 }, 6, { halvoTempo } },
        { "HalvoBootloader",   "HALVO",            "pid_128e", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x40, 0x7f, 0, 0xf7 },    { 0, 0x20, 0x32, 0, 1, 0x40, -1, 0 }, 6, {} },
        { "Merrow",            "Dalvester MERROW", "pid_1291", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x41, 0x7f, 0, 0xf7 },    { 0, 0x20, 0x32, 0, 1, 0x41, -1, 0 }, 6, { merrowTempo } },
        { "MerrowBootloader",  "Dalvester MERROW", "pid_1290", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x41, 0x7f, 0, 0xf7 },    { 0, 0x20, 0x32, 0, 1, 0x41, -1, 0 }, 6, {} },
        { "Quenta",            "Dalvester Quenta", "pid_12cf", { 0xf0, 0, 0x20, 0x32, 0x7f, 0x64, 0, 0xf7 },          { 0, 0x20, 0x32, -1, 0x64, 0 }, 6, {} },
        { "QuentaBootloader",  "Dalvester Quenta", "pid_12ce", { 0xf0, 0, 0x20, 0x32, 0x7f, 0x64, 0, 0xf7 },          { 0, 0x20, 0x32, -1, 0x64, 0 }, 6, {} },
        { "Ystrel",            "YSTREL",           "pid_129A", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x45, 0x7f, 0, 0xf7 },    { 0, 0x20, 0x32, 0, 1, 0x45, -1, 0 }, 6, {} },
        { "YstrelBootloader",  "YSTREL",           "pid_1299", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x45, 0x7f, 0, 0xf7 },    { 0, 0x20, 0x32, 0, 1, 0x45, -1, 0 }, 6, {} },
        { "Castel",            "VARLOWE Castel",   "pid_12DB", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x6b, 0, 8, 0, 0xf7 },   { 0, 0x20, 0x32, 0, 1, 0x6b, -1, 9, -1 }, 3, {} },
        { "CastelBootloader",  "VARLOWE Castel",   "pid_12DA", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x6b, 0, 8, 0, 0xf7 },   { 0, 0x20, 0x32, 0, 1, 0x6b, -1, 9, -1 }, 3, {} },
        { "Brisel",            "Brisel",           "pid_12E0", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x6d, 0x7f, 0, 0xf7 },    { 0, 0x20, 0x32, 0, 1, 0x6d, -1, 0 }, 6, {} },
        { "BriselBootloader",  "BriselBoot",       "pid_12E1", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x6d, 0x7f, 0, 0xf7 },    { 0, 0x20, 0x32, 0, 1, 0x6d, -1, 0 }, 6, {} },
        { "Fennick",           "FENNICK",          "pid_1293", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x42, 0, 8, 0, 0xf7 },   { 0, 0x20, 0x32, 0, 1, 0x42, -1, 9, -1 }, 3, {} },
        { "FennickBootloader", "FENNICK",          "pid_1292", { 0xf0, 0, 0x20, 0x32, 0, 1, 0x42, 0, 0, 0xf7 },      { 0, 0x20, 0x32, 0, 1, 0x42, -1, 0 }, 6, {} },
    };

    /** Empty when the product-info answer has the row's head and length, else what differs. */
    std::string productInfoMismatch (const Row& r, const juce::MidiMessage& answer)
    {
        if (! answer.isSysEx())
            return "no SysEx: " + answer.getDescription().toStdString();
        const auto body = EmulatedDevice::sysExBody (answer);
        // Compared before the loop, which would otherwise read past the end of a short body.
        if (body.size() != r.answerHead.size() + (size_t) r.versionBytes)
            return "length " + std::to_string (body.size());
        // Negative entries are passed over, so whatever the device puts at those places is
        // accepted.
        for (size_t i = 0; i < r.answerHead.size(); ++i)
            if (r.answerHead[i] >= 0 && body[i] != r.answerHead[i])
                return "byte " + std::to_string (i) + " is " + std::to_string (body[i]);
        return {};
    }
}

TEST (EmulatedDevices, OnePresetPerRegistryEntryFoundByItsPatternsAndAnsweringProductInfo)
{
    juce::StringArray names;
    for (auto& r : rows)
        names.add (r.preset);

    EmulatedMidiHub hub;
    // The returned count leaves out unknown names, so equality means that all 19 presets were
    // found and that the indices of table and hub line up.
    EXPECT_EQ (EmulatedDevices::addPresets (hub, names.joinIntoString (",")), (int) rows.size());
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
        // A device that answered notes would add a message and break the count below, while the
        // final check of two received messages shows that the note did arrive.
        out->sendMessageNow (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100));
        EXPECT_TRUE (LumenTest::hubDone (hub));

        const auto answers = callback.take();
        // Asserted because the lines below index the list: product info first, then the reports
        // the device sends on its own.
        ASSERT_EQ (answers.size(), 1 + r.laterAnswers.size());
        EXPECT_EQ (productInfoMismatch (r, answers[0]), "");
        for (size_t k = 0; k < r.laterAnswers.size(); ++k)
            EXPECT_EQ (bytesOf (answers[k + 1]), r.laterAnswers[k]) << "answer " << k + 1;
        EXPECT_EQ (device.getNumReceived(), 2);
    }

    // Every port identifier is distinct, so two devices never answer for one another.
    juce::StringArray ids;
    for (auto& p : hub.getInputs())
        ids.addIfNotAlreadyThere (p.identifier);
    // A repeated identifier is not added, so two devices sharing one would leave fewer than 19.
    // Ports are opened by identifier alone, so names may repeat but these may not.
    EXPECT_EQ (ids.size(), (int) rows.size());
}

TEST (EmulatedDevices, AllGivesOneDeviceForEachHeaderButtonAndANamedPresetTakesItsPlace)
{
    // The program shows one device per model name. "all" leaves out every bootloader-mode device:
    // the Halvo's, Quenta's, Ystrel's, Castel's and Fennick's have their application-mode device's
    // name, and the Merrow's and the Brisel's the name their device takes when it restarts into its
    // bootloader for an update. Named, each takes its family's device's place.
    const juce::StringArray all { "Kelpin", "Dovrin", "Orvane", "Tarvik", "Zorvin", "Halvo", "Merrow",
                                  "Quenta", "Ystrel", "Castel", "Brisel", "Fennick" };
    // Builds the expected order: the named presets first, then the full list without those they
    // replace. With KelpinNotes for Kelpin that is KelpinNotes, Dovrin and so on to Fennick, again
    // 12 names.
    const auto named = [&all] (juce::StringArray first, juce::StringArray replaced)
    {
        for (const auto& name : all)
            if (! replaced.contains (name))
                first.add (name);
        return first;
    };

    // The names are what the list expands to, and the number is how many devices the hub gets. An
    // unknown name makes them differ: "all,Nonesuch" expands to 13 names but adds 12 devices.
    struct Case { const char* list; juce::StringArray names; int added; };
    // The place of "all" in the list and the case of letters make no difference, a space separates
    // names as a comma does, and a repeated "all" counts once. A name keeps the spelling it was
    // given, so "kelpin" stands in the result in place of "Kelpin".
    const Case cases[] {
        { "all",                        all,                                                    12 },
        { " ALL ",                      all,                                                    12 },
        { "all,KelpinNotes",            named ({ "KelpinNotes" }, { "Kelpin" }),                12 },
        { "KelpinNotes, all",           named ({ "KelpinNotes" }, { "Kelpin" }),                12 },
        { "all,HalvoBootloader",        named ({ "HalvoBootloader" }, { "Halvo" }),             12 },
        { "all,fennickbootloader,castelBootloader",
                                        named ({ "fennickbootloader", "castelBootloader" }, { "Fennick", "Castel" }), 12 },
        { "all,HalvoSequences,MerrowProductInfo",
                                        named ({ "HalvoSequences", "MerrowProductInfo" }, { "Halvo", "Merrow" }), 12 },
        { "all,MerrowBootloader,BriselBootloader",
                                        named ({ "MerrowBootloader", "BriselBootloader" }, { "Merrow", "Brisel" }), 12 },
        { "all,kelpin",                 named ({ "kelpin" }, { "Kelpin" }),                     12 },
        { "all,Nonesuch",               named ({ "Nonesuch" }, {}),                             12 },
        { "all,all",                    all,                                                    12 },
        { "HalvoBootloader",            { "HalvoBootloader" },                                  1 },
        { "Tarvik,HALVO Nonesuch",      { "Tarvik", "HALVO", "Nonesuch" },                      2 },
        { "",                           {},                                                     0 },
    };

    EXPECT_EQ (EmulatedDevices::getPresetNames(), all);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.list);
        EXPECT_EQ (EmulatedDevices::getPresetNames (c.list), c.names);
        // A new hub for each row, so the device count is that row's own.
        EmulatedMidiHub hub;
        EXPECT_EQ (EmulatedDevices::addPresets (hub, c.list), c.added);
        EXPECT_EQ (hub.getNumDevices(), c.added);
    }
}

TEST (EmulatedDevices, ProductInfoAnswerCarriesTheVersionsInEachLayout)
{
    auto halvo = EmulatedDevices::createPreset ("HalvoProductInfo");
    // Found in spite of its capitals, while an unknown name gives null.
    auto castel = EmulatedDevices::createPreset ("CASTEL");
    ASSERT_NE (halvo, nullptr);
    ASSERT_NE (castel, nullptr);
    EXPECT_EQ (EmulatedDevices::createPreset ("Nonesuch"), nullptr);

    // A cast to a reference throws if the preset is of another type, so the test stops here
    // instead of going on with a wrong object.
    auto& h = dynamic_cast<ProductInfoDevice&> (*halvo);
    EXPECT_EQ (h.buildProductInfoAnswer (false),
               (std::vector<uint8_t> { 0, 0x20, 0x32, 0, 1, 0x40, 0x7f, 0, 0, 0, 1, 1, 4, 0 }));
    // Each version takes three bytes, highest first, and the first argument goes before the
    // second: 0x000203 becomes 0, 2, 3 and 0x010203 becomes 1, 2, 3.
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
    // The 8 of the request comes back as 9, followed by one more byte and the three version bytes
    // 1, 0, 0.
    out->sendMessageNow (messageOf ({ 0xf0, 0, 0x20, 0x32, 0, 1, 0x6b, 0, 8, 0, 0xf7 }));
    ASSERT_TRUE (LumenTest::hubDone (hub));
    const auto got = callback.take();
    ASSERT_EQ (got.size(), 1u);
    EXPECT_EQ (EmulatedDevice::sysExBody (got[0]),
               (std::vector<uint8_t> { 0, 0x20, 0x32, 0, 1, 0x6b, 0, 9, 0, 1, 0, 0 }));
    in->stop();
}

TEST (EmulatedDevices, ScriptedAnswersFollowTheMode)
{
    EmulatedMidiHub hub;
    // The unknown second name is left out, so the count is 1.
    EXPECT_EQ (EmulatedDevices::addPresets (hub, "MerrowProductInfo, nonesuch"), 1);
    auto& merrow = dynamic_cast<ProductInfoDevice&> (*hub.getDevice (0));

    const std::vector<uint8_t> status { 0xf0, 0, 0x20, 0x32, 0, 1, 0x41, 0x7f, 0x74, 0xf7 };
    // The first argument names the mode an answer belongs to, true for the bootloader. Both
    // answers are tied to the same request and differ only in the last data byte, 0 or 1, so the
    // reply tells which one was used.
    merrow.addAnswer (false, status, { 0xf0, 0, 0x20, 0x32, 0, 1, 0x41, 0x7f, 0x74, 0, 0xf7 });
    merrow.addAnswer (true, status, { 0xf0, 0, 0x20, 0x32, 0, 1, 0x41, 0x7f, 0x74, 1, 0xf7 });

    CollectingCallback callback;
    // Opens new ports on each call, by the identifier the device has at that moment, because
    // entering the bootloader changes it and leaves earlier ports dead. Gives the last data byte,
    // or -1 if there is not exactly one answer, which matches neither expected value.
    auto ask = [&]
    {
        auto in = hub.openInput (merrow.getPortIdentifier(), &callback);
        auto out = hub.openOutput (merrow.getPortIdentifier());
        in->start();
        out->sendMessageNow (messageOf (status));
        EXPECT_TRUE (LumenTest::hubDone (hub));
        auto got = callback.take();
        return got.size() == 1 ? EmulatedDevice::sysExBody (got[0]).back() : -1;
    };

    EXPECT_EQ (ask(), 0);
    merrow.enterBootloader();
    // No delay is set and no time is waited here, so the device has to be back under its
    // bootloader identifier by the time ask opens the ports.
    EXPECT_TRUE (merrow.getPortIdentifier().contains ("PID_1290"));
    EXPECT_EQ (ask(), 1);
}
