#pragma once

#include "devices/core/params/ParameterState.h"
#include <juce_data_structures/juce_data_structures.h>
#include <functional>

namespace Lumenstation
{

/** The Kelpin's 47 settings (firmware 1.1.0) and its two sync read-outs, held without a window.

    The catalogue lists each setting in panel order, which is also the sync order: its command
    byte, its identifier in state trees and documents, its control, its kind ("combo_numlist",
    "combo_stringlist" or "slider"), its item texts and device values and its default. Values
    are device values; a value from the device, a file or the defaults that the setting cannot
    take is refused, so every value sent is a valid data byte. */
class KelpinSettings
{
public:
    struct Row
    {
        int number;              // command byte
        juce::String identifier; // "Kelpin-0001" ...
        juce::String control;    // component name of the settings control
        juce::String kind;
        juce::String itemTexts, itemValues;  // comma-separated lists (combo_stringlist)
        juce::String defaultText;            // combo default (item text)
        int defaultNumber;                   // slider default; item id for combo_numlist
    };

    static const std::vector<Row>& rows();
    static const ParameterTable& table();

    KelpinSettings();

    ParameterState& getState() noexcept { return state; }

    /** The device value of a setting; 0 for a number outside the catalogue. */
    int getParameterValue (int number) const;
    /** A value the device reported for a setting; refused (false) when the setting cannot take it. */
    bool updateParameter (int number, int value);

    /** Writes the 47 properties: the current values in their stored form, or the defaults. */
    void getValueTree (juce::ValueTree& tree, bool defaults) const;
    /** Reads the 47 properties; a value that is absent or that the setting cannot take gives the
        setting's default. */
    void setFromValueTree (const juce::ValueTree& tree);
    /** Every setting to its default and both read-outs to "--". */
    void setDefaults();

    /** The stored form of a row's value: the item text for a combo box, a double for a slider. */
    juce::var storedValue (int index) const;

    // The read-outs of the sync section: the clock source and the BPM the device reports.
    juce::String getSyncModeText() const { return syncModeText; }
    juce::String getBpmText() const      { return bpmText; }
    void setSyncModeText (const juce::String& t) { syncModeText = t; readoutsChanged(); }
    void setBpm (double bpm)                     { bpmText = juce::String (bpm, 1); readoutsChanged(); }

    /** Called when a read-out changed (the settings page shows them). */
    std::function<void()> onReadoutsChanged;

    static int convertWidgetValueToDevice (const juce::var& controlValue, const juce::String& kind,
                                           const juce::String& itemTexts, const juce::String& itemValues);
    static juce::var convertDeviceValueToWidget (const juce::var& deviceValue, const juce::String& kind,
                                                 const juce::String& itemTexts, const juce::String& itemValues);

private:
    void readoutsChanged() { if (onReadoutsChanged) onReadoutsChanged(); }

    /** The device value a stored property names for a row; -1 when it names none. */
    static int valueFromStored (const Row& row, const juce::var& stored);

    ParameterState state;
    juce::String syncModeText { "--" }, bpmText { "--" };
};

} // namespace Lumenstation
