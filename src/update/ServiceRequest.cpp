/*
 * Builds requests to the update service and sends them, following redirects by hand so that it can
 * decide which headers reach which origin. A request is prepared with header, get or post, and
 * field, then sent by execute, executeToFile or openStream. These three clear the stored response
 * and go through open, which returns the answer's stream or, on failure, null with the reason in
 * response.result. From there execute parses a small answer in memory, while executeToFile copies
 * a large one to disk and reports progress.
 */
#include "ServiceRequest.h"
#include "platform/SafeText.h"

namespace Lumenstation
{

namespace
{
    const char* const noConnection = "HTTP request failed, check your internet connection";

    juce::String originOf (const juce::URL& url)
    {
        return url.getScheme() + "://" + url.getDomain() + ":" + juce::String (url.getPort());
    }

    bool isLoopbackHttp (const juce::URL& url)
    {
        return url.getScheme() == "http" && (url.getDomain() == "127.0.0.1" || url.getDomain() == "localhost");
    }

    /** Another origin is followed when it is HTTPS (plain http to the loopback host only when
        the service itself is there, as in the loopback tests). */
    bool mayFollowElsewhere (const juce::URL& next, const juce::URL& base)
    {
        return (next.getScheme() == "https" && next.getDomain().isNotEmpty())
            || (isLoopbackHttp (next) && isLoopbackHttp (base));
    }

    bool isRedirect (int status)
    {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }

