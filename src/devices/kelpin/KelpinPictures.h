#pragma once

namespace Lumenstation
{

/** The Kelpin's pictures: kind 0 the small device-list logo (6,687 bytes of PNG data), kind 2
    the large side-panel view of the keyboard (43,567 bytes), drawn once and kept for the rest of
    the run. */
struct KelpinPictures
{
    static constexpr int logoBytes = 6687;
    static constexpr int keysBytes = 43567;

    /** The PNG bytes of a kind and their count in size; null and 0 for any other kind.
        Message thread only. */
    static const char* get (int kind, int& size);
};

} // namespace Lumenstation
