#pragma once

#include "VersionedDeviceImp.h"

namespace Lumenstation
{
class VersionedFrame;

/** What distinguishes the two sequencer families with the 8-byte prefix (Halvo, Merrow). */
struct VersionedPrefixFamily
{
    juce::String className;          // "HalvoDeviceImpV010400": log lines
    const VersionedFrame& frame;     // 00 20 32 00 01 40 7F (Merrow 41)
    int implementationVersion;       // 0x10400, Merrow 0x10801
    bool logsIncoming;               // Halvo writes a log line per message
    bool acknowledgesBlocks;         // Halvo: a settings reply also acknowledges a firmware block
};

/** The part of the Halvo and Merrow implementations that identifies the device: product info,
    page titles, the product-information reply and the status hand-overs of their replies. */
class VersionedPrefixImp : public VersionedDeviceImp
{
public:
    VersionedPrefixImp (AppEnvironment* sender, const VersionedPrefixFamily& family);

    juce::String getPageName (int index) override;
    int getNumPages() override { return 2; }
    void requestProductInfo() override;
    void processIncomingMidi (const juce::MidiMessage& message) override;
    int getImplementationVersion() override { return family.implementationVersion; }
    bool hasImplementation() override { return true; }
    void setDevice (Device* owner) override { device = owner; }
    juce::MidiMessage createCommand72Message() override;

protected:
    const VersionedPrefixFamily& family;
    Device* device = nullptr;
};

} // namespace Lumenstation
