#pragma once

#include "UpdateServiceTypes.h"

namespace Lumenstation
{

/** What one request to the update service brought back. */
struct ServiceResponse
{
    juce::Result result = juce::Result::ok();
    juce::StringPairArray headers;
    juce::var body;         // the answer parsed as JSON (void when there was nothing to parse)
    juce::String bodyText;  // the answer as received
    int status = 0;         // HTTP status code, 0 until an answer arrived
};

/** One request to the update service: base address, headers, verb, endpoint and JSON body
    fields. Copies are independent. Redirects are followed by hand, at most five: within the
    scheme, host and port of the base address with every header; to another HTTPS origin without
    the "Authorization" header, so the bearer token never goes anywhere else; nowhere else. */
class ServiceRequest
{
public:
    explicit ServiceRequest (const juce::URL& baseAddress);
    ServiceRequest (const ServiceRequest&);
    ServiceRequest& operator= (const ServiceRequest&);

    /** Sets a header; a name already present (compared without case) keeps its place. */
    ServiceRequest& header (const juce::String& name, const juce::String& value);
    ServiceRequest get (const juce::String& endpoint) const;
    ServiceRequest post (const juce::String& endpoint) const;
    ServiceRequest field (const juce::String& name, const juce::var& value);

    /** Sends the request and reads the whole answer (at most maxAnswerBytes) as JSON. */
    ServiceResponse execute();
    /** Sends the request and, when the status is 200, copies the answer into the file in steps
        of at most 2048 bytes, stopping when the observer asks to. A status other than 200, a
        stopped or short transfer fail the result, and so does an answer that goes on past
        expectedBytes (when it is known) or past maxDownloadBytes: the copy stops there. */
    ServiceResponse executeToFile (const juce::File& file, DownloadProgress* progress, juce::int64 expectedBytes);

    /** Sends the request and returns the open answer (or nothing); the status and headers are in
        getResponse(). */
    std::unique_ptr<juce::InputStream> openStream();

    /** Fills the body text and the parsed body from the bytes of an answer, after checking them:
        invalid UTF-8, deep nesting or number literals the JSON reader can't take fail the result. */
    static void readAnswer (const juce::MemoryBlock& answer, ServiceResponse& into);

    juce::String headersToString() const;
    /** The base address joined with the endpoint by one "/"; an empty endpoint leaves the base as it is. */
    juce::URL getAddress() const;
    const ServiceResponse& getResponse() const noexcept { return response; }

    static constexpr int maxAnswerBytes = 1 << 20;
    static constexpr int maxRedirects = 5;
    /** The longest download: a release is a program archive or a firmware image, and a program
        archive unpacks to at most 512 MiB (DalvesterDownloadAndInstallThread::maxUnpackedBytes),
        which its compressed form with its directory does not much exceed. */
    static constexpr juce::int64 maxDownloadBytes = (juce::int64) 520 << 20;

private:
    std::unique_ptr<juce::InputStream> open();
    juce::String headersWithout (const juce::String& name) const;

    juce::URL base;
    juce::StringPairArray headers { true };
    juce::String verb, endpoint;
    juce::DynamicObject::Ptr fields;
    ServiceResponse response;
};

} // namespace Lumenstation
