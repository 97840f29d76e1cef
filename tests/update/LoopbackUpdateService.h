#pragma once

#include "update/UpdateServiceSettings.h"
#include <juce_core/juce_core.h>
#include <atomic>
#include <map>
#include <mutex>

namespace Lumenstation::test
{

/** A small update service on 127.0.0.1 for the tests: the two-step token exchange with a test
    client id and secret, latest-release lookups and binary downloads, with switches for faults.
    Connections are served one at a time on the service's own thread. */
class LoopbackUpdateService : private juce::Thread
{
public:
    enum class Fault
    {
        none,
        noAnswer,          // every connection is closed without an answer
        notJson,           // lookups answer 200 with a body that is not JSON
        notFound,          // lookups answer 404 with a JSON error body
        wrongProof,        // the service's proof differs from the right one in letter case only
        expiredToken,      // the first token issued is refused with 401
        wrongChecksum,     // binaries are served with a byte changed
        truncatedBody,     // binaries announce their full length but stop half way
        slowBody,          // binaries trickle out in 2048-byte steps
        endlessBody,       // binaries go on past their announced length, without a Content-Length, until the
                           // client closes the connection or endlessBodyCap bytes went out
        unknownSize,       // lookups give no "bytes"
        redirectSameHost,  // binaries answer 302 to another path of this service
        redirectElsewhere, // lookups answer 302 to another host name
        binaryElsewhere,   // binaries answer 302 to a file store under another host name, which needs no token
        tokenCreated       // both token steps answer 201 Created
    };

    struct Release
    {
        juce::String version, notes, filename;
        juce::MemoryBlock data;
        juce::String checksum;   // empty: the MD5 of data
    };

    struct Request
    {
        juce::String method, path, body;
        juce::StringArray headerLines;   // as received, in order
        juce::String header (const juce::String& name) const;
    };

    LoopbackUpdateService();
    ~LoopbackUpdateService() override;

    static const juce::String clientId;
    static const juce::String clientSecret;

    juce::String baseAddress() const;
    /** Settings that point the client at this service. */
    UpdateServiceSettings settings() const;

    /** key: "vendor/product/platform" */
    void setRelease (const juce::String& key, const Release& release);
    /** Serves the body with status 200 for a GET of the path (below the host, e.g.
        "/api/v2/lumenstation.json"), without asking for a token. */
    void setDocument (const juce::String& path, const juce::String& body);

    /** Replaces the JSON body of every lookup answer (for malformed answers). */
    void setLookupBody (const juce::String& body);

    std::atomic<Fault> fault { Fault::none };
    /** Every answer waits this long first. */
    std::atomic<int> answerDelayMs { 0 };

    static constexpr juce::int64 endlessBodyCap = (juce::int64) 256 << 20;
    /** The body bytes the last endless answer got into its connection. */
    std::atomic<juce::int64> endlessBytesSent { 0 };
    /** How many endless bodies have ended, their connection closed or their cap reached. */
    std::atomic<int> endlessBodiesEnded { 0 };

    std::vector<Request> requests() const;
    int tokenExchanges() const;
    void clearRequests();

private:
    void run() override;
    void serve (juce::StreamingSocket& socket);
    void answer (juce::StreamingSocket& socket, const Request& request);

    juce::StreamingSocket listener;
    mutable std::mutex lock;
    std::vector<Request> received;
    std::map<juce::String, Release> releases;
    juce::String lookupBody;
    std::map<juce::String, juce::String> documents;
    juce::StringArray validTokens;
    std::map<juce::String, juce::String> pendingSalts;   // response path -> salt
    int exchanges = 0, issued = 0;
};

} // namespace Lumenstation::test
