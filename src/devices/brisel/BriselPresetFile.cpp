/*
 * Turns a layout held by a BriselDataAdapter into preset text and back. On the way out, toText
 * builds one JSON object from the adapter's pads, mode buttons and function buttons, and write
 * puts that text on disk. On the way in, the file overload loads the bytes and hands them to the
 * overload for raw bytes, which parses them, checks the header and only then starts to change the
 * adapter. Numbers pass through the small read helpers, which turn missing or odd values into
 * something in range, so no record can fail the import once the header is accepted.
 */
#include "BriselPresetFile.h"
#include "BriselProtocol.h"
#include "platform/BoundedFile.h"
#include "platform/SafeText.h"

namespace Lumenstation
{

using namespace Brisel;

namespace
{
    // The cast to signed keeps the 32 bits and makes opaque colours negative: 0xFFFFFF55 is stored
    // as -171. readColour undoes it.
    juce::var colourVar (juce::uint32 argb) { return (int) (juce::int32) argb; }

    /** An integer property; a missing key reads 0, a number beyond the 64-bit range its bound. */
    juce::int64 readNumber (const juce::var& object, const char* key)
    {
        const auto v = object.getProperty (key, {});
        if (v.isDouble())
        {
            // A fraction is cut towards zero, so 2.7 reads 2. NaN is the one value unequal to
            // itself and reads 0. The bounds lie just inside the 64-bit range, because converting
            // a double outside that range to an integer is undefined.
            const double d = v;
            if (! (d == d))
                return 0;
            return (juce::int64) juce::jlimit (-9.0e18, 9.0e18, d);
        }
        // Strings, arrays, objects and null read 0 here, the same as a missing key; true reads 1.
        return v.isInt() || v.isInt64() || v.isBool() ? (juce::int64) v : 0;
    }

    // Clamps while the number still has 64 bits. Narrowing first would let 4294967297 wrap to 1
    // instead of stopping at the upper bound.
    int readClamped (const juce::var& object, const char* key, int low, int high)
    {
        return (int) juce::jlimit ((juce::int64) low, (juce::int64) high, readNumber (object, key));
    }

    // Keeps the low 32 bits, so the signed form -171 and the unsigned form 4294967125 both give
    // 0xFFFFFF55. A missing colour gives 0, which has zero alpha.
    juce::uint32 readColour (const juce::var& object, const char* key)
    {
        return (juce::uint32) readNumber (object, key);
    }

