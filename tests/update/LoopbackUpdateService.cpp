/*
 * Speaks just enough HTTP/1.1 over a raw socket to play the update server. The thread accepts a
 * connection, reads and records one request, then picks the answer by method and path. A client
 * first posts its id, answers the salt it gets with a digest, and receives a token that lookups
 * and binaries require; documents and the file store come before that check. Tests change releases
 * and read records from their own thread, so these are kept under lock, while the fault and delay
 * switches are atomic.
 */
#include "LoopbackUpdateService.h"
#include "support/HangBound.h"

#include <juce_cryptography/juce_cryptography.h>
#include <csignal>

namespace Lumenstation::test
{

namespace
{
    juce::String randomHex (int digits)
    {
        juce::String s;
        auto& r = juce::Random::getSystemRandom();

        for (int i = 0; i < digits; ++i)
            s << juce::String::charToString ("0123456789abcdef"[r.nextInt (16)]);

        return s;
    }

    // Written apart from the client's decoder, so that a fault there can't cancel itself out.
    juce::String digestOf (const juce::String& hex)
    {
        juce::MemoryOutputStream bytes;

        // Two digits make one byte, and an odd last digit is dropped. The 1024-digit secret with a
        // 33-digit salt has 1057 digits, of which 1056 are hashed as 528 bytes. A client has to
        // treat the odd digit the same way to get the same digest.
        for (int i = 0; i + 1 < hex.length(); i += 2)
            bytes.writeByte ((char) hex.substring (i, i + 2).getHexValue32());

        return juce::SHA256 (bytes.getData(), bytes.getDataSize()).toHexString();
    }

    void send (juce::StreamingSocket& s, int status, const juce::String& extraHeaders, const void* body, size_t size)
    {
        juce::String head;
        // Each extra header must bring its own line end, because the blank line that closes the
        // head follows directly.
        head << "HTTP/1.1 " << status << (status == 200 ? " OK" : " Status") << "\r\n"
             << "Content-Length: " << (juce::int64) size << "\r\nConnection: close\r\n" << extraHeaders << "\r\n";
        s.write (head.toRawUTF8(), (int) head.getNumBytesAsUTF8());

        if (size > 0)
            s.write (body, (int) size);
    }

    void sendJson (juce::StreamingSocket& s, int status, const juce::String& text)
    {
        send (s, status, "Content-Type: application/json\r\n", text.toRawUTF8(), text.getNumBytesAsUTF8());
    }
}

const juce::String LoopbackUpdateService::clientId = "0f8e2d61-3a5b-4c7d-9e10-a2b3c4d5e6f7";
const juce::String LoopbackUpdateService::clientSecret = [] {
    juce::String s;
    for (int i = 0; i < 64; ++i)
        s << "0123456789abcdef";   // 1024 digits of a test secret
    return s;
}();

juce::String LoopbackUpdateService::Request::header (const juce::String& name) const
{
    for (auto& line : headerLines)
        if (line.upToFirstOccurrenceOf (":", false, false).trim().equalsIgnoreCase (name))
            return line.fromFirstOccurrenceOf (":", false, false).trim();

    return {};
}

LoopbackUpdateService::LoopbackUpdateService() : juce::Thread ("LoopbackUpdateService")
{
    // a client that hangs up mid-answer (a cancelled download) must not kill the test process
    std::signal (SIGPIPE, SIG_IGN);
    // Port 0 lets the system pick a free one, which baseAddress() reads back. Binding comes before
    // the thread starts, since run() accepts on this listener at once.
    listener.createListener (0, "127.0.0.1");
    startThread();
}

LoopbackUpdateService::~LoopbackUpdateService()
{
    // The exit flag is set before the listener closes, so that run(), woken from its wait without
    // a connection, finds it and leaves the loop.
    signalThreadShouldExit();
    listener.close();
    stopThread (LumenTest::hangMs);   // a connection still being answered ends first, however busy the machine
}

juce::String LoopbackUpdateService::baseAddress() const
{
    return "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/api/v2";
}

UpdateServiceSettings LoopbackUpdateService::settings() const
{
    UpdateServiceSettings s;
    s.baseAddress = baseAddress();
    s.clientId = clientId;
    s.clientSecret = clientSecret;
    s.allowPlainHttpLoopback = true;
    return s;
}

void LoopbackUpdateService::setRelease (const juce::String& key, const Release& release)
{
    std::lock_guard<std::mutex> l (lock);
    // copy-constructed, not assigned: assigning an empty MemoryBlock copies from a null pointer
    releases.erase (key);
    // emplace leaves an existing entry alone, so without the erase a second release under the same
    // key would be ignored.
    releases.emplace (key, release);
}

void LoopbackUpdateService::setDocument (const juce::String& path, const juce::String& body)
{
    std::lock_guard<std::mutex> l (lock);
    documents[path] = body;
}

// An empty body switches the replacement off again.
void LoopbackUpdateService::setLookupBody (const juce::String& body)
{
    std::lock_guard<std::mutex> l (lock);
    lookupBody = body;
}

std::vector<LoopbackUpdateService::Request> LoopbackUpdateService::requests() const
{
    std::lock_guard<std::mutex> l (lock);
    return received;
}

// Counts exchanges begun, not tokens issued: a first step refused for an unknown client is
// included.
int LoopbackUpdateService::tokenExchanges() const
{
    std::lock_guard<std::mutex> l (lock);
    return exchanges;
}

void LoopbackUpdateService::clearRequests()
{
    std::lock_guard<std::mutex> l (lock);
    received.clear();
}

void LoopbackUpdateService::run()
{
    while (! threadShouldExit())
    {
        std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());

        if (connection == nullptr)
            continue;

        serve (*connection);
        connection->close();
    }
}

