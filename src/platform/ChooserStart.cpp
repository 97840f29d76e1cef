/*
 * Climbs from the given place until a folder exists, else uses the home folder.
 */
#include "ChooserStart.h"

namespace Lumenstation
{

juce::File ChooserStart::folderToShow() const
{
    if (place != juce::File())
        for (auto folder = startsAtFile ? place.getParentDirectory() : place;; folder = folder.getParentDirectory())
        {
            if (folder.isDirectory())
                return folder;
            // A root is its own parent, so without this the climb could go on forever.
            if (folder.isRoot())
                break;
        }
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

} // namespace Lumenstation
