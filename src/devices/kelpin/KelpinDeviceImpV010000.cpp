/*
 * Handles the 1.0.0 generation on top of the V010100 implementation, replacing how settings are
 * kept, shown and exchanged. Settings live in the map values, keyed by parameter number; device
 * answers, project trees, JSON text and resets go through setSetting, which stores the value and
 * updates the newest settings page. Reading prefers that page's control and falls back on the map.
 * Sequence data stays in the sequences member handed to the sequence page, and loading, importing
 * or resetting it ends with sequencesChanged (-1).
 */
#include "KelpinDeviceImpV010000.h"
#include "KelpinDeviceSeqV010100.h"
#include "KelpinDeviceSettingsV010000.h"
#include "KelpinParameterDescriptors.h"
#include "devices/core/AppEnvironment.h"
#include "platform/SafeText.h"
#include <cstring>

namespace Lumenstation
{

namespace
{
    constexpr int gateId = 109;

    bool isIn (int number, std::initializer_list<int> numbers)
    {
        return std::find (numbers.begin(), numbers.end(), number) != numbers.end();
    }

    /** The number a control shows: a combo box's or label's text, a slider's value. */
    int numberShown (juce::Component& c)
    {
        if (auto* combo = dynamic_cast<juce::ComboBox*> (&c))
            return combo->getText().getIntValue();
        if (auto* slider = dynamic_cast<juce::Slider*> (&c))
            return (int) slider->getValue();
        if (auto* label = dynamic_cast<juce::Label*> (&c))
            return label->getText().getIntValue();
        return 0;
    }

    juce::String textShown (juce::Component& c)
    {
        if (auto* combo = dynamic_cast<juce::ComboBox*> (&c))
            return combo->getText();
        if (auto* label = dynamic_cast<juce::Label*> (&c))
            return label->getText();
        return {};
    }

    /** A control's value: a slider's (as its text when asked), a combo box's selected id. */
    juce::var valueShown (juce::Component& c, bool sliderAsText)
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (&c))
            return sliderAsText ? juce::var (slider->getTextFromValue (slider->getValue())) : juce::var (slider->getValue());
        if (auto* combo = dynamic_cast<juce::ComboBox*> (&c))
            return combo->getSelectedId();
        return {};
    }

    // Any text without a state of its own, the empty text of a missing attribute included, counts
    // as state 3.
    int stateOfAttribute (const juce::String& text)
    {
        if (text == "Legato")      return 2;
        if (text == "TieStart")    return 4;
        if (text == "TieContinue") return 5;
        if (text == "TieEnd")      return 6;
        return 3;
    }

    // Lets through numbers without a fraction inside low..high: 3 and 3.0 pass, 3.5 fails the
    // floor test, and a string, a bool or a missing value is refused by type before it is
    // converted.
    bool isWholeIn (const juce::var& v, int low, int high)
    {
        if (! (v.isInt() || v.isInt64() || v.isDouble()))
            return false;
        const double d = v;
        return d == std::floor (d) && d >= low && d <= high;
    }
}

KelpinDeviceImpV010000::KelpinDeviceImpV010000 (AppEnvironment* s)
    : KelpinDeviceImpV010100 (s, true)
{
    for (int number : kelpinSettingsParameterNumbersV010000())
        values[number] = kelpinDescriptorAt (kelpinSettingsParameters(), number).getDefaultValue();

    // This generation's new sequence page starts its length controls at 0, not 1.
    for (int seq = 0; seq < KelpinSequences::numSequences; ++seq)
        getSequences().setProperty (seq, 107, 0);
}

KelpinDeviceImpV010000::~KelpinDeviceImpV010000()
{
    // Must happen here, while this class's own members still exist; by the time the base
    // destructor runs they are destroyed, and a virtual call there no longer reaches this class.
    stopAllTasks();
}

//==============================================================================
juce::String KelpinDeviceImpV010000::getPageName (int index)
{
    juce::Logger::writeToLog ("KelpinDeviceImpV010000::getPageName : Creating KelpinDeviceImpV010000 Page idx = " + juce::String (index));
    return index == 0 ? "Device Settings" : index == 1 ? "Seq" : "NoName";
}