void LoopbackUpdateService::serve (juce::StreamingSocket& socket)
{
    juce::MemoryOutputStream head;
    char c = 0;

    // Reading single bytes stops exactly at the blank line and leaves the body in the socket for
    // the read below. A client silent for 2 seconds or a head beyond 65536 bytes ends the
    // connection unrecorded.
    while (! head.toString().endsWith ("\r\n\r\n"))
    {
        if (socket.waitUntilReady (true, 2000) != 1 || socket.read (&c, 1, true) != 1 || head.getDataSize() > 65536)
            return;

        head.writeByte (c);
    }

    Request request;
    auto lines = juce::StringArray::fromLines (head.toString().trim());
    const auto requestLine = juce::StringArray::fromTokens (lines[0], " ", {});
    request.method = requestLine[0];
    request.path = requestLine[1];
    lines.remove (0);
    request.headerLines = lines;

    if (const auto length = request.header ("Content-Length").getIntValue(); length > 0 && length < 65536)
    {
        juce::HeapBlock<char> body ((size_t) length + 1, true);

        if (socket.read (body, length, true) != length)
            return;

        request.body = juce::String::fromUTF8 (body, length);
    }

    {
        // Recorded before the delay and the fault check, so tests also see requests that get no
        // answer.
        std::lock_guard<std::mutex> l (lock);
        received.push_back (request);
    }

    if (const int delay = answerDelayMs; delay > 0)
        wait (delay);

    if (fault != Fault::noAnswer)
        answer (socket, request);
}

