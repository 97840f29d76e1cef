#pragma once

#include "KelpinDeviceImpV010100.h"
#include <map>

namespace Lumenstation
{

class KelpinDeviceSettingsV010000;
class KelpinDeviceSeqV010000;

/** Firmware 1.0.0 of the Kelpin keyboard, as the differences from 1.1.0: the settings it keeps
    are those of its own descriptor table (it stores and syncs only the fixed velocity), notes
    have no ratchet, pages are built anew on every request, and it has no bootloader request.
    Its getParameterValue keeps the interface default; its own sync and documents read values
    through getGenerationParameterValue. The device facade never constructs it. */
class KelpinDeviceImpV010000 : public KelpinDeviceImpV010100
{
public:
    explicit KelpinDeviceImpV010000 (AppEnvironment* sender);
    ~KelpinDeviceImpV010000() override;

    juce::String getPageName (int index) override;
    /** A new page on every call ("Device Settings" or "Seq"; any other index an empty
        component), inside a new viewport that owns it. The implementation keeps the viewports;
        values from the device or a file are shown on the newest page of each kind. */
    juce::Component* getPage (int index) override;
    void setPageEnabled (bool enabled) override;

    bool loadState (const juce::ValueTree& tree) override;
    void saveState (juce::ValueTree& tree, bool defaults) override;
    void resetToDefaults() override;
    juce::var getParameterValue (int, int) override { return {}; }
    /** Section 0: a setting of the 1.0.0 table as this generation holds it (the fixed velocity as
        text) or as the newest settings page shows it; sections 1 to 8: the sequence properties. */
    juce::var getGenerationParameterValue (int section, int parameter) override;

    void requestProductInfo() override;
    void handlePageData (int command, const juce::uint8* data, int size, bool fromDevice) override;
    /** Fills the 24 bytes of a step record; a 25th byte is left alone. */
    void fillStepRecord (juce::uint8* record) override;

    void requestBootloaderMode() override {}
    void stopBootloaderRequest() override {}
    int getVersion() override { return -1; }

    juce::String saveJson (juce::DynamicObject& document, const juce::ValueTree* tree) override;
    void loadJson (const juce::String& text, const juce::String& modelName) override;

    /** What a device or file gave for a number of the 1.0.0 table (read-outs at 0x7000 and 0x7004). */
    juce::var getStoredValue (int number) const;

private:
    void settingAnswered (int command, int value) override;
    void readoutAnswered (int kind, const juce::var& value) override;
    /** Stores a setting and shows it on the newest settings page, without sending it back. */
    void setSetting (int number, const juce::var& value);
    KelpinDeviceSeqV010100* shownSequencePage() override;
    juce::var readControl (int number) const;
    /** The settings of the 1.0.0 table from a tree's properties; an empty or unreadable one is skipped. */
    void loadSettings (const juce::ValueTree& tree);

    std::map<int, juce::var> values;
    juce::OwnedArray<juce::Viewport> viewports;
    juce::Component::SafePointer<KelpinDeviceSettingsV010000> newestSettingsPage;
    juce::Component::SafePointer<KelpinDeviceSeqV010000> newestSequencePage;
};

} // namespace Lumenstation