    // A DynamicObject is reference counted, so copying the pointer alone would make a field set on
    // one request show up in its copies. A null source gives an empty object, which keeps fields
    // non-null for open and field.
    juce::DynamicObject::Ptr cloneFields (const juce::DynamicObject::Ptr& from)
    {
        juce::DynamicObject::Ptr copy (new juce::DynamicObject());

        if (from != nullptr)
            for (const auto& p : from->getProperties())
                copy->setProperty (p.name, p.value);

        return copy;
    }
}

ServiceRequest::ServiceRequest (const juce::URL& baseAddress)
    : base (baseAddress), fields (new juce::DynamicObject())
{
}

ServiceRequest::ServiceRequest (const ServiceRequest& other)
    : base (other.base), headers (other.headers), verb (other.verb), endpoint (other.endpoint),
      fields (cloneFields (other.fields)), response (other.response)
{
}

ServiceRequest& ServiceRequest::operator= (const ServiceRequest& other)
{
    if (this != &other)
    {
        base = other.base;
        headers = other.headers;
        verb = other.verb;
        endpoint = other.endpoint;
        fields = cloneFields (other.fields);
        response = other.response;
    }

    return *this;
}

ServiceRequest& ServiceRequest::header (const juce::String& name, const juce::String& value)
{
    headers.set (name, value);
    return *this;
}

// Works on a copy, so one request prepared with base and headers can serve several endpoints.
// Fields set earlier come along in the copy.
ServiceRequest ServiceRequest::get (const juce::String& path) const
{
    ServiceRequest r (*this);
    r.verb = "GET";
    r.endpoint = path;
    return r;
}

ServiceRequest ServiceRequest::post (const juce::String& path) const
{
    ServiceRequest r (*this);
    r.verb = "POST";
    r.endpoint = path;
    return r;
}

// Changes this request and returns a separate copy of it. After r.field ("a", 1).field ("b", 2), r
// itself holds only "a", while the returned request holds both, so a chain must go on from the
// returned value.
ServiceRequest ServiceRequest::field (const juce::String& name, const juce::var& value)
{
    fields->setProperty (name, value);
    return *this;
}

juce::String ServiceRequest::headersToString() const
{
    return headersWithout ({});
}

// An empty name leaves nothing out, which is how headersToString gets the full list. Each header
// becomes one "Name: value" line.
juce::String ServiceRequest::headersWithout (const juce::String& name) const
{
    juce::String text;

    for (int i = 0; i < headers.size(); ++i)
        if (name.isEmpty() || ! headers.getAllKeys()[i].equalsIgnoreCase (name))
            text << headers.getAllKeys()[i] << ": " << headers.getAllValues()[i] << "\n";

    return text;
}

juce::URL ServiceRequest::getAddress() const
{
    auto path = endpoint;

    if (path.isEmpty())
        return base;

    while (path.startsWithChar ('/'))
        path = path.substring (1);

    return juce::URL (base.toString (false) + "/" + path);
}

std::unique_ptr<juce::InputStream> ServiceRequest::openStream()
{
    response = {};
    return open();
}

std::unique_ptr<juce::InputStream> ServiceRequest::open()
{
    // Having fields decides two things: they are sent as a JSON body, and the verb defaults to
    // POST instead of GET when none was set.
    const bool hasBody = fields->getProperties().size() > 0;
    const auto bodyText = hasBody ? juce::JSON::toString (juce::var (fields.get()), false, 20) : juce::String();
    // Kept as text and rebuilt per hop: assigning a URL copies its empty POST block from a null pointer.
    auto address = getAddress().toString (true);
    auto sentHeaders = headersToString();

    for (int hop = 0;; ++hop)
    {
        const juce::URL url (address);
        // Each hop must report only its own answer; a Location kept from the previous hop would be
        // followed again.
        response.status = 0;
        response.headers.clear();

        // With zero redirects allowed here, the platform does not follow one before the origin
        // checks below have seen it.
        const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                           .withHttpRequestCmd (verb.isNotEmpty() ? verb : juce::String (hasBody ? "POST" : "GET"))
                           .withExtraHeaders (sentHeaders)
                           .withConnectionTimeoutMs (20000)
                           .withResponseHeaders (&response.headers)
                           .withStatusCode (&response.status)
                           .withNumRedirectsToFollow (0);

        auto stream = (hasBody ? url.withPOSTData (bodyText) : url).createInputStream (options);

        if (stream == nullptr)
        {
            response.result = juce::Result::fail (noConnection);
            return {};
        }

        // Error statuses such as 404 also come back as a stream, so callers have to look at
        // response.status themselves; executeToFile does, execute leaves it to its caller.
        if (! isRedirect (response.status))
            return stream;

        // A redirect within the service's own scheme, host and port keeps every header. A request
        // without a body may follow one to another HTTPS origin, without the bearer token; the
        // download is still checked against its checksum afterwards.
        auto location = response.headers.getValue ("Location", {}).trim();

        // A bare path such as "/files/a" is completed from the hop that sent it, not from the
        // base, since an earlier redirect may have moved to another host.
        if (location.startsWithChar ('/'))
            location = url.getScheme() + "://" + url.getDomain()
                         + (url.getPort() > 0 ? ":" + juce::String (url.getPort()) : juce::String()) + location;

        const juce::URL next (location);

        // hop starts at 0, so hops 0 to 4 may redirect and a redirect answered to hop 5, the sixth
        // request, is refused.
        if (hop >= maxRedirects || location.isEmpty())
        {
            response.result = juce::Result::fail ("refused a redirect away from the update service");
            return {};
        }

        if (originOf (next) != originOf (base))
        {
            // A body (the token steps' proof) never leaves the service's own origin.
            if (hasBody || ! mayFollowElsewhere (next, base))
            {
                response.result = juce::Result::fail ("refused a redirect away from the update service");
                return {};
            }

            // The token stays off for all later hops, even if one of them leads back to the
            // service's own origin.
            sentHeaders = headersWithout ("Authorization");
        }

        address = location;
    }
}

ServiceResponse ServiceRequest::execute()
{
    response = {};
    auto stream = open();

    if (stream == nullptr)
        return response;

    juce::MemoryOutputStream answer;
    // Asking for one byte more than allowed tells an answer of exactly maxAnswerBytes, which is
    // accepted, from a longer one.
    const auto copied = answer.writeFromInputStream (*stream, maxAnswerBytes + 1);

    if (copied > maxAnswerBytes)
    {
        response.result = juce::Result::fail ("the update service's answer is too large");
        return response;
    }

    readAnswer (answer.getMemoryBlock(), response);
    return response;
}

void ServiceRequest::readAnswer (const juce::MemoryBlock& answer, ServiceResponse& into)
{
    // Cleared first, so that a refused answer leaves no text or body from an earlier one behind.
    into.body = juce::var();
    into.bodyText = {};

    // The text is checked before the framework's JSON reader sees it.
    if (const auto check = SafeText::checkJson (answer.getData(), answer.getSize(), (size_t) maxAnswerBytes); check.failed())
    {
        into.result = juce::Result::fail ("the update service sent an unusable answer: " + check.getErrorMessage());
        return;
    }

    into.bodyText = juce::String::fromUTF8 (static_cast<const char*> (answer.getData()), (int) answer.getSize());
    // Malformed JSON fails the result here, but the received text stays available in bodyText.
    into.result = juce::JSON::parse (into.bodyText, into.body);
}

ServiceResponse ServiceRequest::executeToFile (const juce::File& file, DownloadProgress* progress, juce::int64 expectedBytes)
{
    response = {};
    auto stream = open();

    if (stream == nullptr)
        return response;

    if (response.status != 200)
    {
        response.result = juce::Result::fail ("the update service answered with HTTP status " + juce::String (response.status));
        return response;
    }

    juce::FileOutputStream out (file, 16384);

    if (out.failedToOpen())
    {
        response.result = out.getStatus();
        return response;
    }

    // FileOutputStream opens an existing file at its end; without these two calls the download
    // would be appended to the old content.
    out.setPosition (0);
    out.truncate();

    juce::int64 written = 0;
    juce::HeapBlock<char> buffer (2048);
    // A negative expectedBytes means the length is unknown, and then only maxDownloadBytes limits
    // the copy.
    const auto limit = expectedBytes >= 0 ? juce::jmin (expectedBytes, maxDownloadBytes) : maxDownloadBytes;

    while (! stream->isExhausted())
    {
        // Asked once per block, so a stop waits for at most the read in progress. The partly
        // written file stays on disk.
        if (progress != nullptr && progress->shouldStop())
        {
            out.flush();
            response.result = juce::Result::fail ({});
            return response;
        }

        // One byte past the limit is enough to know that the answer is too long.
        const auto n = stream->read (buffer, (int) juce::jmin ((juce::int64) 2048, limit + 1 - written));

        if (n <= 0)
            break;

        // With a limit of 3000, a first full read brings 2048 bytes and the next may ask for 953.
        // If all of them arrive, the total of 3001 is over the limit and that block is not
        // written.
        if (written + n > limit)
        {
            out.flush();
            response.result = juce::Result::fail (limit == expectedBytes ? "the download is longer than the announced "
                                                                            + juce::String (expectedBytes) + " bytes"
                                                                         : "the download is longer than "
                                                                            + juce::String (maxDownloadBytes) + " bytes");
            return response;
        }

        if (! out.write (buffer, (size_t) n))
        {
            response.result = out.getStatus().failed() ? out.getStatus() : juce::Result::fail ("could not write " + file.getFullPathName());
            return response;
        }

        written += n;

        if (progress != nullptr && expectedBytes > 0)
            progress->setProgress ((double) juce::jmin (written, expectedBytes) / (double) expectedBytes);
    }

    out.flush();

    // The loop can also end because the connection broke, so the web stream is asked for an error
    // and a known length must match exactly: 4096 bytes received of 5000 announced fail the
    // result.
    const auto* web = dynamic_cast<juce::WebInputStream*> (stream.get());

    if ((web != nullptr && web->isError()) || (expectedBytes >= 0 && written != expectedBytes))
        response.result = juce::Result::fail ("the download was incomplete");

    return response;
}

} // namespace Lumenstation