void LoopbackUpdateService::answer (juce::StreamingSocket& socket, const Request& request)
{
    const juce::String api = "/api/v2/";
    const auto path = request.path.upToFirstOccurrenceOf ("?", false, false);

    if (request.method == "POST" && path == api + "auth/tokens")
    {
        // The proof lets the client check that the service knows the secret; the second salt is
        // what the client must answer in turn.
        const auto proofSalt = randomHex (32), salt = randomHex (33);   // an odd-length salt on purpose
        auto proof = digestOf (clientSecret + proofSalt);

        if (fault == Fault::wrongProof)
            proof = proof.toUpperCase();

        juce::String responsePath;
        {
            std::lock_guard<std::mutex> l (lock);
            ++exchanges;
            // The client gets the path relative to the base address, while the salt is filed under
            // the full one: "auth/tokens/1/response" is found again as
            // "/api/v2/auth/tokens/1/response".
            responsePath = "auth/tokens/" + juce::String (exchanges) + "/response";
            pendingSalts[api + responsePath] = salt;
        }

        if (juce::JSON::parse (request.body)["client"].toString() != clientId)
            return sendJson (socket, 403, "{\"error\":\"unknown client\"}");

        sendJson (socket, fault == Fault::tokenCreated ? 201 : 200, "{\"responsePath\":\"" + responsePath + "\",\"client\":{\"proofSalt\":\"" + proofSalt
                                   + "\",\"proof\":\"" + proof + "\",\"salt\":\"" + salt + "\"}}");
        return;
    }

    if (request.method == "POST")
    {
        // Any other POST is taken as the second step. A path without a pending salt and a wrong
        // digest get the same 403, and after a wrong digest the salt stays pending for another
        // try.
        std::unique_lock<std::mutex> l (lock);
        const auto salt = pendingSalts.find (path);

        if (salt == pendingSalts.end()
            || juce::JSON::parse (request.body)["clientResponse"].toString() != digestOf (clientSecret + salt->second))
        {
            l.unlock();
            return sendJson (socket, 403, "{\"error\":\"wrong answer\"}");
        }

        // A salt buys one token; repeating the same answer afterwards gets 403.
        pendingSalts.erase (salt);
        // Numbering starts at "token-1", the very token that the expiredToken fault refuses, so a
        // client passes by fetching a second one.
        const auto token = "token-" + juce::String (++issued);
        validTokens.add (token);
        l.unlock();
        return sendJson (socket, fault == Fault::tokenCreated ? 201 : 200, "{\"token\":\"" + token + "\"}");
    }

    {
        std::unique_lock<std::mutex> l (lock);

        if (const auto doc = documents.find (path); request.method == "GET" && doc != documents.end())
        {
            const auto body = doc->second;
            l.unlock();
            return sendJson (socket, 200, body);
        }
    }

    // The file store of binaryElsewhere: "/files/" + the release key, served without a token.
    if (request.method == "GET" && path.startsWith ("/files/"))
    {
        std::unique_lock<std::mutex> l (lock);
        const auto found = releases.find (path.fromFirstOccurrenceOf ("/files/", false, false));

        if (found == releases.end())
            return sendJson (socket, 404, "{\"error\":\"no such file\"}");

        const auto data = found->second.data;
        l.unlock();
        return send (socket, 200, "Content-Type: application/octet-stream\r\n", data.getData(), data.getSize());
    }

    // Every other request needs a valid bearer token.
    const auto token = request.header ("Authorization").fromFirstOccurrenceOf ("Bearer ", false, false);
    std::optional<Release> found;
    juce::String key, overrideBody;
    bool known = false;
    {
        std::lock_guard<std::mutex> l (lock);

        if (! validTokens.contains (token) || (fault == Fault::expiredToken && token == "token-1"))
            return sendJson (socket, 401, "{\"error\":\"token expired\"}");

        // For "/api/v2/firmware/dalvester/orbit/halvo/latest" the first three parts give the key
        // "dalvester/orbit/halvo". Parts missing from a short path read as empty strings.
        const auto parts = juce::StringArray::fromTokens (path.fromFirstOccurrenceOf (api + "firmware/", false, false), "/", {});
        key = juce::URL::removeEscapeChars (parts[0]) + "/" + juce::URL::removeEscapeChars (parts[1]) + "/"
            + juce::URL::removeEscapeChars (parts[2]);
        known = releases.count (key) > 0;
        // Copied under the lock, so a setRelease() during a slow answer can't change the bytes
        // being sent.
        if (known)
            found.emplace (releases.at (key));
        overrideBody = lookupBody;
    }

    const Release release = found.has_value() ? *found : Release {};
    // an empty block is hashed through an empty text: the framework's block hash reads from a null pointer
    const auto md5 = release.data.isEmpty() ? juce::MD5 (juce::CharPointer_UTF8 ("")) : juce::MD5 (release.data);
    const auto checksum = release.checksum.isNotEmpty() ? release.checksum : md5.toHexString();

    if (path.endsWith ("/latest"))
    {
        if (fault == Fault::redirectElsewhere)
            return send (socket, 302, "Location: http://localhost:" + juce::String (listener.getBoundPort()) + path + "\r\n", nullptr, 0);

        if (fault == Fault::notJson)
            return send (socket, 200, {}, "<html>busy</html>", 17);

        if (fault == Fault::notFound || ! known)
            return sendJson (socket, 404, "{\"error\":\"no such release\"}");

        // Placed after the check for a known release, so a replaced body still needs a release set
        // under the key.
        if (overrideBody.isNotEmpty())
            return sendJson (socket, 200, overrideBody);

        auto* o = new juce::DynamicObject();
        o->setProperty ("version", release.version);
        o->setProperty ("checksum", checksum);
        o->setProperty ("notes", release.notes);
        o->setProperty ("filename", release.filename);

        if (fault != Fault::unknownSize)
            o->setProperty ("bytes", (juce::int64) release.data.getSize());

        return sendJson (socket, 200, juce::JSON::toString (juce::var (o)));
    }

    // A binary is served only under the current release's version; "/moved" is the target of the
    // same-host redirect and names none.
    if (! (known && (path.endsWith ("/" + release.version + "/binary") || path.endsWith ("/moved"))))
        return sendJson (socket, 404, "{\"error\":\"no such binary\"}");

    if (fault == Fault::binaryElsewhere && path.endsWith ("/binary"))
        return send (socket, 302, "Location: http://localhost:" + juce::String (listener.getBoundPort()) + "/files/" + key + "\r\n", nullptr, 0);

    // Limited to "/binary", so the request for "/moved" falls through to the body instead of
    // redirecting again.
    if (fault == Fault::redirectSameHost && path.endsWith ("/binary"))
        return send (socket, 302, "Location: " + path.replace ("/binary", "/moved") + "\r\n", nullptr, 0);

    auto data = release.data;

    // XOR with a non-zero value is sure to change the byte, and the checksum was taken from the
    // unchanged data. The length stays right, so only a checksum comparison can notice.
    if (fault == Fault::wrongChecksum && data.getSize() > 0)
        data[0] = (char) (data[0] ^ 0x55);

    if (fault == Fault::truncatedBody)
    {
        // The head is written by hand because send() would announce the size it really sends.
        juce::String head;
        head << "HTTP/1.1 200 OK\r\nContent-Length: " << (juce::int64) data.getSize() << "\r\nConnection: close\r\n\r\n";
        socket.write (head.toRawUTF8(), (int) head.getNumBytesAsUTF8());
        socket.write (data.getData(), (int) data.getSize() / 2);
        return;
    }

    if (fault == Fault::slowBody)
    {
        juce::String head;
        head << "HTTP/1.1 200 OK\r\nContent-Length: " << (juce::int64) data.getSize() << "\r\nConnection: close\r\n\r\n";
        socket.write (head.toRawUTF8(), (int) head.getNumBytesAsUTF8());

        // A body of 5000 bytes goes out as 2048, 2048 and 904. A short write means the client has
        // gone, and the exit flag keeps the destructor from waiting for the rest.
        for (size_t sent = 0; sent < data.getSize() && ! threadShouldExit(); sent += 2048)
        {
            const auto n = (int) juce::jmin ((size_t) 2048, data.getSize() - sent);

            if (socket.write (static_cast<const char*> (data.getData()) + sent, n) != n)
                return;

            juce::Thread::sleep (20);
        }

        return;
    }

    if (fault == Fault::endlessBody)
    {
        const juce::String head ("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
        socket.write (head.toRawUTF8(), (int) head.getNumBytesAsUTF8());

        // The release's bytes, then zeros.
        juce::MemoryBlock chunk (65536, true);
        chunk.copyFrom (data.getData(), 0, (size_t) juce::jmin (data.getSize(), chunk.getSize()));
        endlessBytesSent = 0;

        // With no length announced, only closing the connection ends the body. The same 65536-byte
        // chunk repeats, at most 4096 times before the 256 MiB cap, and only chunks written whole
        // are counted.
        while (endlessBytesSent < endlessBodyCap && ! threadShouldExit()
               && socket.write (chunk.getData(), (int) chunk.getSize()) == (int) chunk.getSize())
            endlessBytesSent += (juce::int64) chunk.getSize();

        // Raised after the last change to endlessBytesSent, so a test that waits for this can then
        // read the final count.
        ++endlessBodiesEnded;
        return;
    }

    send (socket, 200, "Content-Type: application/octet-stream\r\n", data.getData(), data.getSize());
}

} // namespace Lumenstation::test