// Builds a new page on every call, and setSetting then updates the latest settings page, leaving
// earlier ones as they are. An index other than 0 or 1 gives an empty component, so the caller
// gets a viewport in that case too.
juce::Component* KelpinDeviceImpV010000::getPage (int index)
{
    std::unique_ptr<juce::Component> page;
    if (index == 0)
    {
        auto settingsPage = std::make_unique<KelpinDeviceSettingsV010000> (sender, device);
        newestSettingsPage = settingsPage.get();
        page = std::move (settingsPage);
        // newestSettingsPage must be set before this loop, as setSetting writes to that page. It
        // also assigns into the map being iterated, which works because the key is already present
        // and nothing is inserted.
        for (const auto& [number, value] : values)
            setSetting (number, value);
    }
    else if (index == 1)
    {
        auto sequencePage = std::make_unique<KelpinDeviceSeqV010000> (sender, device, sequences);
        newestSequencePage = sequencePage.get();
        page = std::move (sequencePage);
    }
    else
    {
        page = std::make_unique<juce::Component>();
    }

    auto* viewport = viewports.add (new juce::Viewport());
    viewport->setScrollBarsShown (true, true);
    viewport->setScrollBarPosition (true, false);   // vertical on the right, horizontal at the top
    // The true makes the viewport delete the page along with itself, which is why the unique_ptr
    // gives it up here.
    viewport->setViewedComponent (page.release(), true);
    return viewport;
}

void KelpinDeviceImpV010000::setPageEnabled (bool enabled)
{
    for (auto* viewport : viewports)
        viewport->setEnabled (enabled);
}

//==============================================================================
juce::var KelpinDeviceImpV010000::getStoredValue (int number) const
{
    const auto it = values.find (number);
    return it != values.end() ? it->second : juce::var();
}

// The map is written before the page is looked at, so the value is kept when there is no page, row
// or control, and getPage replays it into the next settings page.
void KelpinDeviceImpV010000::setSetting (int number, const juce::var& value)
{
    values[number] = value;

    const auto row = kelpinSettingsParameters().find (number);
    if (newestSettingsPage == nullptr || row == kelpinSettingsParameters().end())
        return;

    auto* control = newestSettingsPage->findChild (row->second.widgetId);
    if (control == nullptr)
        return;

    // The value came from the device or a file: it is shown, never sent back.
    newestSettingsPage->suppressNextSend = true;
    // A combo box needs an item index, which the row derives from the value and the item count. A
    // label whose itemMapping is 0 is left alone; widgetKind 2 shows a whole number, other kinds
    // the value's own text.
    if (auto* slider = dynamic_cast<juce::Slider*> (control))
        slider->setValue ((double) value, juce::dontSendNotification);
    else if (auto* combo = dynamic_cast<juce::ComboBox*> (control))
        combo->setSelectedItemIndex (row->second.itemIndexFor (number, (int) value, combo->getNumItems()), juce::dontSendNotification);
    else if (auto* label = dynamic_cast<juce::Label*> (control); label != nullptr && row->second.itemMapping != 0)
        label->setText (row->second.widgetKind == 2 ? juce::String ((int) value) : value.toString(), juce::dontSendNotification);
    newestSettingsPage->suppressNextSend = false;
}

// Turns what the control shows back into the parameter's value. A void result, as for a missing
// page or control or a number in none of the lists, tells getGenerationParameterValue to use the
// stored value.
juce::var KelpinDeviceImpV010000::readControl (int number) const
{
    const auto row = kelpinSettingsParameters().find (number);
    if (newestSettingsPage == nullptr || row == kelpinSettingsParameters().end())
        return {};
    auto* control = newestSettingsPage->findChild (row->second.widgetId);
    if (control == nullptr)
        return {};

    auto& c = *control;
    // The shown number counts from 1 and the value from 0: "1" gives 0 and "16" gives 15, while
    // "User" gives 65.
    if (isIn (number, { 7, 10, 19, 21 }))   return textShown (c) == "User" ? 65 : numberShown (c) - 1;
    if (number == 33)                       return textShown (c) == "All" ? 126 : numberShown (c) - 1;
    if (number == 34)                       return numberShown (c) - 2;
    if (number == 79)                       return numberShown (c) + 4;
    if (isIn (number, { 8, 9, 14, 22, 25, 26, 32, 35, 36, 37, 38, 39, 40, 41, 43, 44, 45, 70, 71, 72, 74,
                        76, 77, 78, 96, 103 }))
        return numberShown (c);
    // A slider here gives its formatted text, one in the next group the plain number; a combo box
    // gives its selected id in both, which is 0 when nothing is selected.
    if (isIn (number, { 11, 12, 13, 20, 42, 80, 100, 101, 102 }))
        return valueShown (c, true);
    if (isIn (number, { 15, 16, 97, 98, 99 }))
        return valueShown (c, false);
    return {};
}

