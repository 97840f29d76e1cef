/*
 * Walks serialised bytes from front to back and stops at the first count, size or string that
 * doesn't fit, passing a phrase that says why up through the callers; an empty string means no
 * error. checkTree reads a type name, the properties and the children, calling itself for each
 * child, and the reading methods move one shared position forward. Values go through checkValue,
 * which takes its own limit so that an array's elements can't reach past the array.
 */
#include "TreeDataCheck.h"

namespace Lumenstation
{

namespace
{
    /** Walks the framework's binary value-tree form without building anything. */
    class TreeDataChecker
    {
    public:
        TreeDataChecker (const void* d, size_t n, int depthLimit) : data (static_cast<const juce::uint8*> (d)), end (n), maxDepth (depthLimit) {}

        // The root has depth 0, so maxDepth levels are accepted below it. The limit bounds the
        // recursion, and with it the stack that hostile nesting could use up.
        juce::String checkTree (int depth)
        {
            if (depth > maxDepth)
                return "it is nested too deeply";

            size_t typeLength = 0;
            if (auto e = checkString (typeLength); e.isNotEmpty())
                return e;
            // An empty type name is how the framework writes an invalid tree; it is refused for
            // children as well as for the root.
            if (typeLength == 0)
                return "it is not a value tree";

            int numProperties = 0;
            // Two bytes is a lower bound for a property: the terminator of its name and the size
            // byte of its value.
            if (auto e = checkCount (numProperties, 2); e.isNotEmpty())
                return e;

            for (int i = 0; i < numProperties; ++i)
            {
                size_t nameLength = 0;
                if (auto e = checkString (nameLength); e.isNotEmpty())
                    return e;
                if (nameLength == 0)
                    return "a setting has no name";
                if (auto e = checkValue (pos, end, depth); e.isNotEmpty())
                    return e;
            }

            int numChildren = 0;
            // The smallest child takes four bytes: a one-letter type name, its terminator and two
            // zero counts of one byte each.
            if (auto e = checkCount (numChildren, 4); e.isNotEmpty())
                return e;

            for (int i = 0; i < numChildren; ++i)
                if (auto e = checkTree (depth + 1); e.isNotEmpty())
                    return e;

            return {};
        }

    private:
        static constexpr const char* truncated = "it is truncated";

        /** A zero-terminated string; length without the terminator. */
        juce::String checkString (size_t& length)
        {
            for (size_t i = pos; i < end; ++i)
            {
                if (data[i] == 0)
                {
                    // With "ab" starting at 10, the zero is at 12, so length becomes 2 and pos 13.
                    length = i - pos;
                    pos = i + 1;
                    return {};
                }
            }
            return truncated;
        }

        /** The framework's compact integer: a size byte (bit 7 the sign), then
            up to four little-endian bytes. */
        juce::String readCompressedInt (size_t& at, size_t limit, juce::int64& value)
        {
            if (at >= limit)
                return truncated;

            const auto sizeByte = data[at++];
            const int numBytes = sizeByte & 0x7f;

            if (numBytes > 4)
                return "it holds a damaged number";
            // Subtracting from limit can't wrap, since at is not past limit here.
            if (limit - at < (size_t) numBytes)
                return truncated;

            juce::uint32 n = 0;
            for (int i = 0; i < numBytes; ++i)
                n |= (juce::uint32) data[at++] << (8 * i);

            // The bytes 02 2C 01 give 300 and 82 2C 01 give -300; a lone 00 gives 0. Widening to
            // 64 bits before the negation keeps the lowest 32-bit value from overflowing.
            value = (sizeByte & 0x80) != 0 ? -(juce::int64) (juce::int32) n : (juce::int64) (juce::int32) n;
            return {};
        }

        /** A count of items that each take at least minItemSize bytes. */
        juce::String checkCount (int& count, size_t minItemSize)
        {
            juce::int64 value = 0;
            if (auto e = readCompressedInt (pos, end, value); e.isNotEmpty())
                return e;
            // Dividing the space left avoids an overflowing product: with 10 bytes left and a
            // minimum of 4, a count of 3 is refused before the caller loops over it.
            if (value < 0 || (juce::uint64) value > (end - pos) / minItemSize)
                return value < 0 ? "it holds a negative count" : truncated;

            count = (int) value;
            return {};
        }

        /** A value: its byte count, then that many bytes (a type marker and the
            payload). Fixed-size types must have exactly their size, because the
            framework's reader takes it without looking at the count. */
        juce::String checkValue (size_t& at, size_t limit, int depth)
        {
            juce::int64 numBytes = 0;
            if (auto e = readCompressedInt (at, limit, numBytes); e.isNotEmpty())
                return e;
            if (numBytes < 0)
                return "it holds a negative size";
            if ((juce::uint64) numBytes > limit - at)
                return truncated;
            // An empty value has no marker, so it must leave before the marker is read.
            if (numBytes == 0)
                return {};

            const size_t valueEnd = at + (size_t) numBytes;
            const auto marker = data[at++];
            // The count includes the marker: an int has a count of 5 and a payload of 4.
            const auto payload = (size_t) numBytes - 1;

            const auto expectSize = [&] (size_t required) -> juce::String
            {
                at = valueEnd;
                return payload == required ? juce::String() : juce::String ("it holds a damaged value");
            };

            switch (marker)
            {
                case 1: return expectSize (4);          // int
                case 2: case 3: return expectSize (0);  // true, false
                case 4: return expectSize (8);          // double
                case 6: return expectSize (8);          // int64
                case 7:                                 // array
                {
                    // An array counts as a level of nesting, because arrays within arrays recurse
                    // through this method.
                    if (depth + 1 > maxDepth)
                        return "it is nested too deeply";

                    juce::int64 numElements = 0;
                    if (auto e = readCompressedInt (at, valueEnd, numElements); e.isNotEmpty())
                        return e;
                    // Each element takes at least its size byte, so there can't be more elements
                    // than bytes left.
                    if (numElements < 0 || (juce::uint64) numElements > valueEnd - at)
                        return "it holds a damaged value";

                    for (juce::int64 i = 0; i < numElements; ++i)
                        if (auto e = checkValue (at, valueEnd, depth + 1); e.isNotEmpty())
                            return e;

                    // The elements must fill the array exactly; bytes left over mean that its size
                    // and its contents disagree.
                    return at == valueEnd ? juce::String() : juce::String ("it holds a damaged value");
                }
                default:                                // text, binary and unknown kinds: skipped by count
                    at = valueEnd;
                    return {};
            }
        }

        const juce::uint8* data;
        const size_t end;
        const int maxDepth;
        // Never passes end, which the subtractions from end rely on.
        size_t pos = 0;
    };
}

juce::Result checkValueTreeData (const void* data, size_t size, int maxDepth)
{
    // Tested first, as zero bytes would otherwise be reported as truncated.
    if (data == nullptr || size == 0)
        return juce::Result::fail ("it is empty");

    TreeDataChecker checker (data, size, maxDepth);
    const auto error = checker.checkTree (0);
    return error.isEmpty() ? juce::Result::ok() : juce::Result::fail (error);
}

} // namespace Lumenstation
