/*
 * A JUCE form that collects paths, versions and a key, and hands them to FirmwareUpgradeFile to
 * build an upgrade file. The constructor creates the child components from one table and sets the
 * field pointers that loading, saving and building rely on. Button clicks arrive in buttonClicked,
 * which finds the pressed button by its caption in the table. Choosers and messages go through
 * DialogLayer, while loading, saving and building return results and show nothing themselves.
 */
#include "FirmwareUpgradeBuilder.h"
#include "platform/SafeText.h"

namespace Lumenstation
{

// The children in creation order; editors are named by the role they play below.
const FirmwareUpgradeBuilder::ChildRow FirmwareUpgradeBuilder::childRows[] = {
    { Kind::group,  "new group",          "Speck",                184, 128, 416, 184 },
    { Kind::button, "new button",         "Choose Firmware File",  24,  24, 150,  24 },
    { Kind::editor, "new text editor",    "firmware",             200,  24, 400,  24 },
    { Kind::button, "new button",         "Set File Dest",         24,  80, 150,  24 },
    { Kind::editor, "new text editor",    "destination",          200,  80, 400,  24 },
    { Kind::toggle, "new toggle button",  "Use Speck Cipher",      24, 136, 150,  24 },
    { Kind::label,  "new label",          "Key (16 Bytes)",       200, 152, 150,  24 },
    { Kind::editor, "new text editor",    "key",                  200, 184, 384,  24 },
    { Kind::button, "new button",         "Load Properties",       24, 344, 120,  24 },
    { Kind::button, "new button",         "Build",                240, 344, 150,  24 },
    { Kind::button, "new button",         "Exit",                 424, 344, 150,  24 },
    { Kind::button, "new button",         "Save Properties",       24, 376, 120,  24 },
    { Kind::label,  "Firmware Version",   "Firmware Version",     160, 380,  80,  24 },
    { Kind::editor, "",                   "firmwareVersion",      240, 380, 150,  24 },
    { Kind::label,  "Product Version",    "Product Version",      410, 380,  80,  24 },
    { Kind::editor, "",                   "productVersion",       500, 380, 150,  24 },
};

namespace
{
    // These names are stored in users' properties files. If one changes, the value in an existing
    // file is no longer found and the default is loaded instead.
    const char* const keyFirmwareFile = "FirmwareFile";
    const char* const keyOutputFile = "FirmwareBuildOutputFile";
    const char* const keyUseSpeck = "UseSpeck";
    const char* const keySpeckKey = "SpeckKey";
}

FirmwareUpgradeBuilder::FirmwareUpgradeBuilder()
{
    // Maps a role to the address of the member pointer, so the loop can fill it in. An editor row
    // whose role is not listed here makes at() throw.
    const std::map<juce::String, juce::TextEditor**> editorRoles {
        { "firmware", &firmwareField }, { "destination", &destinationField }, { "key", &keyField },
        { "firmwareVersion", &firmwareVersionField }, { "productVersion", &productVersionField } };

    // Later children lie in front of earlier ones. The group has to come before the key label and
    // key field it encloses, or it would lie on top of them.
    for (const auto& row : childRows)
    {
        juce::Component* child = nullptr;
        const auto text = TRANS (row.text);

        switch (row.kind)
        {
            case Kind::group:  child = new juce::GroupComponent (row.name, text); break;
            case Kind::button: child = new juce::TextButton (text); break;
            // There is one pointer for the toggle, so a second toggle row would replace the first
            // one here.
            case Kind::toggle: child = speckToggle = new juce::ToggleButton (text); break;
            case Kind::label:  child = new juce::Label (row.name, text); break;
            case Kind::editor:
            {
                auto* editor = new juce::TextEditor (row.name);
                editor->setMultiLine (false);
                *editorRoles.at (row.text) = editor;
                child = editor;
                break;
            }
        }

        // The button constructors use the caption as the component name too; this replaces the
        // name and leaves the caption.
        child->setName (row.name);
        child->setBounds (row.x, row.y, row.w, row.h);
        addAndMakeVisible (children.add (child));

        // The key is the untranslated text, so lookups work in every language. Editors are left
        // out because their text is a role, not a caption; they are reached through their field
        // pointers.
        if (row.kind != Kind::editor)
            byText[row.text] = child;

        // A toggle is a juce::Button as well, so its clicks also reach buttonClicked. No branch
        // matches it there; its state is read when building or saving.
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->addListener (this);
    }

    // Needs the pointers set by the loop above. The two version fields keep the editor's defaults.
    for (auto* editor : { firmwareField, destinationField, keyField })
    {
        editor->setReadOnly (false);
        editor->setScrollbarsShown (true);
        editor->setCaretVisible (true);
        editor->setPopupMenuEnabled (true);
    }

    // The cast passes a null lookup on as null, so a changed caption skips this styling instead of
    // crashing.
    if (auto* keyLabel = dynamic_cast<juce::Label*> (findChildWithText ("Key (16 Bytes)")))
    {
        keyLabel->setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
        keyLabel->setJustificationType (juce::Justification::centredLeft);
        keyLabel->setEditable (false, false, false);
        keyLabel->setColour (juce::TextEditor::textColourId, juce::Colours::black);
        keyLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    }

    // There is no built-in key: the key field starts empty and a build that enciphers needs one.
    setSize (800, 400);
}

FirmwareUpgradeBuilder::~FirmwareUpgradeBuilder() = default;

// Takes the caption exactly as written in the table and returns null if there is none. Renaming a
// button in the table without renaming it in buttonClicked leaves the button without effect.
juce::Component* FirmwareUpgradeBuilder::findChildWithText (const juce::String& text) const
{
    const auto found = byText.find (text);
    return found != byText.end() ? found->second : nullptr;
}

void FirmwareUpgradeBuilder::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
}

