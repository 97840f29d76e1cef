#include "AppSettings.h"
#include "platform/BoundedFile.h"
#include "platform/SafeText.h"

namespace Lumenstation::AppSettings
{

namespace
{
    constexpr int maxDimension = 16384;
    constexpr int maxCoordinate = 1 << 20;

    // An integer key, or the default when it is missing or outside [low, high].
    int readInt (const juce::PropertiesFile& settings, const char* key, int fallback, int low, int high)
    {
        if (! settings.containsKey (key))
            return fallback;

        const auto value = settings.getValue (key).trim();

        if (! value.containsOnly ("-0123456789") || value.length() > 9)
            return fallback;

        const auto number = value.getIntValue();
        return (number >= low && number <= high) ? number : fallback;
    }
}

juce::PropertiesFile::Options makeOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Lumenstation";
    options.filenameSuffix = ".settings";
    options.folderName = {};
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

juce::Result checkSettingsFile (const juce::File& settingsFile)
{
    juce::MemoryBlock bytes;

    if (auto loaded = loadBoundedFile (settingsFile, (juce::int64) maxFileBytes, bytes); loaded.failed())
        return loaded;

    // Checked and parsed as the framework reads a settings file; once the check passed, the text
    // is safe for its parser.
    juce::String text;

    if (auto safe = SafeText::readXmlText (bytes.getData(), bytes.getSize(), text, maxFileBytes); safe.failed())
        return safe;

    // The framework takes a file whose XML does not parse, or whose root is not its own, for an
    // empty one; such a file is damaged (cut short by a crash or a full disk, or edited by hand)
    // and would be overwritten at the next save.
    juce::XmlDocument document (text);
    const auto root = document.getDocumentElement();

    if (root == nullptr || document.getLastParseError().isNotEmpty())
        return juce::Result::fail ("its XML can't be read whole: "
                                   + (document.getLastParseError().isNotEmpty() ? document.getLastParseError()
                                                                                : juce::String ("no element")));

    if (! root->hasTagName (settingsRootTag))
        return juce::Result::fail ("its root element is <" + root->getTagName() + ">, not <" + settingsRootTag + ">");

    return juce::Result::ok();
}

juce::Result setAsideUnsafeFile (const juce::File& settingsFile)
{
    if (! settingsFile.exists())
        return juce::Result::ok();   // a first start

    const auto check = checkSettingsFile (settingsFile);

    if (check.wasOk())
        return check;

    // An earlier file set aside is kept as well: it may hold the settings the user lost first.
    const auto aside = settingsFile.getSiblingFile (settingsFile.getFileName() + ".refused").getNonexistentSibling();
    juce::String outcome;

    if (settingsFile.moveFileTo (aside))
        outcome = "it is kept as " + aside.getFullPathName() + " and the settings start empty";
    else if (settingsFile.deleteFile())
        outcome = "it could not be moved aside and was removed, so the settings start empty";   // the framework must not read it
    else
        outcome = "it could not be moved aside";

    return juce::Result::fail ("AppSettings::setAsideUnsafeFile : " + settingsFile.getFullPathName() + " is not used ("
                               + check.getErrorMessage() + "); " + outcome);
}

juce::Point<int> readMainWindowSize (const juce::PropertiesFile& settings)
{
    return { readInt (settings, appWidthKey, defaultAppWidth, 1, maxDimension),
             readInt (settings, appHeightKey, defaultAppHeight, 1, maxDimension) };
}

void storeMainWindowSize (juce::PropertiesFile& settings, int width, int height)
{
    settings.setValue (appWidthKey, width);
    settings.setValue (appHeightKey, height);
}

juce::Rectangle<int> placeMainWindow (juce::Point<int> size, juce::Rectangle<int> usableArea, juce::BorderSize<int> frame)
{
    if (usableArea.isEmpty())
        return { size.x, size.y };

    // The content gets at most the room the frame leaves in the area; the framed window is centred.
    const auto room = frame.subtractedFrom (usableArea);
    const juce::Rectangle<int> content (juce::jlimit (1, juce::jmax (1, room.getWidth()), size.x),
                                        juce::jlimit (1, juce::jmax (1, room.getHeight()), size.y));
    return frame.subtractedFrom (frame.addedTo (content).withCentre (usableArea.getCentre()));
}

MonitorPlacement readMonitorPlacement (const juce::PropertiesFile& settings)
{
    MonitorPlacement placement;
    const auto height = readInt (settings, monitorHeightKey, defaultMonitorHeight, 1, maxDimension);
    const auto width = readInt (settings, monitorWidthKey, defaultMonitorWidth, 1, maxDimension);
    const auto y = readInt (settings, monitorYKey, defaultMonitorY, -maxCoordinate, maxCoordinate);
    const auto x = readInt (settings, monitorXKey, defaultMonitorX, -maxCoordinate, maxCoordinate);
    placement.bounds = { x, y, width, height };
    placement.visible = settings.getBoolValue (showMonitorKey, false);
    return placement;
}

void storeMonitorPlacement (juce::PropertiesFile& settings, const MonitorPlacement& placement)
{
    settings.setValue (showMonitorKey, placement.visible);
    settings.setValue (monitorXKey, placement.bounds.getX());
    settings.setValue (monitorYKey, placement.bounds.getY());
    settings.setValue (monitorWidthKey, placement.bounds.getWidth());
    settings.setValue (monitorHeightKey, placement.bounds.getHeight());
}

juce::Rectangle<int> placeMonitorWindow (juce::Rectangle<int> stored, const juce::Array<juce::Rectangle<int>>& usableAreas,
                                         juce::Rectangle<int> mainArea)
{
    const auto titleBar = stored.withHeight (titleBarHeight);
    const auto grip = juce::jmin (titleBarGrip, titleBar.getWidth());

    for (const auto& area : usableAreas)
    {
        const auto onArea = area.getIntersection (titleBar);
        if (onArea.getHeight() == titleBar.getHeight() && onArea.getWidth() >= grip)
            return stored;
    }

    if (mainArea.isEmpty())
        return stored;

    const auto x = juce::jmax (mainArea.getX(), juce::jmin (stored.getX(), mainArea.getRight() - stored.getWidth()));
    const auto y = juce::jmax (mainArea.getY(), juce::jmin (stored.getY(), mainArea.getBottom() - stored.getHeight()));
    return stored.withPosition (x, y);
}

} // namespace Lumenstation::AppSettings
