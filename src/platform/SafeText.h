#pragma once

#include <juce_core/juce_core.h>

namespace Lumenstation::SafeText
{

/** The framework's XML and JSON readers trust their input: invalid UTF-8 makes them read past
    the end of the text, entity declarations in a DOCTYPE make the XML reader spin or read out of
    bounds, long number literals overflow the JSON reader's integers, and deep nesting exhausts
    the stack. Every XML or JSON text from a file or the network passes one of these checks
    before the framework parses it. */

inline constexpr size_t defaultMaxBytes = 1 << 20;
inline constexpr int maxNesting = 64;
/** Longest number literal, digits of an integer part and of an exponent that the JSON reader gets. */
inline constexpr int maxNumberLength = 64, maxIntegerDigits = 18, maxExponentDigits = 3;

/** At most maxBytes of valid UTF-8 without NUL bytes, no DOCTYPE, entity or other "<!"
    declarations (comments and CDATA sections are fine), no processing instruction but the
    declaration at the very start, elements nested at most maxNesting deep. The text is taken as
    the framework's XML reader takes it from a file: one UTF-8 byte-order mark at the very start
    (as editors on some systems write it) is skipped; a second one, or one after anything else, is
    part of the text. */
juce::Result checkXml (const void* data, size_t size, size_t maxBytes = defaultMaxBytes);

/** checkXml, then the text for the framework's XML parser, without the leading byte-order mark
    that checkXml skips (the parser, handed a string, would take the mark for a character before
    the first element and find none). A refused text leaves text empty. */
juce::Result readXmlText (const void* data, size_t size, juce::String& text, size_t maxBytes = defaultMaxBytes);

/** readXmlText, then the framework's XML parser: the document element, or null where the text is
    refused or holds none. */
std::unique_ptr<juce::XmlElement> parseXml (const void* data, size_t size, size_t maxBytes = defaultMaxBytes);

/** At most maxBytes of valid UTF-8 without NUL bytes, arrays and objects nested at most
    maxNesting deep, and every number literal one the reader handles: a '-' directly followed by
    a digit, at most maxIntegerDigits digits before the point, at most maxExponentDigits
    exponent digits and maxNumberLength characters in all. */
juce::Result checkJson (const void* data, size_t size, size_t maxBytes = defaultMaxBytes);

/** checkJson, then the framework's parser; a refused text leaves result void. */
juce::Result parseJson (const void* data, size_t size, juce::var& result, size_t maxBytes = defaultMaxBytes);
juce::Result parseJson (const juce::MemoryBlock& bytes, juce::var& result, size_t maxBytes = defaultMaxBytes);

/** loadBoundedFile, then checkXml, for a file that the framework will read as XML itself. */
juce::Result checkXmlFile (const juce::File& file, size_t maxBytes = defaultMaxBytes);

} // namespace Lumenstation::SafeText
