#pragma once

#include <array>

namespace Lumenstation
{

/** The names of the 128 General MIDI sounds, by program number 0 to 127 ("Piano 1" first), as the
    Merrow's internal sound engine plays them. */
const std::array<const char*, 128>& instrumentNames();

} // namespace Lumenstation
