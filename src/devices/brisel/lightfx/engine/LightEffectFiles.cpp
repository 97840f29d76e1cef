/*
 * Saves light effects, tracks, chains and devices as JSON files and reads them back through file
 * choosers. An export builds the content with its header first, then asks for a file name, turns
 * the content into text and writes it. An import asks for a file, loads its bytes up to a size
 * limit, parses them and checks them against the format name of the wanted kind before anything is
 * built from them. A void document stands for a cancel or a failure all along the import path, so
 * callers test for void only.
 */
#include "LightEffectFiles.h"
#include "devices/brisel/BriselProtocol.h"
#include "platform/DialogLayer.h"
#include "platform/BoundedFile.h"
#include "platform/SafeText.h"
#include "platform/SaveUnderExtension.h"

#include <cctype>

namespace Lumenstation
{
namespace Brisel
{

namespace
{
    ChooserStart documents() { return ChooserStart::inFolder (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)); }
    juce::String patternOf (const LightFileKindInfo& k) { return "*" + juce::String (k.extension); }

    void exportContent (LightFileKind kind, const juce::var& content)
    {
        const auto& k = lightFileKindInfo (kind);
        const auto chosen = DialogLayer::get().chooseFileToSave (k.exportTitle, documents(), patternOf (k));
        if (! chosen)
            return;

        // What was taken before the chooser opened is written, so no page has to outlive the box.
        saveUnderExtension (*chosen, k.extension, k.exportTitle, nullptr,
                            [title = juce::String (k.exportTitle), content] (std::optional<juce::File> file)
                            {
                                // An empty file ends the export without a write and without a
                                // warning. The closure holds its own title and content, so it can
                                // run after exportContent has returned.
                                if (file && ! writeLightFile (*file, content))
                                    DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, title,
                                                                            "Could not write " + file->getFullPathName() + ".");
                            });
    }

    /** The chooser and the checked document; void after a cancel or a failure (with its warning). */
    juce::var importDocument (LightFileKind kind)
    {
        const auto& k = lightFileKindInfo (kind);
        const auto file = DialogLayer::get().chooseFileToOpen (k.importTitle, documents(), patternOf (k));
        if (! file)
            return {};

        juce::var document;
        const auto result = readLightFile (*file, kind, document);
        if (result.failed())
        {
            DialogLayer::get().showMessageBoxAsync (DialogLayer::Icon::warning, "Cannot Import " + juce::String (k.kindText),
                                                    result.getErrorMessage());
            return {};
        }
        return document;
    }
}

const LightFileKindInfo& lightFileKindInfo (LightFileKind kind)
{
    // Indexed by the enum's value, so the rows must stay in the order of LightFileKind: effect,
    // track, chain, device.
    static const LightFileKindInfo kinds[] {
        { ".briseleff", "BriselLightEffect", "Export Light Effect", "Import Light Effect", "Light Effect" },
        { ".briseltra", "BriselLightTrack", "Export Track", "Import Track", "Track" },
        { ".briselcha", "BriselLightChain", "Export Chain", "Import Chain", "Chain" },
        { ".briseldev", "BriselLightDevice", "Export Effect", "Import Effect", "Effect" },
    };
    return kinds[(size_t) kind];
}

void writeFileHeader (juce::var& object, const char* formatName)
{
    if (auto* o = object.getDynamicObject(); o != nullptr && ! object.isArray())
    {
        // A juce::var shares its object, so the properties land in the caller's content without a
        // copy.
        o->setProperty ("format", formatName);
        o->setProperty ("formatVersion", 1);
        o->setProperty ("device", "Brisel");
    }
}

juce::var lightEffectFileContent (const Project& p)
{
    auto v = writeLightEffect (p);
    writeFileHeader (v, lightFileKindInfo (LightFileKind::effect).formatName);
    return v;
}

juce::var trackFileContent (const Track& t)
{
    auto v = writeTrack (t);
    writeFileHeader (v, lightFileKindInfo (LightFileKind::track).formatName);
    return v;
}

juce::var chainFileContent (const Chain& c)
{
    // A chain is written as a bare array, which cannot carry header properties, so it is wrapped
    // in an object under "chain"; importChain unwraps it again.
    juce::var v (new juce::DynamicObject());
    writeFileHeader (v, lightFileKindInfo (LightFileKind::chain).formatName);
    v.getDynamicObject()->setProperty ("chain", writeChain (&c));
    return v;
}

juce::var deviceFileContent (const Device& d)
{
    auto v = writeDevice (d);
    writeFileHeader (v, lightFileKindInfo (LightFileKind::device).formatName);
    return v;
}