// An empty result means no file was chosen; the callers then leave the fields and files as they
// are.
std::optional<juce::File> FirmwareUpgradeBuilder::choose (bool save, const juce::String& pattern)
{
    const auto start = ChooserStart::inFolder (juce::File::getCurrentWorkingDirectory());
    auto& dialogs = DialogLayer::get();
    return save ? dialogs.chooseFileToSave ("Choose a file to save...", start, pattern)
                : dialogs.chooseFileToOpen ("Choose a file to open...", start, pattern);
}

void FirmwareUpgradeBuilder::buttonClicked (juce::Button* button)
{
    auto& dialogs = DialogLayer::get();

    if (button == findChildWithText ("Choose Firmware File"))
    {
        if (const auto f = choose (false, "*.bin"))
            firmwareField->setText (f->getFullPathName());
    }
    else if (button == findChildWithText ("Set File Dest"))
    {
        // a save chooser, so a new file can be named and an existing one is only replaced after a warning
        if (const auto f = choose (true, "*.bin"))
            destinationField->setText (f->getFullPathName());
    }
    else if (button == findChildWithText ("Load Properties"))
    {
        // A failure is reported in a box that does not block, so this handler returns while the
        // box is still open.
        if (const auto f = choose (false, "*.xml"))
            if (const auto r = loadProperties (*f); r.failed())
                dialogs.showMessageBoxAsync (DialogLayer::Icon::warning, "Load Properties Failed", r.getErrorMessage());
    }
    else if (button == findChildWithText ("Save Properties"))
    {
        if (const auto f = choose (true, "*.xml"))
            if (const auto r = saveProperties (*f); r.failed())
                dialogs.showMessageBoxAsync (DialogLayer::Icon::warning, "Save Properties Failed", r.getErrorMessage());
    }
    else if (button == findChildWithText ("Build"))
    {
        // Runs the whole build before the click handler returns; the message follows with the
        // outcome. The checksum is padded to eight digits, so 0x1a2b is shown as 0x00001A2B.
        const auto outcome = build();

        if (outcome.result.failed())
            dialogs.showMessageBoxAsync (DialogLayer::Icon::warning, "Firmware Build Failed", outcome.result.getErrorMessage());
        else
            dialogs.showMessageBoxAsync (DialogLayer::Icon::info, "Firmware Build",
                                         "Wrote " + outcome.output.getFullPathName() + "\n"
                                         + juce::String (outcome.payloadSize) + " payload bytes"
                                         + (outcome.enciphered ? " (enciphered)" : "")
                                         + ", CRC-32 0x" + juce::String::toHexString ((juce::int64) outcome.checksum).paddedLeft ('0', 8).toUpperCase());
    }
    // "Exit" does nothing itself: closing the window is the host's choice.
}

