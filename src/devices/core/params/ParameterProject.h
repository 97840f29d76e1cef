#pragma once

#include "devices/core/params/ParameterState.h"
#include <juce_data_structures/juce_data_structures.h>

namespace Lumenstation
{

/** A family's settings in a project tree: the format name, the device name and format version 1
    as properties, then the first `count` rows of the parameter table, each under its key. */
struct ParameterProject
{
    juce::String format;    // e.g. "CastelProject"
    juce::String device;    // the device name in the tree and in "That is not a <device> settings file."
    int count = 0;          // rows stored: the first count rows of the table
    juce::String logName;   // class name the log lines start with

    /** Writes the properties and every stored row's value (or its default). */
    void save (juce::ValueTree& tree, const ParameterTable& table, const ParameterState& state, bool defaults) const;

    /** Why the tree cannot be loaded; empty when it can. */
    juce::String check (const juce::ValueTree& tree) const;

    /** Checks the tree (a refusal is logged and shown, and returns false), then takes each stored
        whole number, moved into its row's range; a missing or other value leaves the row as it is. */
    bool load (const juce::ValueTree& tree, const ParameterTable& table, ParameterState& state) const;
};

} // namespace Lumenstation
