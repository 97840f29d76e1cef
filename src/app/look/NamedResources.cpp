/*
 * Looks embedded files up by name in three arrays matched by position: the names, the source file
 * names, and the data pointers with their sizes. A request for bytes hashes the given name and
 * scans the name list for the same hash, while a request for a file name scans the same list with
 * an exact comparison. The index found in the names is then used in one of the other two arrays.
 * An entry moved in one array must therefore move in all three, or a name would deliver another
 * resource's content.
 */
#include "NamedResources.h"
#include <BinaryData.h>
#include <cstring>

namespace Lumenstation::Resources
{

namespace
{
    struct Entry
    {
        // A reference to the pointer variable, not a copy of it, so building this table does not
        // depend on that variable having been initialised first; the pointer is read at lookup.
        const char* const& data;
        int size;
    };

    // Same order as namedResourceList. The faces are free faces standing in for
    // the ones the names were given for; pictures and sound are our own.
    const Entry entries[namedResourceListSize] =
    {
        { BinaryData::maker_logo_png,        BinaryData::maker_logo_pngSize },
        { BinaryData::logo_one_16_png,       BinaryData::logo_one_16_pngSize },
        { BinaryData::logo_one_64_png,       BinaryData::logo_one_64_pngSize },
        { BinaryData::logo_one_256_png,      BinaryData::logo_one_256_pngSize },
        { BinaryData::defaultknob_png,       BinaryData::defaultknob_pngSize },
        { BinaryData::logo_two_256_png,      BinaryData::logo_two_256_pngSize },
        { BinaryData::logo_two_512_png,      BinaryData::logo_two_512_pngSize },
        { BinaryData::plugin_panel_png,      BinaryData::plugin_panel_pngSize },
        { BinaryData::OpenSansCondLight_ttf, BinaryData::OpenSansCondLight_ttfSize },
        { BinaryData::OpenSansLight_ttf,     BinaryData::OpenSansLight_ttfSize },
        { BinaryData::OpenSansRegular_ttf,   BinaryData::OpenSansRegular_ttfSize },
        { BinaryData::OpenSansSemibold_ttf,  BinaryData::OpenSansSemibold_ttfSize },
        { BinaryData::cello_wav,             BinaryData::cello_wavSize }
    };
}

const char* const namedResourceList[namedResourceListSize] =
{
    "dalvester_logo_white_yellow_png",
    "ARTSET_ONE_Artwork_Lumenstation_Logo_16x16_20200518_Rev0_png",
    "ARTSET_ONE_Artwork_Lumenstation_Logo_64x64_20200518_Rev0_png",
    "ARTSET_ONE_Artwork_Lumenstation_Logo_256x256_20200518_Rev0_png",
    "defaultknob_png",
    "ARTSETTWO_Lumenstation_Logo_256_png",
    "ARTSETTWO_Lumenstation_Logo_512_png",
    "Analog_plugin_serigraphy_png",
    "Myriad_Pro_Condensed_ttf",
    "Myriad_Pro_Light_otf",
    "Myriad_Pro_Regular_ttf",
    "Myriad_Pro_Semibold_ttf",
    "cello_wav"
};

const char* const resourceFileNames[namedResourceListSize] =
{
    "dalvester_logo_white_yellow.png",
    "ARTSET ONE_Artwork_Lumenstation Logo_16x16_2020-05-18_Rev0.png",
    "ARTSET ONE_Artwork_Lumenstation Logo_64x64_2020-05-18_Rev0.png",
    "ARTSET ONE_Artwork_Lumenstation Logo_256x256_2020-05-18_Rev0.png",
    "defaultknob.png",
    "ARTSET-TWO_Lumen-Station_Logo_256.png",
    "ARTSET-TWO_Lumen-Station_Logo_512.png",
    "Analog_plugin_serigraphy.png",
    "Myriad Pro Condensed.ttf",
    "Myriad Pro Light.otf",
    "Myriad Pro Regular.ttf",
    "Myriad Pro Semibold.ttf",
    "cello.wav"
};

// Each byte is sign-extended before it is added, so the result is the same whether plain char is
// signed or not. For "ab" the steps are 97, then 31 * 97 + 98 = 3105. Unsigned arithmetic makes
// overflow wrap, and null hashes to 0 like an empty name.
unsigned int hashResourceName (const char* resourceName)
{
    unsigned int hash = 0;

    if (resourceName != nullptr)
        for (auto* p = resourceName; *p != 0; ++p)
            hash = 31u * hash + (unsigned int) (int) static_cast<signed char> (*p);

    return hash;
}

const char* getNamedResource (const char* resourceName, int& byteCount)
{
    // Cleared first, so each return of null leaves a count of 0.
    byteCount = 0;

    if (resourceName == nullptr || *resourceName == 0)
        return nullptr;

    const auto hash = hashResourceName (resourceName);

    // Hashes alone are compared, so the first name in list order with an equal hash wins.
    for (int i = 0; i < namedResourceListSize; ++i)
    {
        if (hashResourceName (namedResourceList[i]) == hash)
        {
            byteCount = entries[i].size;
            return entries[i].data;
        }
    }

    return nullptr;
}

const char* getNamedResourceFileName (const char* resourceName)
{
    if (resourceName == nullptr)
        return nullptr;

    for (int i = 0; i < namedResourceListSize; ++i)
        if (std::strcmp (namedResourceList[i], resourceName) == 0)
            return resourceFileNames[i];

    return nullptr;
}

} // namespace Lumenstation::Resources
