/*
 * Keeps a settings page's values as integers and moves them between the device, value trees and
 * the page's edits. Each catalogue is turned once into a shared table of rows; a model adds its
 * own state and a parallel list of specs, so one index names the same control in all of them. A
 * user's edit is sent at once, while device reports and tree loads only queue messages under
 * certain rules. Queued messages carry the value current at delivery and are dropped if the model
 * is not ready then.
 */
#include "devices/versioned/pages/SettingsModel.h"
#include "devices/versioned/pages/SettingsValueConversion.h"
#include "devices/core/AppEnvironment.h"
#include <map>
#include <memory>
#include <mutex>

namespace Lumenstation
{

namespace
{
    const ControlLook defaultLook {};

    /** A slider's default as a value tree stores it: an int where the number is whole. */
    juce::var defaultNumber (double value)
    {
        return value == std::floor (value) ? juce::var (static_cast<int> (value)) : juce::var (value);
    }

    bool isCombo (const ControlSpec& spec)
    {
        return juce::String (spec.kind).startsWith ("combo_");
    }

    bool isNumberedList (const ControlSpec& spec)
    {
        return juce::String (spec.kind) == "combo_numlist";
    }

    // These kinds still get a row, so table indices keep matching the catalogue, but the row is
    // fixed at 0 and is left out of sendAll and of value trees.
    bool hasNoValue (const ControlSpec& spec)
    {
        const juce::String kind (spec.kind);
        return kind == "keyboard" || kind == "label" || kind == "button" || kind == "spacer";
    }

    double defaultOf (const ControlSpec& spec)
    {
        return spec.defaultNumber.value_or (spec.initialValue);
    }

    ParameterRow makeRow (const ControlSpec& spec, const PageRules& rules)
    {
        const auto& look = spec.look != nullptr ? *spec.look : defaultLook;

        ParameterRow row;
        row.key = spec.key != nullptr ? juce::String (spec.key) : juce::String();
        row.number = spec.number;

        if (hasNoValue (spec) || look.type == ControlLook::Type::keyboard)
        {
            row.minimum = row.maximum = row.defaultValue = 0;
            return row;
        }

        if (! isCombo (spec))
        {
            // a control with finer steps than whole numbers keeps its exact position
            row.scale = look.interval > 0.0 && look.interval < 1.0 ? juce::roundToInt (1.0 / look.interval) : 1;
            // Rounding the limits outwards keeps a fractional end reachable. With an interval of
            // 0.1 the scale is 10, so a range of 0 to 10 is stored as 0 to 100 and a default of
            // 2.5 as 25.
            row.minimum = (int) std::floor (look.minimum * row.scale);
            row.maximum = (int) std::ceil (look.maximum * row.scale);
            row.defaultValue = row.clamp (juce::roundToInt (defaultOf (spec) * row.scale));
            return row;
        }

        row.items = SettingsValueConversion::splitList (spec.items);

        // The item the panel selects first: the first whose trimmed text is the default text,
        // else the one the default stands for through the value list.
        int defaultItem = row.items.indexOf (juce::String (spec.defaultText).trim());
        for (int i = 0; defaultItem < 0 && i < row.items.size(); ++i)
            if (row.items[i].trim() == juce::String (spec.defaultText).trim())
                defaultItem = i;
        if (defaultItem < 0)
            defaultItem = SettingsValueConversion::defaultItemIndex (spec.items, spec.values, spec.defaultText);

        if (isNumberedList (spec))
        {
            // item id = value + offset; the value of no chosen item (id 0) is -offset
            row.minimum = -rules.numlistOffset;
            // With four items and an offset of 1 the values run from -1 (nothing chosen) to 3, and
            // the first item, id 1, has value 0.
            row.maximum = row.items.size() - rules.numlistOffset;
            row.defaultValue = defaultItem + 1 - rules.numlistOffset;
            return row;
        }

        const auto values = SettingsValueConversion::splitList (spec.values);
        // Items and values pair up by position as far as the shorter list goes, so itemValues
        // never has more entries than items. applyTreeValue relies on this when it indexes both.
        for (int i = 0; i < juce::jmin (values.size(), row.items.size()); ++i)
            row.itemValues.push_back (values[i].trim().getIntValue());

        if (! row.itemValues.empty())
        {
            row.minimum = *std::min_element (row.itemValues.begin(), row.itemValues.end());
            row.maximum = *std::max_element (row.itemValues.begin(), row.itemValues.end());
        }
        row.defaultValue = defaultItem >= 0 && defaultItem < (int) row.itemValues.size()
                               ? row.itemValues[(size_t) defaultItem] : 0;
        return row;
    }

