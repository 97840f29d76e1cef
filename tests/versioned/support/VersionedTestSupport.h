#pragma once

#include "devices/core/AppEnvironment.h"
#include "devices/core/DeviceStatus.h"
#include "devices/versioned/VersionedSettingsPage.h"
#include <functional>
#include <map>
#include <vector>

namespace LumenTest
{

/** Bytes of a message as a vector, F0 and F7 included for SysEx. */
inline std::vector<int> bytesOf (const juce::MidiMessage& m)
{
    const auto* p = m.getRawData();
    return std::vector<int> (p, p + m.getRawDataSize());
}

/** The SysEx data bytes of a message (without F0 and F7). */
inline std::vector<int> dataOf (const juce::MidiMessage& m)
{
    const auto* p = m.getSysExData();
    return std::vector<int> (p, p + m.getSysExDataSize());
}

inline juce::MidiMessage sysEx (std::initializer_list<int> data)
{
    std::vector<juce::uint8> bytes;
    for (auto b : data)
        bytes.push_back ((juce::uint8) b);
    return juce::MidiMessage::createSysExMessage (bytes.data(), (int) bytes.size());
}

/** An AppEnvironment that records what is sent and reported; an optional responder answers each
    sent message at once (the test decides what the device would say). */
struct RecordingAppEnvironment : public Lumenstation::AppEnvironment
{
    struct Sent { juce::MidiMessage message; juce::String description; };

    void sendToMidiOutputs (const juce::MidiMessage& message, const juce::String& description) override
    {
        sent.push_back ({ message, description });
        if (responder)
            responder (message);
    }

    void setDeviceFirmwareVersion (int product, int firmware) override
    {
        versions.push_back ({ product, firmware });
    }

    /** The command byte of every sent message, read at the given position of its data. */
    std::vector<int> commands (int position = 5) const
    {
        std::vector<int> result;
        for (auto& s : sent)
            result.push_back (s.message.getSysExDataSize() > position ? s.message.getSysExData()[position] : -1);
        return result;
    }

    std::vector<Sent> sent;
    std::vector<std::pair<int, int>> versions;
    std::function<void (const juce::MidiMessage&)> responder;
};

/** A settings page with a plain table of values, enough for the implementation's needs. */
struct FakeSettingsPage : public Lumenstation::VersionedSettingsPage
{
    FakeSettingsPage (juce::String idPrefix, std::vector<int> commandList)
        : prefix (std::move (idPrefix)), commands (std::move (commandList))
    {
        for (auto c : commands)
            values[c] = 0;
    }

    juce::String idOf (int command) const { return prefix + juce::String::toHexString (command).paddedLeft ('0', 4); }

    int getParameterValue (int command) override { return values.count (command) ? values[command] : 0; }

    void updateParameter (int command, int value, juce::NotificationType n) override
    {
        updates.push_back ({ command, value, n });
        if (values.count (command))
            values[command] = value;
    }

    void getValueTree (juce::ValueTree& tree, bool defaults) override
    {
        for (auto c : commands)
            tree.setProperty (idOf (c), defaults ? 0 : values[c], nullptr);
    }

    void setFromValueTree (const juce::ValueTree& tree, juce::NotificationType) override
    {
        for (auto c : commands)
            values[c] = (int) tree.getProperty (idOf (c), 0);
        ++treesApplied;
    }

    void setDefaults (int) override
    {
        for (auto& v : values)
            v.second = 0;
        ++defaultsApplied;
    }

    bool isReady() const override { return true; }

    struct Update { int command; int value; juce::NotificationType notification; };

    juce::String prefix;
    std::vector<int> commands;
    std::map<int, int> values;
    std::vector<Update> updates;
    int treesApplied = 0;
    int defaultsApplied = 0;
};

/** An implementation of a family whose parameter models are fake pages (plain value tables). */
template <typename Imp>
struct ImpWithFakePages : public Imp
{
    ImpWithFakePages (Lumenstation::AppEnvironment* sender, juce::String prefix)
        : Imp (sender), idPrefix (std::move (prefix)) {}

    std::unique_ptr<Lumenstation::VersionedParameterModel> createSettingsModel() override
    {
        std::vector<int> ids (Imp::familyInfo().settingsIds.begin(), Imp::familyInfo().settingsIds.end());
        auto page = std::make_unique<FakeSettingsPage> (idPrefix, ids);
        settings = page.get();
        return page;
    }

    std::unique_ptr<Lumenstation::VersionedParameterModel> createSecondModel() override
    {
        std::vector<int> ids (Imp::familyInfo().favouriteIds.begin(), Imp::familyInfo().favouriteIds.end());
        if (ids.empty())
            return nullptr;
        auto page = std::make_unique<FakeSettingsPage> ("fav-", ids);
        favourites = page.get();
        return page;
    }

    juce::String idPrefix;
    FakeSettingsPage* settings = nullptr;
    FakeSettingsPage* favourites = nullptr;
};

} // namespace LumenTest