juce::var KelpinDeviceImpV010000::getGenerationParameterValue (int section, int parameter)
{
    if (section == 0)
    {
        const auto shown = readControl (parameter);
        if (! shown.isVoid())
            return shown;
        const auto stored = getStoredValue (parameter);
        // readControl gives a slider's text for parameter 42, so the stored number is turned into
        // text as well: 90 becomes "90" and callers see one type.
        return parameter == 42 && ! stored.isVoid() ? juce::var (stored.toString()) : stored;
    }
    return KelpinDeviceImpV010100::getParameterValue (section, parameter);
}

KelpinDeviceSeqV010100* KelpinDeviceImpV010000::shownSequencePage()
{
    return newestSequencePage.getComponent();
}

void KelpinDeviceImpV010000::settingAnswered (int command, int value)
{
    // Only numbers of the 1.0.0 table have a place; any other answer is dropped.
    if (kelpinSettingsParameters().count (command) != 0)
        setSetting (command, value);
}

void KelpinDeviceImpV010000::readoutAnswered (int kind, const juce::var& value)
{
    // The offset keeps readouts apart from settings in the shared map, as a command byte stays
    // below 0x7000: kind 2 is stored under 0x7002.
    setSetting (0x7000 + kind, value);
}

//==============================================================================
void KelpinDeviceImpV010000::saveState (juce::ValueTree& tree, bool defaults)
{
    for (int number : kelpinSettingsParameterNumbersV010000())
        tree.setProperty (kelpinDescriptorAt (kelpinSettingsParameters(), number).parameterId,
                          getGenerationParameterValue (0, number), nullptr);

    if (defaults)
    {
        tree.setProperty ("name", "default", nullptr);
        for (int seq = 0; seq < KelpinSequences::numSequences; ++seq)
            tree.appendChild (KelpinSequences::defaultTree (seq), nullptr);
        return;
    }

    // Writes into sequence children the tree already has; a sequence without one is skipped, not
    // added.
    for (int seq = 0; seq < KelpinSequences::numSequences; ++seq)
    {
        auto child = tree.getChildWithName (KelpinSequences::sequenceName (seq));
        if (child.isValid())
            child.copyPropertiesFrom (sequences.toTree (seq, false), nullptr);
    }
}

bool KelpinDeviceImpV010000::loadState (const juce::ValueTree& tree)
{
    // A file that holds no value tree at all would clear every sequence and set the sliders to
    // 0, and the load would then write that to the keyboard: such a file is refused unchanged.
    if (refusesUnreadableProject (tree, "KelpinDeviceImpV010000"))
        return false;

    loadSettings (tree);
    // Children are looked up by their name property here but by type in saveState, so a sequence
    // child must carry sequenceName (seq) as both. If one is absent, fromTree gets an invalid
    // tree.
    for (int seq = 0; seq < KelpinSequences::numSequences; ++seq)
        sequences.fromTree (seq, tree.getChildWithProperty ("name", KelpinSequences::sequenceName (seq)), false);
    sequencesChanged (-1);
    return true;
}

void KelpinDeviceImpV010000::loadSettings (const juce::ValueTree& tree)
{
    for (int number : kelpinSettingsParameterNumbersV010000())
    {
        const auto text = tree.getProperty (kelpinDescriptorAt (kelpinSettingsParameters(), number).parameterId).toString();
        // The empty test is needed because containsOnly is true for an empty text, which is what a
        // missing property gives. Plain digits up to 127 are accepted: "64" is set, while "-1",
        // "128" and "90%" leave the setting as it was.
        if (text.isNotEmpty() && text.containsOnly ("0123456789") && text.getIntValue() <= 127)
            setSetting (number, text.getIntValue());
    }
}

void KelpinDeviceImpV010000::resetToDefaults()
{
    for (int number : kelpinSettingsParameterNumbersV010000())
        setSetting (number, kelpinDescriptorAt (kelpinSettingsParameters(), number).getDefaultValue());
    sequences.resetToDefaults();
    sequencesChanged (-1);
}

//==============================================================================
void KelpinDeviceImpV010000::requestProductInfo()
{
    if (sender != nullptr)
        sender->sendToMidiOutputs (buildProductInfoRequest(), {});
}

void KelpinDeviceImpV010000::handlePageData (int command, const juce::uint8* data, int size, bool fromDevice)
{
    // seq, step, then n notes, n velocities and n attributes (no ratchet byte).
    if (command != 0x71 || data == nullptr || ! fromDevice || size <= 2)
        return;

    const int seq = data[0], step = data[1];
    if (seq >= KelpinSequences::numSequences || step >= KelpinSequences::maxSteps)
        return;

    // The three parts are equally long, so a full message of 26 bytes gives (26 - 2) / 3 = 8 slots
    // and one of 14 gives 4. Velocities then start at 2 + slots and attributes at 2 + 2 * slots.
    const int slots = juce::jmin (KelpinBuilders::slotsPerStep, (size - 2) / 3);
    sequences.applyStepRecord (seq, step, 1, data + 2, data + 2 + slots, data + 2 + 2 * slots, slots);
}

