/*
 * Writes a parameter table's values into a project tree and reads them back. Saving stamps the
 * tree with the format, device and version properties that check() later compares, so both sides
 * have to change together. Loading runs check() before it touches the state, so a refused tree
 * changes no value.
 */
#include "ParameterProject.h"
#include "platform/DialogLayer.h"

namespace Lumenstation
{

namespace
{
    const juce::Identifier formatId ("format"), formatVersionId ("formatVersion"), deviceId ("device");
}

void ParameterProject::save (juce::ValueTree& tree, const ParameterTable& table, const ParameterState& state,
                             bool defaults) const
{
    tree.setProperty (formatId, format, nullptr);
    tree.setProperty (formatVersionId, 1, nullptr);
    tree.setProperty (deviceId, device, nullptr);

    for (int i = 0; i < count; ++i)
        tree.setProperty (juce::Identifier (table[i].key), defaults ? table[i].defaultValue : state.getValue (i), nullptr);
}

juce::String ParameterProject::check (const juce::ValueTree& tree) const
{
    if (! tree.isValid())
        return "That file could not be read.";

    if (tree.getProperty (formatId).toString() != format || tree.getProperty (deviceId).toString() != device)
        return "That is not a " + device + " settings file.";

    // A tree without a version reads as 0 and passes; 1 passes too, 2 and above are refused.
    if ((int) tree.getProperty (formatVersionId, 0) >= 2)
        return "That settings file was written by a newer version of this application.";

    return {};
}

bool ParameterProject::load (const juce::ValueTree& tree, const ParameterTable& table, ParameterState& state) const
{
    const auto problem = check (tree);
    if (problem.isNotEmpty())
    {
        juce::Logger::writeToLog (logName + "::loadState : " + problem);
        DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Open", problem, "OK");
        return false;
    }

    for (int i = 0; i < count; ++i)
    {
        // Text such as "64" is not an int here, so it is skipped as well.
        const auto& v = tree.getProperty (juce::Identifier (table[i].key));
        if (! (v.isInt() || v.isInt64()))
            continue;   // missing or not a whole number: the value stays

        // Clamped as a 64-bit number, so a huge or negative value lands on the right bound.
        const auto value = juce::jlimit ((juce::int64) table[i].minimum, (juce::int64) table[i].maximum, (juce::int64) v);
        // In a row of 0 to 127, a stored 300 arrives as 127. A list row may still refuse the
        // clamped value in setValue, and then keeps its old one.
        state.setValue (i, (int) value);
    }
    return true;
}

} // namespace Lumenstation
