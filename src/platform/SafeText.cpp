/*
 * Vets XML and JSON bytes in plain forward scans before the framework's parsers get them. Each
 * check first bounds the size and verifies the encoding through checkCommon, and only then walks
 * the structure, so the later scans can look for ASCII marks byte by byte without mistaking part
 * of a longer character for one. The parse functions run their check first and convert the bytes
 * to a string only when it passed. Helpers that take the position by reference move it on, and the
 * caller continues from there.
 */
#include "SafeText.h"
#include "BoundedFile.h"

namespace Lumenstation::SafeText
{

namespace
{
    using Bytes = const unsigned char*;

    // The end is tested before each read, so a text that stops halfway through the pattern gives
    // false instead of being read past its end.
    bool startsWithText (Bytes p, Bytes end, const char* text, bool ignoreCase = false)
    {
        for (; *text != 0; ++p, ++text)
        {
            if (p >= end)
                return false;

            const auto c = ignoreCase ? juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) *p) : (juce::juce_wchar) *p;

            if (c != (juce::juce_wchar) (unsigned char) *text)
                return false;
        }

        return true;
    }

    /** Well-formed UTF-8 (no over-long forms, surrogates or values past U+10FFFF) without NUL. */
    juce::Result checkEncoding (Bytes p, Bytes end)
    {
        while (p < end)
        {
            const auto lead = *p++;

            if (lead == 0)
                return juce::Result::fail ("the text holds a NUL byte");

            if (lead < 0x80)
                continue;

            int extra = 0;
            unsigned low = 0x80, high = 0xbf;   // allowed range of the first continuation byte

            // The lead byte sets the range of the second byte: after 0xe0 anything below 0xa0
            // would be over-long, after 0xed anything above 0x9f a surrogate, and 0xf4 with 0x8f
            // is the last that stays within U+10FFFF. Leads from 0x80 to 0xc1 and above 0xf4 match
            // no branch and are refused.
            if (lead >= 0xc2 && lead <= 0xdf)       extra = 1;
            else if (lead == 0xe0)                  { extra = 2; low = 0xa0; }
            else if (lead == 0xed)                  { extra = 2; high = 0x9f; }
            else if (lead >= 0xe1 && lead <= 0xef)  extra = 2;
            else if (lead == 0xf0)                  { extra = 3; low = 0x90; }
            else if (lead == 0xf4)                  { extra = 3; high = 0x8f; }
            else if (lead >= 0xf1 && lead <= 0xf3)  extra = 3;
            else
                return juce::Result::fail ("the text is not valid UTF-8");

            // The length test has to come first, as it keeps the reads of *p here and of p[i]
            // below inside the text. With lead 0xe2 and one byte left, 1 < 2 refuses the text.
            if (end - p < extra || *p < low || *p > high)
                return juce::Result::fail ("the text is not valid UTF-8");

            for (int i = 1; i < extra; ++i)
                if ((p[i] & 0xc0) != 0x80)
                    return juce::Result::fail ("the text is not valid UTF-8");

            p += extra;
        }

        return juce::Result::ok();
    }

    juce::Result checkCommon (const void* data, size_t size, size_t maxBytes)
    {
        if (size > maxBytes)
            return juce::Result::fail ("the text is larger than " + juce::String ((juce::int64) maxBytes) + " bytes");

        // Empty text passes without data being used, so it may be null when size is 0.
        if (size == 0)
            return juce::Result::ok();

        return checkEncoding (static_cast<Bytes> (data), static_cast<Bytes> (data) + size);
    }

    bool isDigit (Bytes p, Bytes end) { return p < end && *p >= '0' && *p <= '9'; }

    // Leaves p at the first byte that is no digit, or at end; returns 0 and leaves p alone when
    // there is none.
    int countDigits (Bytes& p, Bytes end)
    {
        int n = 0;

        for (; isDigit (p, end); ++p)
            ++n;

        return n;
    }

    /** Checks the number literal at p (a '-' or a digit) and moves p past it. */
    juce::Result checkNumber (Bytes& p, Bytes end)
    {
        // Kept to measure the whole literal at the end: "-12.5e+3" passes with two integer digits,
        // one exponent digit and a length of 8.
        const auto start = p;

        if (*p == '-' && ! isDigit (++p, end))
            return juce::Result::fail ("a '-' is not followed by a digit");

        // Any 18-digit integer fits a signed 64-bit value; some 19-digit ones don't.
        if (countDigits (p, end) > maxIntegerDigits)
            return juce::Result::fail ("a number has more than " + juce::String (maxIntegerDigits) + " digits before its point");

        // Digits after the point have no limit of their own; the total length below bounds them.
        if (p < end && *p == '.')
            countDigits (++p, end);

        if (p < end && (*p == 'e' || *p == 'E'))
        {
            if (++p < end && (*p == '+' || *p == '-'))
                ++p;

            if (countDigits (p, end) > maxExponentDigits)
                return juce::Result::fail ("a number's exponent is too long");
        }

        if (p - start > maxNumberLength)
            return juce::Result::fail ("a number literal is too long");

        return juce::Result::ok();
    }

    /** Moves p past the '>' that closes a start tag, outside quoted attribute values; tells
        whether the tag closed itself ("/>"). */
    bool skipStartTag (Bytes& p, Bytes end)
    {
        // previous is the byte before p, which tells "/>" from ">" at the closing bracket. In <a
        // b="x>y"/> the first '>' is inside quotes and passed over; the second follows '/', so the
        // result is true.
        unsigned char quote = 0, previous = 0;

        for (; p < end; previous = *p++)
        {
            if (quote != 0)
            {
                if (*p == quote)
                    quote = 0;
            }
            else if (*p == '"' || *p == '\'')
            {
                quote = *p;
            }
            else if (*p == '>')
            {
                ++p;
                return previous == '/';
            }
        }

        // The text ended inside the tag. Reporting it as closed adds no depth, and with p at end
        // the caller's loop stops.
        return true;
    }

    // Returns end when the terminator is missing, so an unclosed comment or section ends the
    // caller's scan.
    Bytes skipPast (Bytes p, Bytes end, const char* terminator)
    {
        for (; p < end; ++p)
            if (startsWithText (p, end, terminator))
                return p + strlen (terminator);

        return end;
    }

    /** Where the framework's XML reader starts on bytes it reads from a file or a stream: past
        one UTF-8 byte-order mark at the very start (one only; a second mark, or one after
        anything else, is a character of the text). */
    Bytes xmlTextStart (Bytes start, Bytes end)
    {
        return end - start >= 3 && juce::CharPointer_UTF8::isByteOrderMark (start) ? start + 3 : start;
    }
}