juce::String lightFileText (const juce::var& content)
{
    // The multi-line writer ends its lines with the framework's new line, CR LF. It prints doubles
    // with up to 17 significant digits whatever decimal limit it is given, so the fractions of its
    // number literals (outside strings) are rounded to 15 places afterwards. The structure is
    // ASCII, so the UTF-8 bytes can be walked one by one.
    const auto text = juce::JSON::toString (content, false, 15).toStdString();
    std::string out;
    out.reserve (text.size());
    bool inString = false, escaped = false;

    for (size_t i = 0; i < text.size();)
    {
        const char c = text[i];
        // Outside a string, a point right after a digit can only be the decimal point of a number.
        const bool fraction = ! inString && c == '.' && ! out.empty() && std::isdigit ((unsigned char) out.back());
        if (! fraction)
        {
            if (inString)
            {
                // The character after a backslash is skipped over, so an escaped quote does not
                // end the string. Without this, digits in a name such as 1.5 could be taken for a
                // number.
                if (escaped)          escaped = false;
                else if (c == '\\')  escaped = true;
                else if (c == '"')    inString = false;
            }
            else if (c == '"')
            {
                inString = true;
            }
            out += c;
            ++i;
            continue;
        }

        size_t end = i + 1;
        while (end < text.size() && std::isdigit ((unsigned char) text[end]))
            ++end;
        // Up to 15 decimals are copied as they stand, so 0.25 stays 0.25.
        if (end - i - 1 <= 15)
        {
            out.append (text, i, end - i);
        }
        else
        {
            // The whole part and its sign are already in out, so the start of the number is found
            // by walking back over them. For 0.10000000000000001 the walk stops before the 0 and
            // the whole literal is rounded as one, because rounding may carry into the whole part.
            size_t start = out.size();
            while (start > 0 && (std::isdigit ((unsigned char) out[start - 1]) || out[start - 1] == '-'))
                --start;
            const auto literal = out.substr (start) + text.substr (i, end - i);
            auto rounded = juce::String (juce::String (literal).getDoubleValue(), 15).toStdString();
            // One decimal is always left: 0.100000000000000 becomes 0.1, and 2.000000000000000
            // becomes 2.0, which still reads back as a double.
            while (rounded.back() == '0' && rounded[rounded.size() - 2] != '.')
                rounded.pop_back();
            // Replaces the whole part written earlier as well. An exponent such as e-7 is not part
            // of the literal; the loop copies it next, unchanged.
            out.replace (start, std::string::npos, rounded);
        }
        i = end;
    }
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}

bool writeLightFile (const juce::File& file, const juce::var& content)
{
    // A missing folder counts as a failed write; it is not created.
    if (! file.getParentDirectory().isDirectory())
        return false;
    // replaceWithText writes a temporary sibling and moves it into place only when all was written.
    return file.replaceWithText (lightFileText (content), false, false, nullptr);
}

juce::Result readLightFileBytes (const void* data, size_t size, LightFileKind kind, juce::var& document)
{
    // Cleared first, so the caller's document stays void on every failure.
    document = juce::var();
    juce::var parsed;
    // Empty data and text that does not parse both go on as a void value, so validateImportedFile
    // gives the result for them too.
    if (data != nullptr && size > 0)
        if (SafeText::parseJson (data, size, parsed).failed())
            parsed = juce::var();

    const auto result = validateImportedFile (parsed, lightFileKindInfo (kind).formatName);
    if (result.wasOk())
        document = parsed;
    return result;
}

juce::Result readLightFile (const juce::File& file, LightFileKind kind, juce::var& document)
{
    // A missing file reads as empty text; one that is there but refused unread says why.
    juce::MemoryBlock bytes;
    // The load fails for a missing file as well; existsAsFile tells the two cases apart, and only
    // a file that is there returns this message.
    if (auto loaded = loadBoundedFile (file, (juce::int64) SafeText::defaultMaxBytes, bytes); loaded.failed() && file.existsAsFile())
        return juce::Result::fail ("The file was refused: " + loaded.getErrorMessage() + ".");
    return readLightFileBytes (bytes.getData(), bytes.getSize(), kind, document);
}

void exportEffect (const Project& p)  { exportContent (LightFileKind::effect, lightEffectFileContent (p)); }

void exportTrack (const Track* t)
{
    if (t != nullptr)
        exportContent (LightFileKind::track, trackFileContent (*t));
}

void exportChain (const Chain* c)
{
    if (c != nullptr)
        exportContent (LightFileKind::chain, chainFileContent (*c));
}

void exportDevice (const Device* d)
{
    if (d != nullptr)
        exportContent (LightFileKind::device, deviceFileContent (*d));
}

bool importLightEffect (const std::function<Project*()>& projectAfterwards)
{
    const auto document = importDocument (LightFileKind::effect);
    // The project is asked for only once a valid document is at hand, after the chooser has
    // closed; a cancel or a refused file never calls projectAfterwards.
    auto* p = document.isVoid() ? nullptr : projectAfterwards();
    if (p == nullptr)
        return false;
    loadLightEffect (*p, document);
    return true;
}

bool importLightEffect (Project& p)
{
    return importLightEffect ([&p] { return &p; });
}

juce::var importTrack() { return importDocument (LightFileKind::track); }

juce::var importChain()
{
    const auto document = importDocument (LightFileKind::chain);
    // Void can also mean a valid file without a "chain" entry, so a caller cannot tell that from a
    // cancel.
    return document.isVoid() ? juce::var() : document.getProperty ("chain", {});
}

std::unique_ptr<Device> importDevice()
{
    const auto document = importDocument (LightFileKind::device);
    // The result is also null when readDevice does not know the type.
    return document.isVoid() ? nullptr : readDevice (document);
}

} // namespace Brisel
} // namespace Lumenstation
