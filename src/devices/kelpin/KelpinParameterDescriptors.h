#pragma once

#include <juce_core/juce_core.h>
#include <map>
#include <vector>

namespace Lumenstation
{

/** One row of the Kelpin's descriptor maps: the control that shows a parameter, its identifier
    in state trees and documents, how a device value is shown and what its default is. */
struct KelpinParameterDescriptor
{
    juce::String widgetId;     // component name of the control
    juce::String parameterId;  // "Kelpin-" and four digits
    juce::String name;
    int widgetKind;            // 0 combo box, 1 slider, 2 label showing a number, 3 label showing text
    int itemMapping;           // how a device value selects a combo item (see itemIndexFor)
    int defaultType;           // 1 intDefault, 2 doubleDefault, else textDefault
    int intDefault;
    double doubleDefault;
    juce::String textDefault;
    int applyFlags;            // bit 0: synchronous notification; bit 1: suppress the echo

    /** The default by defaultType: an int, a double or a String var. */
    juce::var getDefaultValue() const;

    /** The combo-box item index that a device value selects under itemMapping, given the
        parameter number and the number of items; -1 when it selects nothing. */
    int itemIndexFor (int parameterNumber, int deviceValue, int numItems) const;
};

using KelpinDescriptorMap = std::map<int, KelpinParameterDescriptor>;

/** The descriptor of a number; a number that is no key throws std::out_of_range with the
    text "invalid map<K, T> key". */
const KelpinParameterDescriptor& kelpinDescriptorAt (const KelpinDescriptorMap& map, int number);

/** The settings descriptors of firmware 1.0.0 (49 rows, read-outs 0x7000 and 0x7004 included). */
const KelpinDescriptorMap& kelpinSettingsParameters();
/** The settings that firmware 1.0.0 stores and syncs. */
const std::vector<int>& kelpinSettingsParameterNumbersV010000();
/** Length (107), swing (108) and gate (109) of each sequence. */
const KelpinDescriptorMap& kelpinSequenceParameters();
const std::vector<int>& kelpinSequenceParameterNumbers();
/** The 47 settings commands of firmware 1.1.0 in the order a full sync moves them. */
const std::vector<int>& kelpinSettingsSyncOrder();

} // namespace Lumenstation