juce::Result checkXml (const void* data, size_t size, size_t maxBytes)
{
    if (auto r = checkCommon (data, size, maxBytes); r.failed())
        return r;

    const auto end = static_cast<Bytes> (data) + size;
    const auto start = xmlTextStart (static_cast<Bytes> (data), end);

    // Declarations and processing instructions are looked for everywhere, whatever surrounds
    // them: the framework's reader may see a tag, a quote or a comment differently from us.
    for (auto p = start; p < end; ++p)
    {
        // Two bytes must remain, because p[1] is read below.
        if (*p != '<' || end - p < 2)
            continue;

        // This holds inside comments and CDATA sections too: <!-- <!DOCTYPE --> is refused.
        if (p[1] == '!' && ! startsWithText (p + 2, end, "--") && ! startsWithText (p + 2, end, "[CDATA["))
            return juce::Result::fail ("the text holds a DOCTYPE or entity declaration");

        // Only the declaration at the very start: within content the framework's reader steps
        // back over a processing instruction and loops forever.
        if (p[1] == '?' && p != start)
            return juce::Result::fail ("the text holds a processing instruction after its start");
    }

    // The second pass only counts open elements; it doesn't match the names of start and end tags.
    int depth = 0;

    for (auto p = start; p < end;)
    {
        // Moves past the '<', so the branches below look at the byte after it, which may already
        // be end.
        if (*p++ != '<')
            continue;

        if (startsWithText (p, end, "!--"))
            p = skipPast (p + 3, end, "-->");
        else if (startsWithText (p, end, "![CDATA["))
            p = skipPast (p + 8, end, "]]>");
        else if (p < end && *p == '?')
            p = skipPast (p, end, "?>");
        else if (p < end && *p == '/')
        {
            p = skipPast (p, end, ">");
            // Kept at 0 or above, so surplus end tags can't offset the nesting of elements that
            // come later.
            depth = juce::jmax (0, depth - 1);
        }
        else if (! skipStartTag (p, end) && ++depth > maxNesting)
            return juce::Result::fail ("the elements are nested more than " + juce::String (maxNesting) + " deep");
    }

    return juce::Result::ok();
}

