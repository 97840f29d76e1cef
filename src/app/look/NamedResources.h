#pragma once

namespace Lumenstation::Resources
{

/** The program's named resource set: logos, the knob picture, four faces, a
    plug-in panel picture and a demo sound, in a fixed order. */
constexpr int namedResourceListSize = 13;

/** Resource names, and in the same order the source file names they were made from. */
extern const char* const namedResourceList[namedResourceListSize];
extern const char* const resourceFileNames[namedResourceListSize];

/** The bytes of a resource and their count, found by the hash of its name
    (signed bytes, hash * 31 + byte, 32-bit wrapping). A null or empty name, or
    an unknown hash, gives null and a count of 0. */
const char* getNamedResource (const char* resourceName, int& byteCount);

/** The source file name of a resource, by exact comparison with the resource
    names; null when no name matches. */
const char* getNamedResourceFileName (const char* resourceName);

/** The hash getNamedResource looks names up by. */
unsigned int hashResourceName (const char* resourceName);

} // namespace Lumenstation::Resources
