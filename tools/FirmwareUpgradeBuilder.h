#pragma once

#include "FirmwareUpgradeFile.h"
#include "platform/DialogLayer.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <map>

namespace Lumenstation
{

/** The firmware-file builder tool: choose a firmware image and a destination, give the two
    versions and optionally a cipher key, and build the upgrade file. The settings (never the
    key) can be saved to and loaded from a properties file. No command of the program opens it. */
class FirmwareUpgradeBuilder : public juce::Component, public juce::Button::Listener
{
public:
    /** Its choosers and boxes go through DialogLayer::get(). */
    FirmwareUpgradeBuilder();
    ~FirmwareUpgradeBuilder() override;

    void paint (juce::Graphics&) override;
    void resized() override {}
    void buttonClicked (juce::Button*) override;

    /** The child showing this text (a button, label or group), or nullptr. */
    juce::Component* findChildWithText (const juce::String& text) const;

    juce::TextEditor& getFirmwareField()        { return *firmwareField; }
    juce::TextEditor& getDestinationField()     { return *destinationField; }
    juce::TextEditor& getKeyField()             { return *keyField; }
    juce::TextEditor& getFirmwareVersionField() { return *firmwareVersionField; }
    juce::TextEditor& getProductVersionField()  { return *productVersionField; }
    juce::ToggleButton& getSpeckToggle()        { return *speckToggle; }

    /** Reads the settings from a properties file; a missing file gives the defaults. A file that
        is not safe XML is refused with the reason and changes nothing. */
    juce::Result loadProperties (const juce::File& file);
    /** Writes the settings (never the key); an existing file that is not safe XML is not touched. */
    juce::Result saveProperties (const juce::File& file);
    FirmwareBuildOutcome build();

    /** The outcome of the last build. */
    juce::uint32 checksum = 0;
    juce::int32 payloadSize = 0;
    bool enciphered = false;
    juce::String firmwarePath;

private:
    enum class Kind { group, button, editor, toggle, label };
    struct ChildRow { Kind kind; const char* name; const char* text; int x, y, w, h; };
    static const ChildRow childRows[];

    std::optional<juce::File> choose (bool save, const juce::String& pattern);

    const juce::PropertiesFile::Options propertiesOptions;
    juce::OwnedArray<juce::Component> children;
    std::map<juce::String, juce::Component*> byText;
    juce::TextEditor *firmwareField = nullptr, *destinationField = nullptr, *keyField = nullptr,
                     *firmwareVersionField = nullptr, *productVersionField = nullptr;
    juce::ToggleButton* speckToggle = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpgradeBuilder)
};

} // namespace Lumenstation