void KelpinDeviceImpV010000::fillStepRecord (juce::uint8* record)
{
    // The base version fills 25 bytes and this one hands back 24, so the work is done in a local
    // buffer that starts with the two bytes naming sequence and step. Calling the base on record
    // itself would write a 25th byte.
    juce::uint8 full[KelpinBuilders::recordSize + 1] { record[0], record[1] };
    KelpinDeviceImpV010100::fillStepRecord (full);
    std::copy (full, full + KelpinBuilders::recordSize, record);
}

//==============================================================================
juce::String KelpinDeviceImpV010000::saveJson (juce::DynamicObject& document, const juce::ValueTree* tree)
{
    juce::DynamicObject::Ptr controller (new juce::DynamicObject());
    for (int number : kelpinSettingsParameterNumbersV010000())
    {
        const auto& id = kelpinDescriptorAt (kelpinSettingsParameters(), number).parameterId;
        // A property in the given tree wins over the live value.
        controller->setProperty (id, tree != nullptr && tree->hasProperty (id) ? tree->getProperty (id)
                                                                                : getGenerationParameterValue (0, number));
    }
    return writeJson (document, *controller, tree);
}

void KelpinDeviceImpV010000::loadJson (const juce::String& text, const juce::String&)
{
    // The text is checked before the framework's JSON reader sees it; a refused one loads nothing.
    const auto bytes = text.toRawUTF8();
    juce::var document;
    if (auto parsed = SafeText::parseJson (bytes, std::strlen (bytes), document); parsed.failed())
    {
        juce::Logger::writeToLog ("KelpinDeviceImpV010000::loadJson : not taken: " + parsed.getErrorMessage());
        return;
    }

    if (auto* controller = document.getProperty ("MidiControllerSettings", {}).getDynamicObject())
    {
        // Rebuilt as a tree of texts so that the import passes the same digit and range checks as
        // a project file; keys outside the 1.0.0 numbers are ignored.
        juce::ValueTree settingsTree ("root");
        for (int number : kelpinSettingsParameterNumbersV010000())
        {
            const auto& id = kelpinDescriptorAt (kelpinSettingsParameters(), number).parameterId;
            if (controller->hasProperty (id))
                settingsTree.setProperty (id, controller->getProperty (id).toString(), nullptr);
        }
        loadSettings (settingsTree);
    }

    auto* seqSettings = document.getProperty ("SeqSettings", {}).getDynamicObject();
    if (seqSettings == nullptr)
        return;

    for (int i = 0; i < KelpinSequences::numSequences; ++i)
    {
        auto* seq = seqSettings->getProperty (KelpinSequences::sequenceName (i)).getDynamicObject();
        if (seq == nullptr)
            continue;

        for (int number : kelpinSequenceParameterNumbers())
        {
            const auto value = seq->getProperty (kelpinDescriptorAt (kelpinSequenceParameters(), number).parameterId).toString();
            if (value.isEmpty())
                continue;
            // The gate is shown as a percentage text ("90%").
            sequences.setProperty (i, number, (number == gateId ? value.dropLastCharacters (1) : value).getIntValue());
        }

        // Read after the loop above, which may just have stored a new gate; "90%" is stored as 90
        // and gives the notes added below a length of 0.9.
        const float length = (float) sequences[i].gate / 100.0f;
        const auto* notes = seq->getProperty ("Grid").getProperty ("notes", {}).getArray();
        if (notes == nullptr)
            continue;

        for (const auto& element : *notes)
        {
            const auto note = element.getProperty ("note", 64);
            const auto beat = element.getProperty ("beat", {});
            const auto velocity = element.getProperty ("velocity", {});
            // A missing note counts as 64, but a missing beat or velocity is void and skips the
            // entry. Testing first also keeps the casts below within range.
            if (! isWholeIn (note, 0, 127) || ! isWholeIn (beat, 0, KelpinSequences::maxSteps - 1) || ! isWholeIn (velocity, 0, 127))
                continue;

            KelpinSequences::Note n;
            // Rows run downwards from note 127 at row 0, so note 60 lands on row 67; velocity 100
            // becomes a level of about 0.79.
            n.row = 127 - (int) (double) note;
            n.start = (float) (double) beat;
            n.level = (float) (double) velocity / 127.0f;
            n.state = stateOfAttribute (element.getProperty ("attribute", {}).toString());
            n.length = length;
            sequences.addNote (i, n);
        }
    }
    sequencesChanged (-1);
}

} // namespace Lumenstation
