/*
 * Checks the tests that a JSON or XML text must pass before the JUCE parsers get it. The tables
 * pair a text with whether it is let through; being let through doesn't mean that the text is well
 * formed, just that the parser may be given it. Rows that lie right at a limit stand beside rows
 * one step past it, so a moved limit shows up. The size bound and the result of a refused parse
 * are checked after the tables.
 */
#include <gtest/gtest.h>

#include "platform/SafeText.h"

using namespace Lumenstation;

namespace
{
    // Passes the length along, so a zero byte inside the text is checked too and doesn't end it.
    juce::Result checkJson (const std::string& text) { return SafeText::checkJson (text.data(), text.size()); }
    juce::Result checkXml (const std::string& text)  { return SafeText::checkXml (text.data(), text.size()); }

    // Writes the openings, then the closings: "[" and "]" at depth 2 give "[[]]". With an empty
    // closing and "<e/>" it gives siblings instead, so 1000 of them are not nested.
    std::string nested (const char* open, const char* close, int depth)
    {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    }
}

TEST (SafeText, JsonNumberLiteralsAndNesting)
{
    struct Case { std::string text; bool accepted; };
    // The limit is on the number of digits, not on the value: 18 digits pass, while
    // 1234567890123456789 with 19 is refused although an int64 could hold it. Digits inside
    // strings don't count, whether in single or double quotes or after an escaped quote.
    const Case cases[] = {
        { R"({"a": 1, "b": -2.5e-3, "c": [0, 123456789012345678], "d": "1234567890123456789012345"})", true },
        { R"({"n": 1E+308, "m": 0.0000000000000000000001, "s": '99999999999999999999'})", true },
        { R"({"esc": "a\"99999999999999999999"})", true },
        { nested ("[", "]", SafeText::maxNesting), true },
        { "<html>not json at all</html>", true },   // the parser itself refuses it
        { "", true },
        { R"({"d":44444444444444444444)", false },   // more digits than an int64 holds
        { "[1234567890123456789]", false },
        { "[-9999999999999999999]", false },
        { "[12345678901234567890.5]", false },        // the integer part is read first
        { R"({"f":0e2688888888)", false },            // an exponent that overflows the reader's int
        { "[1." + std::string (80, '1') + "]", false },
        { "[-]", false },                             // the reader would step past the end
        { "[- 1]", false },
        { "-", false },
        { nested ("{\"a\":", "}", SafeText::maxNesting + 1), false },
        { nested ("[", "]", 100000), false },
        { std::string ("[1,\0 2]", 7), false },
        { "[\"\xf2\"]", false },                       // a UTF-8 sequence cut short
        { "[\"\xc0\xaf\"]", false },                   // over-long form
    };

    // The text is cut for the failure message, as the deepest row is 200000 characters long.
    for (const auto& c : cases)
        EXPECT_EQ (checkJson (c.text).wasOk(), c.accepted) << c.text.substr (0, 80);

    juce::var parsed;
    EXPECT_TRUE (SafeText::parseJson ("[1, 2]", 6, parsed).wasOk());
    EXPECT_EQ (parsed.size(), 2);
    // The variable still holds the array from the call before, so finding it void shows that a
    // refusal clears it.
    EXPECT_TRUE (SafeText::parseJson ("[1e9999]", 8, parsed).failed());
    EXPECT_TRUE (parsed.isVoid()) << "a refused text gives nothing";
    // The third argument is the bound in bytes: 6 bytes against 5.
    EXPECT_TRUE (SafeText::checkJson ("[1, 2]", 6, 5).failed()) << "over the size bound";
}

TEST (SafeText, XmlDeclarationsEncodingAndNesting)
{
    struct Case { std::string text; bool accepted; };
    // An XML declaration is accepted at the very start and refused further on. A DOCTYPE is
    // refused in either case of letters, and even inside a quoted attribute value, while a plain
    // '>' in such a value passes.
    const Case cases[] = {
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"AppWidth\" val=\"1000\"/>\n</PROPERTIES>\n", true },
        { "<a><!-- a comment --><![CDATA[x < y]]><b c=\"x>y\"/>&amp;&#x41;</a>", true },
        { "<a>\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9</a>", true },
        { nested ("<e>", "</e>", SafeText::maxNesting), true },
        { nested ("<e/>", "", 1000), true },
        { "<!DOCTYPE x [<!ENTITY a \"\xd1\xd1\">]><PROPERTIES>&a;", false },
        { "<!doctype x><a/>", false },
        { "<a><!ENTITY b \"c\"></a>", false },
        { "<S>\xf2", false },
        { "<PROPERTIES>VA<?xml version=\"1.0\"?>*<PROPERTIES>", false },   // made the reader loop forever
        { "<a> <?pi x?>text</a>", false },
        { "<a><b n=p\"x<?y\"/>z</a>", false },                     // the reader doesn't see these quotes
        { "<a><b n=\"<!DOCTYPE x>\"/></a>", false },
        { "<a>\xe2\xe2\xe2</a>", false },
        { "<a>\xed\xa0\x80</a>", false },              // a surrogate
        { std::string ("<a>\0</a>", 8), false },
        { nested ("<e>", "</e>", SafeText::maxNesting + 1), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (checkXml (c.text).wasOk(), c.accepted) << c.text.substr (0, 80);

    EXPECT_TRUE (SafeText::checkXml ("<A/>", 4, 3).failed()) << "over the size bound";
}
