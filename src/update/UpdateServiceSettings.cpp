/*
 * Collects the update service's settings and decides which addresses may be contacted. load parses
 * the configuration file first and then lays the environment variables over it, field by field.
 * addressProblem builds on isConfigured and allowsAddress to give the reason shown when the
 * service can't be used.
 */
#include "UpdateServiceSettings.h"
#include "platform/BoundedFile.h"

namespace Lumenstation
{

bool UpdateServiceSettings::isConfigured() const
{
    // The download page is not required, as it is only named in messages.
    return baseAddress.isNotEmpty() && clientId.isNotEmpty() && clientSecret.isNotEmpty();
}

juce::String UpdateServiceSettings::addressProblem() const
{
    if (! isConfigured())
        return "no update service is configured";

    return allowsAddress (juce::URL (baseAddress)) ? juce::String() : juce::String ("the update service address must use HTTPS");
}

bool UpdateServiceSettings::allowsAddress (const juce::URL& url) const
{
    const auto scheme = url.getScheme();
    const auto host = url.getDomain();

    if (scheme == "https" && host.isNotEmpty())
        return true;

    // Hosts are compared whole, so a longer name that merely starts with "localhost" does not
    // pass. Neither parse nor load sets the flag.
    return scheme == "http" && allowPlainHttpLoopback && (host == "127.0.0.1" || host == "localhost");
}

UpdateServiceSettings UpdateServiceSettings::parse (const juce::String& text)
{
    UpdateServiceSettings s;

    for (auto line : juce::StringArray::fromLines (text))
    {
        // The cut at '#' comes first and applies anywhere in the line, so "client=ab#cd" gives
        // "ab". Only the first '=' separates, so a value may contain more of them. When a key is
        // repeated, the last line wins.
        line = line.upToFirstOccurrenceOf ("#", false, false).trim();
        const auto key = line.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto value = line.fromFirstOccurrenceOf ("=", false, false).trim();

        if (key == "url")          s.baseAddress = value.trimCharactersAtEnd ("/");
        else if (key == "client")  s.clientId = value;
        else if (key == "secret")  s.clientSecret = value;
        else if (key == "page")    s.downloadPage = value;
    }

    return s;
}

UpdateServiceSettings UpdateServiceSettings::load()
{
    const auto env = [] (const char* name) { return juce::SystemStats::getEnvironmentVariable (name, {}).trim(); };

    auto configFile = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile ("Lumenstation").getChildFile ("update-service.conf");

    if (const auto path = env ("LUMEN_UPDATE_CONFIG"); juce::File::isAbsolutePath (path))
        configFile = juce::File (path);

    // A configuration file is small; anything bigger is not ours. It is read only when it is a
    // regular file, so a named pipe at its place cannot hold up the first update check.
    UpdateServiceSettings s;
    juce::MemoryBlock bytes;

    // A missing file is normal and is not logged; the environment may supply everything.
    if (configFile.exists())
    {
        if (auto loaded = loadBoundedFile (configFile, maxConfigFileBytes, bytes); loaded.wasOk())
            s = parse (juce::MemoryInputStream (bytes, false).readEntireStreamAsString());
        else
            juce::Logger::writeToLog ("UpdateServiceSettings::load : the configuration file \"" + configFile.getFullPathName()
                                      + "\" was not read: " + loaded.getErrorMessage() + ".");
    }

    // These run after the file so that they override it. An unset or blank variable leaves the
    // file's value alone.
    if (const auto v = env ("LUMEN_UPDATE_URL"); v.isNotEmpty())           s.baseAddress = v.trimCharactersAtEnd ("/");
    if (const auto v = env ("LUMEN_UPDATE_CLIENT_ID"); v.isNotEmpty())     s.clientId = v;
    if (const auto v = env ("LUMEN_UPDATE_CLIENT_SECRET"); v.isNotEmpty()) s.clientSecret = v;
    if (const auto v = env ("LUMEN_UPDATE_PAGE"); v.isNotEmpty())          s.downloadPage = v;

    return s;
}

} // namespace Lumenstation