    // The table and the model's entries are both filled by this walk and matched by position
    // alone, so they must keep sharing one order.
    template <typename Visit>
    void forEachControl (const PanelCatalogue& catalogue, Visit&& visit)
    {
        for (const auto& section : catalogue.sections)
            for (const auto& row : section.rows)
                for (const auto& spec : row.controls)
                    visit (section, row, spec);
    }
}

const ParameterTable& SettingsModel::tableOf (const PanelCatalogue& catalogue)
{
    static std::mutex lock;
    static std::map<const PanelCatalogue*, std::unique_ptr<ParameterTable>> tables;

    const std::lock_guard<std::mutex> guard (lock);
    // The key is the catalogue's address, so a catalogue must stay where it is and not change
    // after first use. Tables are not removed, which keeps the references held by models valid.
    auto& table = tables[&catalogue];
    if (table == nullptr)
    {
        std::vector<ParameterRow> rows;
        forEachControl (catalogue, [&] (const SectionSpec&, const RowSpec&, const ControlSpec& spec)
                        { rows.push_back (makeRow (spec, catalogue.rules)); });
        table = std::make_unique<ParameterTable> (std::move (rows));
    }
    return *table;
}

std::vector<juce::uint8> SettingsModel::syncOrderOf (const PanelCatalogue& catalogue)
{
    std::vector<juce::uint8> order;
    for (auto number : tableOf (catalogue).numbersInOrder())
        order.push_back ((juce::uint8) number);
    return order;
}

std::unique_ptr<SettingsModel> SettingsModel::create (const PanelCatalogue& catalogue, AppEnvironment* sender)
{
    if (catalogue.makeModel != nullptr)
        return catalogue.makeModel (catalogue, sender);
    return std::make_unique<SettingsModel> (catalogue, sender);
}

// state is built from table, so table must stay declared before it in the class. Unless the page's
// rules make it ready from the start, the model waits for its first tree load or default restore.
SettingsModel::SettingsModel (const PanelCatalogue& catalogueToUse, AppEnvironment* senderToUse)
    : catalogue (catalogueToUse), table (tableOf (catalogueToUse)), sender (senderToUse), state (table),
      ready (catalogueToUse.rules.readyFromStart)
{
    forEachControl (catalogue, [this] (const SectionSpec& section, const RowSpec& row, const ControlSpec& spec)
    {
        // A control without a name gets its section id, row id and param joined by underscores,
        // such as a_b_c.
        entries.push_back ({ &spec, spec.name != nullptr ? juce::String (spec.name) : juce::String (section.id) + "_" + row.id + "_" + spec.param,
                             spec.description != nullptr ? juce::String (spec.description) : juce::String (row.id) + spec.param });
    });
    state.addListener (this);
}

SettingsModel::~SettingsModel()
{
    // Cancelling first means no queued handleAsyncUpdate can run on a model that is being
    // destroyed.
    cancelPendingUpdate();
    state.removeListener (this);
}

bool SettingsModel::isList (int index) const
{
    return isCombo (specOf (index));
}

int SettingsModel::deviceValue (int index) const
{
    // The range test must come first, since specOf does not check its index. It also makes an
    // unknown command, index -1, read as 0.
    if (index < 0 || index >= table.size() || hasNoValue (specOf (index)))
        return 0;
    // The division drops the fine steps, then the mask keeps valueBits bits: 25 at scale 10 gives
    // 2, and with 7 bits a value of 130 at scale 1 also gives 2.
    return (state.getValue (index) / table[index].scale) & ((1 << catalogue.rules.valueBits) - 1);
}

int SettingsModel::valueOfSlider (int index, double sliderValue) const
{
    if (hasNoValue (specOf (index)))
        return 0;

    const auto scale = table[index].scale;
    // Without fine steps the position is cut towards zero, so 2.7 gives 2. Passing through float
    // first absorbs tiny double errors: 2.9999999999 becomes 3, not 2. With fine steps it is
    // rounded, so 2.5 at scale 10 gives 25.
    return scale == 1 ? static_cast<int> (static_cast<double> (static_cast<float> (sliderValue)))
                      : juce::roundToInt (sliderValue * scale);
}

double SettingsModel::sliderValueOf (int index, int value) const
{
    return (double) value / table[index].scale;
}

void SettingsModel::sendLater (int index)
{
    pending.push_back (index);
    triggerAsyncUpdate();
}

void SettingsModel::handleAsyncUpdate()
{
    // The batch is taken out before sending, so an index queued during a send lands in the next
    // batch rather than in the list being walked.
    const auto indices = std::move (pending);
    pending.clear();

    if (ready)
        for (auto index : indices)
            send (index);
}

void SettingsModel::send (int index)
{
    const auto& entry = entries[(size_t) index];
    if (entry.spec->builder == nullptr)
    {
        juce::Logger::writeToLog ("SettingsModel::send : no set message for " + entry.name);
        return;
    }

    const auto message = entry.spec->builder (deviceValue (index), false);
    if (sender != nullptr)
        sender->sendToMidiOutputs (message, entry.description);
}

void SettingsModel::sendAll()
{
    for (int i = 0; i < table.size(); ++i)
        if (specOf (i).builder != nullptr && ! hasNoValue (specOf (i)))
            send (i);
}

void SettingsModel::parameterEdited (int index, int)
{
    filled = true;
    send (index);
}

int SettingsModel::getParameterValue (int command)
{
    return deviceValue (table.indexOfNumber (command));
}

void SettingsModel::updateParameter (int command, int value, juce::NotificationType notification)
{
    const auto index = table.indexOfNumber (command);
    if (index < 0 || hasNoValue (specOf (index)))
        return;

    filled = true;

    // A value the device reports is only stored and shown: sending it back would repeat what the
    // device already holds. Monitor pages echo a changed value, as their devices expect.
    const bool changed = state.setValue (index, value * table[index].scale);
    // A report equal to the stored value is not echoed, so a device that repeats its value does
    // not start a loop. Queueing lets the report be handled before the echo goes out.
    if (changed && notification != juce::dontSendNotification && catalogue.rules.echoesReports && ! isList (index))
        sendLater (index);
}

juce::var SettingsModel::treeValue (int index, bool wantDefault) const
{
    const auto& spec = specOf (index);
    const auto& row = table[index];

    if (! isCombo (spec))
        return wantDefault ? defaultNumber (defaultOf (spec)) : juce::var (sliderValueOf (index, state.getValue (index)));

    // A numbered list's default is its number; a text list's default is its text.
    if (wantDefault)
        return isNumberedList (spec) ? juce::var (juce::String (spec.defaultText).getIntValue()) : juce::var (juce::String (spec.defaultText));

    const auto value = state.getValue (index);
    const auto item = isNumberedList (spec) ? value + catalogue.rules.numlistOffset - 1 : row.itemIndexOf (value);
    return item >= 0 && item < row.items.size() ? row.items[item] : juce::String();
}

void SettingsModel::applyTreeValue (int index, const juce::var& value)
{
    // With notification, what the tree changed goes to the device once the load has finished.
    auto changed = [this, index] (bool didChange)
    {
        if (didChange && loadNotifies)
            sendLater (index);
    };

    const auto& spec = specOf (index);
    const auto& row = table[index];

    if (! isCombo (spec))
    {
        // The limit works in slider units, before scaling: for a row stored as 0 to 100 at scale
        // 10, a tree value of 12 is cut to 10 and stored as 100.
        const auto limited = juce::jlimit (sliderValueOf (index, row.minimum), sliderValueOf (index, row.maximum),
                                           static_cast<double> (value));
        changed (state.setValue (index, valueOfSlider (index, limited)));
        return;
    }

    if (isNumberedList (spec))
    {
        // The tree value is read as an item id, so with an offset of 1 a 3 becomes value 2. A text
        // that is no number reads as 0, the id of no item.
        changed (state.setValue (index, static_cast<int> (value) - catalogue.rules.numlistOffset));
        return;
    }

    // A text list takes the first item with that text; a text no item has changes nothing.
    const bool trimmed = catalogue.rules.trimmedComboMatch;
    const auto wanted = trimmed ? value.toString().trim() : value.toString();
    for (int i = 0; i < (int) row.itemValues.size(); ++i)
    {
        if ((trimmed ? row.items[i].trim() : row.items[i]) == wanted)
        {
            changed (state.setValue (index, row.itemValues[(size_t) i]));
            return;
        }
    }
}

void SettingsModel::getValueTree (juce::ValueTree& tree, bool defaults)
{
    for (int i = 0; i < table.size(); ++i)
        if (table[i].key.isNotEmpty() && ! hasNoValue (specOf (i)))
            tree.setProperty (table[i].key, treeValue (i, defaults), nullptr);
}

void SettingsModel::setFromValueTree (const juce::ValueTree& tree, juce::NotificationType notification)
{
    ready = false;
    // Must be set before the loop, as applyTreeValue reads it. sendNotificationSync counts as no
    // notification here.
    loadNotifies = notification == juce::sendNotification || notification == juce::sendNotificationAsync;

    for (int i = 0; i < table.size(); ++i)
        if (table[i].key.isNotEmpty() && ! hasNoValue (specOf (i)))
            applyTreeValue (i, tree.getProperty (table[i].key));

    filled = true;
    // handleAsyncUpdate tests this flag when it runs, so leaving it false would discard the
    // changes this load has queued.
    ready = true;
}

void SettingsModel::setDefaults (int)
{
    ready = false;
    // parameterChanged only marks the model as filled, so restoring the defaults queues no
    // messages.
    state.resetToDefaults();
    filled = true;
    ready = true;
}

} // namespace Lumenstation