    /** Calls f (index, element) for each object element below both the array's size and limit. */
    template <typename F>
    void forEachObject (const juce::var& document, const char* key, int limit, F f)
    {
        // A missing key, or one that holds no array, makes no calls. A skipped element still uses
        // up its index, so the records after it land on their own pads or buttons and do not move
        // up.
        if (const auto* array = document.getProperty (key, {}).getArray())
            for (int i = 0; i < juce::jmin (array->size(), limit); ++i)
                if (array->getReference (i).getDynamicObject() != nullptr && ! array->getReference (i).isArray())
                    f (i, array->getReference (i));
    }
}

juce::String BriselPresetFile::toText (const BriselDataAdapter& adapter)
{
    juce::DynamicObject::Ptr root (new juce::DynamicObject());
    root->setProperty ("format", formatName);
    root->setProperty ("formatVersion", 1);
    root->setProperty ("device", "Brisel");

    juce::Array<juce::var> pads, modes, funcs;
    for (int i = 0; i < BriselDataAdapter::numPads; ++i)
    {
        const auto& p = adapter.getPad (i);
        juce::DynamicObject::Ptr o (new juce::DynamicObject());
        // Flags are written as 1 or 0 rather than as JSON booleans, to keep every value in the
        // file an integer.
        o->setProperty ("enabled", p.enabled ? 1 : 0);
        o->setProperty ("colour", colourVar (p.colour));
        o->setProperty ("onColour", colourVar (p.onColour));
        o->setProperty ("type", p.type);
        o->setProperty ("note", (int) p.note);
        o->setProperty ("octaves", (int) p.octaves);
        o->setProperty ("mode", (int) p.mode);
        o->setProperty ("channel", (int) p.channel);
        o->setProperty ("param1", (int) p.param1);
        o->setProperty ("param2", (int) p.param2);
        // The var made here shares ownership of the object, which therefore outlives the local
        // pointer at the end of the loop body.
        pads.add (o.get());
    }

    for (int i = 0; i < BriselDataAdapter::numModeButtons; ++i)
    {
        const auto& b = adapter.getModeButton (i);
        juce::DynamicObject::Ptr o (new juce::DynamicObject());
        o->setProperty ("enabled", b.enabled ? 1 : 0);
        o->setProperty ("colour", colourVar (b.colour));
        o->setProperty ("function", b.function);
        o->setProperty ("group", b.group);
        modes.add (o.get());
    }

    for (int i = 0; i < BriselDataAdapter::numFunctionButtons; ++i)
    {
        const auto& b = adapter.getFunctionButton (i);
        juce::DynamicObject::Ptr o (new juce::DynamicObject());
        o->setProperty ("enabled", b.enabled ? 1 : 0);
        o->setProperty ("colour", colourVar (b.colour));
        funcs.add (o.get());
    }

    root->setProperty ("pads", pads);
    root->setProperty ("modes", modes);
    root->setProperty ("funcs", funcs);

    // The multi-line writer ends its lines with the framework's new line, CR LF.
    return juce::JSON::toString (juce::var (root.get()), false, 15);
}

// Returns false without writing when the target folder does not exist. The text goes out as UTF-8
// without header bytes, and the null last argument leaves the line ends as toText made them.
bool BriselPresetFile::write (const BriselDataAdapter& adapter, const juce::File& file)
{
    if (! file.getParentDirectory().isDirectory())
        return false;

    // replaceWithText writes a temporary sibling and moves it into place.
    return file.replaceWithText (toText (adapter), false, false, nullptr);
}

juce::Result BriselPresetFile::read (BriselDataAdapter& adapter, const juce::File& file)
{
    // A missing file reads as empty text; one that is there but refused unread says why.
    juce::MemoryBlock bytes;
    // The existence test separates two failures: a file that is present reports the loader's own
    // reason, while a missing one goes on with no bytes and is reported as invalid JSON by the
    // overload below.
    if (auto loaded = loadBoundedFile (file, (juce::int64) SafeText::defaultMaxBytes, bytes); loaded.failed() && file.existsAsFile())
        return juce::Result::fail ("The file was refused: " + loaded.getErrorMessage() + ".");
    return read (adapter, bytes.getData(), bytes.getSize());
}

juce::Result BriselPresetFile::read (BriselDataAdapter& adapter, const void* data, size_t size)
{
    juce::var document;
    if (size == 0 || data == nullptr || ! SafeText::parseJson (data, size, document).wasOk())
        return juce::Result::fail ("It is not a valid JSON file.");

    // Both refusals, bad JSON and a bad header, must stay ahead of the first write to the adapter;
    // otherwise a refused file could leave a half-changed layout.
    auto header = validateImportedFile (document, formatName);
    if (header.failed())
        return header;

    // A record that is present replaces every field set below, so a key missing from it becomes 0
    // (or the lower bound) and does not keep the pad's old value.
    forEachObject (document, "pads", BriselDataAdapter::numPads, [&] (int i, const juce::var& o)
    {
        auto& p = adapter.getPad (i);
        p.type = readClamped (o, "type", 0, 11);
        p.enabled = readClamped (o, "enabled", 0, 1) != 0;
        p.colour = readColour (o, "colour");
        p.onColour = readColour (o, "onColour");
        p.note = (juce::uint8) readClamped (o, "note", 0, 127);
        p.octaves = (juce::uint8) readClamped (o, "octaves", 0, 9);
        p.mode = (juce::uint8) readClamped (o, "mode", 0, 127);
        p.channel = (juce::uint8) readClamped (o, "channel", 0, 16);
        const int key = readClamped (o, "param1", 0, 255);
        // Depends on p.type, which must therefore be read first. With type keyStroke, 0xE1 stays
        // 225; with another type it becomes 127. A key of 200 becomes 127 for both, since it lies
        // outside 0xE0-0xE7.
        p.param1 = (juce::uint8) (p.type == keyStroke && key >= 0xe0 && key <= 0xe7 ? key : juce::jmin (key, 127));
        p.param2 = (juce::uint8) readClamped (o, "param2", 0, 127);
    });

    forEachObject (document, "modes", BriselDataAdapter::numModeButtons, [&] (int i, const juce::var& o)
    {
        auto& b = adapter.getModeButton (i);
        b.enabled = readClamped (o, "enabled", 0, 1) != 0;
        b.colour = readColour (o, "colour");
        b.function = readClamped (o, "function", 0, 1);
        b.group = readClamped (o, "group", 0, 7);
    });

    forEachObject (document, "funcs", BriselDataAdapter::numFunctionButtons, [&] (int i, const juce::var& o)
    {
        auto& b = adapter.getFunctionButton (i);
        b.enabled = readClamped (o, "enabled", 0, 1) != 0;
        b.colour = readColour (o, "colour");
    });

    // Reached even when all three arrays are missing; the layout is then unchanged and the result
    // is still ok.
    return juce::Result::ok();
}

} // namespace Lumenstation