// One pass that tells strings, numbers and single bytes apart and leaves the grammar to the
// parser. Strings are stepped over whole, so their brackets and digits don't count: ["[[", 1]
// reaches depth 1.
juce::Result checkJson (const void* data, size_t size, size_t maxBytes)
{
    if (auto r = checkCommon (data, size, maxBytes); r.failed())
        return r;

    const auto end = static_cast<Bytes> (data) + size;
    int depth = 0;

    for (auto p = static_cast<Bytes> (data); p < end;)
    {
        const auto c = *p;

        if (c == '"' || c == '\'')
        {
            // a string, in either of the quotes that the reader takes; a backslash escapes one byte
            for (++p; p < end && *p != c; ++p)
                if (*p == '\\' && end - p > 1)
                    ++p;

            // Past the closing quote; in an unclosed string p is already at end.
            if (p < end)
                ++p;
        }
        else if (c == '-' || (c >= '0' && c <= '9'))
        {
            if (auto r = checkNumber (p, end); r.failed())
                return r;
        }
        else
        {
            // The 64th open bracket passes and the 65th is refused.
            if ((c == '{' || c == '[') && ++depth > maxNesting)
                return juce::Result::fail ("arrays and objects are nested more than " + juce::String (maxNesting) + " deep");

            if (c == '}' || c == ']')
                depth = juce::jmax (0, depth - 1);

            ++p;
        }
    }

    return juce::Result::ok();
}

juce::Result parseJson (const void* data, size_t size, juce::var& result, size_t maxBytes)
{
    // Cleared before the check, so a refusal can't leave an earlier value behind.
    result = juce::var();

    if (auto r = checkJson (data, size, maxBytes); r.failed())
        return r;

    return juce::JSON::parse (juce::String::fromUTF8 (static_cast<const char*> (data), (int) size), result);
}

juce::Result parseJson (const juce::MemoryBlock& bytes, juce::var& result, size_t maxBytes)
{
    return parseJson (bytes.getData(), bytes.getSize(), result, maxBytes);
}

juce::Result readXmlText (const void* data, size_t size, juce::String& text, size_t maxBytes)
{
    text.clear();

    if (auto r = checkXml (data, size, maxBytes); r.failed())
        return r;

    const auto end = static_cast<Bytes> (data) + size;
    // The same start that checkXml used, so the string holds exactly the text that was checked.
    const auto start = xmlTextStart (static_cast<Bytes> (data), end);
    text = juce::String::fromUTF8 (reinterpret_cast<const char*> (start), (int) (end - start));
    return juce::Result::ok();
}

std::unique_ptr<juce::XmlElement> parseXml (const void* data, size_t size, size_t maxBytes)
{
    juce::String text;
    return readXmlText (data, size, text, maxBytes).wasOk() ? juce::parseXML (text) : nullptr;
}

juce::Result checkXmlFile (const juce::File& file, size_t maxBytes)
{
    juce::MemoryBlock contents;
    // The limit applies to the load as well as the check; a failed load is returned with its own
    // message.
    auto r = loadBoundedFile (file, (juce::int64) maxBytes, contents);
    return r.wasOk() ? checkXml (contents.getData(), contents.getSize(), maxBytes) : r;
}

} // namespace Lumenstation::SafeText