namespace
{
    /** The framework reads a properties file as soon as it is opened, so an existing one is
        checked first. */
    juce::Result checkPropertiesFile (const juce::File& file)
    {
        // A file that does not exist is accepted: loading then yields the defaults, and saving
        // creates it.
        if (! file.exists())
            return juce::Result::ok();

        const auto r = SafeText::checkXmlFile (file, 65536);
        return r.wasOk() ? r : juce::Result::fail (file.getFullPathName() + " is not a usable properties file: " + r.getErrorMessage());
    }
}

// The check comes before the first field is changed, so a rejected file leaves the form as it was.
juce::Result FirmwareUpgradeBuilder::loadProperties (const juce::File& file)
{
    if (auto r = checkPropertiesFile (file); r.failed())
        return r;

    // A missing entry empties its field or switches the toggle off, so values from before the load
    // do not linger. The version fields are not part of the file and keep their text.
    juce::PropertiesFile properties (file, propertiesOptions);
    firmwareField->setText (properties.getValue (keyFirmwareFile, {}));
    destinationField->setText (properties.getValue (keyOutputFile, {}));
    // Sets the toggle without notifying its listeners, as this is not a click.
    speckToggle->setToggleState (properties.getBoolValue (keyUseSpeck, false), juce::dontSendNotification);
    // an older file may still hold a key; it is taken, but never written back
    keyField->setText (properties.getValue (keySpeckKey, {}));
    return juce::Result::ok();
}

juce::Result FirmwareUpgradeBuilder::saveProperties (const juce::File& file)
{
    if (auto r = checkPropertiesFile (file); r.failed())
        return r;

    // Opening reads the existing entries first, so those under other names survive the save.
    juce::PropertiesFile properties (file, propertiesOptions);
    properties.setValue (keyFirmwareFile, firmwareField->getText());
    properties.setValue (keyOutputFile, destinationField->getText());
    properties.setValue (keyUseSpeck, speckToggle->getToggleState());
    // A key already in the opened file would otherwise be written out again with the other
    // entries.
    properties.removeValue (keySpeckKey);
    // Saves explicitly so that a failed write reaches the caller; the save in the PropertiesFile
    // destructor reports nothing.
    return properties.save() ? juce::Result::ok() : juce::Result::fail ("Could not write " + file.getFullPathName());
}

FirmwareBuildOutcome FirmwareUpgradeBuilder::build()
{
    FirmwareBuildSettings settings;
    // The paths are trimmed, as a pasted path may carry spaces or a line end. The versions and the
    // key are passed on as typed.
    settings.firmwarePath = firmwareField->getText().trim();
    settings.destinationPath = destinationField->getText().trim();
    settings.firmwareVersion = firmwareVersionField->getText();
    settings.productVersion = productVersionField->getText();
    settings.keyText = keyField->getText();
    settings.useSpeck = speckToggle->getToggleState();

    const auto outcome = FirmwareUpgradeFile::build (settings);
    // Copied after a failed build as well, so these members describe the latest attempt and not
    // the latest success. The outcome's result has to be checked before they are relied on.
    firmwarePath = settings.firmwarePath;
    checksum = outcome.checksum;
    payloadSize = outcome.payloadSize;
    enciphered = outcome.enciphered;
    return outcome;
}

} // namespace Lumenstation
