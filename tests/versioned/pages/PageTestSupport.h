#pragma once

#include "devices/core/AppEnvironment.h"
#include "devices/core/Device.h"
#include "devices/core/DeviceStatus.h"
#include <gtest/gtest.h>
#include <vector>

namespace pagetest
{

/** A sender that records every message a page sends, with its description. */
struct RecordingSender : Lumenstation::AppEnvironment
{
    struct Sent
    {
        std::vector<int> bytes;
        juce::String description;
    };

    void sendToMidiOutputs (const juce::MidiMessage& message, const juce::String& description) override
    {
        const auto* raw = message.getRawData();
        sent.push_back ({ std::vector<int> (raw, raw + message.getRawDataSize()), description });
    }

    std::vector<Sent> sent;
};

/** Lets asynchronous notifications arrive. */
inline void pump (int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** The bytes of a message written as hex: "F0 00 20 ...". */
inline juce::String hex (const std::vector<int>& bytes)
{
    juce::StringArray parts;
    for (auto b : bytes)
        parts.add (juce::String::toHexString (b).paddedLeft ('0', 2).toUpperCase());
    return parts.joinIntoString (" ");
}

/** What a component's own paint draws (its children left out). */
inline juce::Image paintOf (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paint (g);
    return image;
}

/** A page with a recording sender and a device that is ready. Controls are found by their
    component name or, on pages that keep a control table, by their command. */
template <typename Page, typename DeviceType = Lumenstation::Device>
struct PageFixture : ::testing::Test
{
    PageFixture() { device.setStatus (Lumenstation::DeviceStatus::DEVICE_READY); }

    template <typename Type = juce::Component>
    Type& child (const juce::String& name)
    {
        auto* c = dynamic_cast<Type*> (page.getPanel().findChild (name));
        EXPECT_NE (c, nullptr) << name;
        return *c;
    }

    juce::Slider& slider (const juce::String& name) { return child<juce::Slider> (name); }
    juce::ComboBox& combo (const juce::String& name) { return child<juce::ComboBox> (name); }

    juce::Slider& slider (int command)  { return *page.getPanel().findControl (command)->slider; }
    juce::ComboBox& combo (int command) { return *page.getPanel().findControl (command)->combo; }

    RecordingSender sender;
    DeviceType device;
    Page page { &sender, &device };
};

} // namespace pagetest
