#pragma once

#include "UpdateEnvironment.h"

namespace Lumenstation
{

/** The outcome boxes that the program checker and the firmware downloader share. "what" names
    the software in the texts: "Lumen Station" or "<model> Firmware". */
namespace UpdateMessages
{
    void postNoService();
    void postCommunicationError (const juce::String& what);
    void postUpToDate (const juce::String& what);
    void postNoDownloads();
}

} // namespace Lumenstation
